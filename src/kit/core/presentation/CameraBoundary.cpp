/*
 * Turns the set-up into corner rays, edge points and correction vectors once, so that limiting a
 * position needs only ray casts and dot products. The top or bottom edge is corrected first, and
 * the sides are then measured from the moved position.
 */
#include "kit/core/presentation/CameraBoundary.h"

#include "engine/core/math/Scalar.h"

#include <cmath>

namespace OrvenKit {
namespace {

/// A thousandth of a unit beyond an edge is still on it.
constexpr float kEdgeTolerance = 0.001F;

float TanDegrees(float degrees)
{
    return std::tan(degrees * Math::kDegToRad);
}

float SinDegrees(float degrees)
{
    return std::sin(degrees * Math::kDegToRad);
}

Vector3 Flattened(Vector3 v)
{
    return Normalized(Vector3(v.x, 0, v.z));
}

} // namespace

void BoundaryLogic::Setup(const BoundaryDataSetup& data)
{
    origin_ = data.origin;
    width_ = data.width;
    height_ = data.height;
    pitch_ = data.pitch;
    yaw_ = data.yaw;
    distance_ = data.distance;
    fov_ = data.fov;
    near_ = data.near;
    aspect_ = data.aspect;
    const Quaternion rot = Quaternion::Euler(pitch_, yaw_, 0);
    // This must come first: the correction vectors that BuildBoundary computes are multiples of
    // forwardPan_.
    BuildCameraAttr(rot);
    BuildBoundary(rot);
    prepared_ = true;
}

void BoundaryLogic::BuildCameraAttr(Quaternion rot)
{
    // Half the height of the near plane: a fov of 60 and a near of 1 give 0.577, and an aspect of
    // 2 makes the half width 1.155.
    const float h = near_ * TanDegrees(fov_ / 2);
    const float w = h * aspect_;
    bv0_ = Normalized(rot * Vector3(-w, -h, near_));
    bv1_ = Normalized(rot * Vector3(w, -h, near_));
    bv2_ = Normalized(rot * Vector3(w, h, near_));
    bv3_ = Normalized(rot * Vector3(-w, h, near_));
    forwardPan_ = Flattened(rot * Vector3::Forward());
    rightPan_ = Flattened(rot * Vector3::Right());
}

void BoundaryLogic::BuildBoundary(Quaternion rot)
{
    boundaryPlane_ = Plane(-(rot * Vector3::Forward()), origin_);
    // Local x and z become the camera's right and up, so the edges can be written as flat offsets.
    planeRot_ = rot * Quaternion::Euler(-90, 0, 0);
    const auto edge = [this](Vector3 local) {
        const Vector3 offset = planeRot_ * local;
        return PlanePoint{origin_ + offset, Normalized(offset)};
    };
    planeTop_ = edge({0, 0, height_ / 2});
    planeBottom_ = edge({0, 0, -height_ / 2});
    planeLeft_ = edge({-width_ / 2, 0, 0});
    planeRight_ = edge({width_ / 2, 0, 0});
    topOffsetModify_ = GetTopOffsetModify();
    bottomOffsetModify_ = GetBottomOffsetModify();
}

Vector3 BoundaryLogic::GetTopOffsetModify() const
{
    // Moving along the ground also changes the distance to the plane, hence k / (k - 1). With
    // pitch and fov both 60, k is 3 and the factor 1.5 / 0.866 = 1.732. The pitch must exceed half
    // the fov, or k does not exceed 1.
    const float k = TanDegrees(pitch_) / TanDegrees(fov_ / 2);
    return forwardPan_ * (k / (k - 1) / SinDegrees(pitch_));
}

Vector3 BoundaryLogic::GetBottomOffsetModify() const
{
    // This k equals the one for the top, but here the two effects add up: at 60 and 60 the factor
    // is 0.75 / 0.866 = 0.866. The minus turns a negative overshoot into a forward move.
    const float k = TanDegrees(90 - fov_ / 2) / TanDegrees(90 - pitch_);
    return forwardPan_ * (-(k / (k + 1)) / SinDegrees(pitch_));
}

float BoundaryLogic::PlaneOffset(Vector3 point, const PlanePoint& pp)
{
    // The direction points outward, so the product turns negative once the point has passed the
    // edge.
    const float d = Dot(pp.pos - point, pp.dir);
    return std::abs(d) > kEdgeTolerance && d < 0 ? d : 0;
}

Vector3 BoundaryLogic::MoveInCameraPlane(float offset) const
{
    return forwardPan_ * (offset / SinDegrees(pitch_));
}

bool BoundaryLogic::IntWithPlane(const Ray& ray, Vector3& intp) const
{
    if (const std::optional<float> along = boundaryPlane_.Raycast(ray)) {
        intp = ray.GetPoint(*along);
        return true;
    }
    intp = Vector3::Zero();
    return false;
}

Vector3 BoundaryLogic::BoundLeftRight(Vector3 from) const
{
    Vector3 hit;
    if (IntWithPlaneTopRight(from, hit)) {
        // The right edge wins when the view sticks out on both sides.
        if (const float e = PlaneOffsetRight(hit); e < 0) {
            return rightPan_ * e;
        }
    }
    if (IntWithPlaneLeftBottom(from, hit)) {
        if (const float e = PlaneOffsetLeft(hit); e < 0) {
            return rightPan_ * -e;
        }
    }
    return Vector3::Zero();
}

Vector3 BoundaryLogic::BoundTopBottom(Vector3 pos) const
{
    Vector3 hit;
    Vector3 shifted;
    if (float b = 0; IntWithPlaneTopRight(pos, hit) && (b = PlaneOffsetTop(hit)) < 0) {
        shifted = pos + topOffsetModify_ * b;
    } else if (IntWithPlaneLeftBottom(pos, hit) && (b = PlaneOffsetBottom(hit)) < 0) {
        shifted = pos + bottomOffsetModify_ * b;
    } else {
        return pos;
    }
    return shifted + BoundLeftRight(shifted);
}

Vector3 BoundaryLogic::DoLimit(Vector3 p) const
{
    if (!prepared_) {
        return p;
    }
    const Vector3 q = BoundTopBottom(p);
    // This is the sole sideways correction when neither top nor bottom was crossed; otherwise it
    // is a second pass.
    return q + BoundLeftRight(q);
}

} // namespace OrvenKit
