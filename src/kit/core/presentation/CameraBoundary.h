#pragma once

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Quaternion.h"
#include "kit/base/Kit.h"

namespace OrvenKit {

/// The area that a camera's view must keep to: a rectangle of `width` × `height` round `origin`, in the plane that
/// faces a camera turned by Euler(`pitch`, `yaw`, 0). Angles in degrees; `fov` is vertical; `distance` is carried along
/// for whoever set it up.
struct BoundaryDataSetup {
    Vector3 origin;
    float width = 0;
    float height = 0;
    float pitch = 0;
    float yaw = 0;
    float distance = 0;
    float fov = 0;
    float aspect = 0;
    float near = 0;
};

/// Keeps a camera's view inside the rectangle of a `BoundaryDataSetup`. For a camera position it casts the frustum's
/// top-right and bottom-left corner rays onto the rectangle's plane and, when a hit lies beyond an edge, moves the
/// position along the ground so that the view comes back inside. It assumes that the camera keeps the set-up's angles.
///
/// The building blocks are public so that each step can be checked on its own.
class BoundaryLogic {
public:
    /// A point on one edge of the rectangle, and the direction from the middle toward that edge.
    struct PlanePoint {
        Vector3 pos;
        Vector3 dir;
    };

    /// Replaces the area, and makes the limiter ready.
    void Setup(const BoundaryDataSetup& data);
    /// The position that keeps the view inside; `p` itself until set up.
    Vector3 DoLimit(Vector3 p) const;
    void Reset() { prepared_ = false; }
    bool prepared() const { return prepared_; }

    void BuildCameraAttr(Quaternion rot);
    void BuildBoundary(Quaternion rot);
    Vector3 GetTopOffsetModify() const;
    Vector3 GetBottomOffsetModify() const;

    /// How far `point` lies beyond the edge, as a negative number; 0 inside, or within a thousandth of the edge.
    static float PlaneOffset(Vector3 point, const PlanePoint& pp);
    float PlaneOffsetTop(Vector3 point) const { return PlaneOffset(point, planeTop_); }
    float PlaneOffsetBottom(Vector3 point) const { return PlaneOffset(point, planeBottom_); }
    float PlaneOffsetLeft(Vector3 point) const { return PlaneOffset(point, planeLeft_); }
    float PlaneOffsetRight(Vector3 point) const { return PlaneOffset(point, planeRight_); }
    /// The move along the ground that shifts the view by `offset` in the rectangle's plane.
    Vector3 MoveInCameraPlane(float offset) const;

    /// Where the ray meets the rectangle's plane; false and the zero vector when it runs parallel or away.
    bool IntWithPlane(const Ray& ray, Vector3& intp) const;
    bool IntWithPlaneTopRight(Vector3 from, Vector3& intp) const { return IntWithPlane(Ray(from, bv2_), intp); }
    bool IntWithPlaneLeftBottom(Vector3 from, Vector3& intp) const { return IntWithPlane(Ray(from, bv0_), intp); }

    /// The sideways correction for a camera at `from`, or the zero vector.
    Vector3 BoundLeftRight(Vector3 from) const;
    /// The position moved back under the top or bottom edge, and then sideways; `pos` when neither edge is crossed.
    Vector3 BoundTopBottom(Vector3 pos) const;

    const Plane& boundaryPlane() const { return boundaryPlane_; }
    const PlanePoint& planeTop() const { return planeTop_; }
    const PlanePoint& planeBottom() const { return planeBottom_; }
    const PlanePoint& planeLeft() const { return planeLeft_; }
    const PlanePoint& planeRight() const { return planeRight_; }
    Vector3 forwardPan() const { return forwardPan_; }
    Vector3 rightPan() const { return rightPan_; }

private:
    Vector3 origin_;
    float width_ = 0;
    float height_ = 0;
    float pitch_ = 0;
    float yaw_ = 0;
    float distance_ = 0;
    float fov_ = 0;
    float near_ = 0;
    float aspect_ = 0;
    /// Unit directions of the frustum's corners: bottom-left, bottom-right, top-right, top-left.
    Vector3 bv0_, bv1_, bv2_, bv3_;
    /// The camera's forward and right, flattened onto the ground.
    Vector3 forwardPan_, rightPan_;
    Plane boundaryPlane_;
    Quaternion planeRot_;
    PlanePoint planeTop_, planeBottom_, planeLeft_, planeRight_;
    Vector3 topOffsetModify_, bottomOffsetModify_;
    bool prepared_ = false;
};

} // namespace OrvenKit
