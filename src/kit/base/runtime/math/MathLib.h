#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Matrix4x4.h"
#include "kit/base/Kit.h"
#include "kit/base/runtime/math/Utils.h"

#include <array>
#include <numbers>

namespace Engine {
class Camera;
}

/// What the kit adds to the engine's mathematics.
namespace OrvenKit::MathLib {

inline constexpr float Sqrt2 = std::numbers::sqrt2_v<float>;
inline constexpr float Sqrt2Half = Sqrt2 / 2;

/// +0 for anything whose sign is set, -0 included.
float ClampNonnegative(float value);
/// Into 0 to 360.
float NormalizeAngle(float degree);

/// 0 below 1.
constexpr int32_t CeilPowerOfTwo(int32_t x)
{
    return Utils::AlignToBlock(x);
}

constexpr bool IsPowerOfTwo(int64_t x)
{
    return Utils::IsBlockAligned(x);
}

/// The smallest power of two that is at least `v`: 1 for 0, and no more than 2^31.
uint32_t Right_PowerOf2(uint32_t v);

constexpr Vector2 ToVector2_XOZ(Vector3 point)
{
    return {point.x, point.z};
}

/// Of length 1, except that points which coincide give (1, 1, 0).
Vector3 GetDirection(Vector3 start, Vector3 end);

/// The lengths of the first three columns, never negative.
Vector3 Matrix_ExtractScale(const Matrix4x4& matrix);
Quaternion Matrix_ExtractRotation(const Matrix4x4& matrix);

/// By the shorter arc. Unlike the engine's, it neither clamps `t` nor normalises.
Quaternion Slerp(Quaternion a, Quaternion b, float t);

/// a·x + b·y + c·z + d is a point's distance on the inner side.
struct GPlane {
    float a = 0;
    float b = 0;
    float c = 0;
    float d = 0;
};

/// Left, right, top, bottom, near, far.
using FrustumPlanes = std::array<GPlane, 6>;

/// Of the main camera unless another is given; computed once a frame and camera, into one array that all callers
/// share. Without a camera `isok` is false and the array stays as it was.
const FrustumPlanes& GetCameraFrustumPlanes(bool& isok, Ref<Camera> userCamera = nullptr);

/// Tests against the four sides only.
bool TestSphereWithPlanes(const FrustumPlanes& planes, Vector3 center, float radius);
/// False when there is no main camera.
bool TestSphereWithCameraFrustum(Vector3 center, float radius);

} // namespace OrvenKit::MathLib
