/*
 * Supplies angle, power-of-two, matrix, rotation and view frustum calculations. The frustum planes
 * come from the camera's clip matrix and sit in one shared cache, which GetCameraFrustumPlanes
 * refills when the camera or frame changes. The sphere tests read those planes, and a reference
 * kept from an earlier call sees later refills.
 */
#include "kit/base/runtime/math/MathLib.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "kit/base/runtime/scene/CameraTracker.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace OrvenKit::MathLib {
namespace {

constexpr float kFullTurn = 360;
constexpr float kSlerpThreshold = 1e-6f;
constexpr int kSidePlanes = 4;

struct FrustumCache {
    FrustumPlanes planes;
    Ref<Camera> camera;
    int32_t frame = 0;
};

GPlane PlaneOf(Vector4 row)
{
    // The offset w is scaled along with the normal, so the plane yields true distances that can be
    // compared with a radius.
    row = row * (1 / Length(row.xyz()));
    return {row.x, row.y, row.z, row.w};
}

FrustumPlanes PlanesOf(const Matrix4x4& m)
{
    const Vector4 w = m.Row(3);
    // A point is inside while x, y and z each lie between -w and w. The left side, x + w >= 0, is
    // thus row 3 plus row 0.
    return {PlaneOf(w + m.Row(0)), PlaneOf(w - m.Row(0)), PlaneOf(w - m.Row(1)),
            PlaneOf(w + m.Row(1)), PlaneOf(w + m.Row(2)), PlaneOf(w - m.Row(2))};
}

} // namespace

float ClampNonnegative(float value)
{
    return std::signbit(value) ? 0 : value;
}

float NormalizeAngle(float degree)
{
    const float remainder = std::fmod(degree, kFullTurn);
    // fmod keeps the sign of its input: -450 leaves -90, which becomes 270.
    return remainder < 0 ? remainder + kFullTurn : remainder;
}

uint32_t Right_PowerOf2(uint32_t v)
{
    // Capped first because bit_ceil is undefined when the result does not fit; 5 gives 8.
    return std::bit_ceil(std::min(v, 1U << 31));
}

Vector3 GetDirection(Vector3 start, Vector3 end)
{
    const Vector3 way = end - start;
    // Points so close that the squared distance underflows count as coinciding, which avoids
    // dividing by 0.
    return Dot(way, way) <= std::numeric_limits<float>::denorm_min() ? Vector3(1, 1, 0) : way * (1 / Length(way));
}

Vector3 Matrix_ExtractScale(const Matrix4x4& matrix)
{
    return {Length(matrix.columns[0]), Length(matrix.columns[1]), Length(matrix.columns[2])};
}

Quaternion Matrix_ExtractRotation(const Matrix4x4& matrix)
{
    return Quaternion::LookRotation(matrix.columns[2].xyz(), matrix.columns[1].xyz());
}

Quaternion Slerp(Quaternion a, Quaternion b, float t)
{
    const float cosine = Dot(a, b);
    float wa = 1 - t;
    float wb = t;
    // For nearly equal or opposite quaternions the sine nears 0, so the linear weights are kept.
    if (1 - std::abs(cosine) > kSlerpThreshold) {
        const float angle = std::acos(std::abs(cosine));
        const float scale = 1 / std::sin(angle);
        wa = std::sin(wa * angle) * scale;
        wb = std::sin(wb * angle) * scale;
    }
    if (cosine < 0) {
        // A quaternion and its negative are the same rotation, so flipping b matches the angle
        // taken from the absolute cosine.
        wb = -wb;
    }
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

const FrustumPlanes& GetCameraFrustumPlanes(bool& isok, Ref<Camera> userCamera)
{
    const Ref<Camera> camera = userCamera ? userCamera : EngineUtils::mainCamera();
    FrustumCache& cache = Service<FrustumCache>();
    isok = camera != nullptr;
    // Outside play the planes are computed anew on each call.
    if (isok && (cache.camera != camera || cache.frame != Time::frameCount() || !Application::profile().isPlaying)) {
        cache = {PlanesOf(camera->worldToClip()), camera, Time::frameCount()};
    }
    return cache.planes;
}

bool TestSphereWithPlanes(const FrustumPlanes& planes, Vector3 center, float radius)
{
    // Relies on the sides coming first in the array. A sphere fails only when wholly beyond one
    // side: with radius 2, a distance of -3 fails and -1 passes.
    return std::none_of(planes.begin(), planes.begin() + kSidePlanes, [&](const GPlane& plane) {
        return plane.a * center.x + plane.b * center.y + plane.c * center.z + plane.d < -radius;
    });
}

bool TestSphereWithCameraFrustum(Vector3 center, float radius)
{
    bool isok = false;
    const FrustumPlanes& planes = GetCameraFrustumPlanes(isok);
    return isok && TestSphereWithPlanes(planes, center, radius);
}

} // namespace OrvenKit::MathLib
