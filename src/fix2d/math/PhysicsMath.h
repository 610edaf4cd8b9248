#pragma once

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

#include <cmath>
#include <limits>

/// The 2D physics library. Everything is 32-bit floats; angles are radians, counter-clockwise.
namespace Rook::Fix2D {

using namespace Engine;

inline constexpr float kMaxFloat = std::numeric_limits<float>::max();
inline constexpr float kMinNormalFloat = std::numeric_limits<float>::min();

/// Subnormal, so `x < kTinyFloat` means "not positive" only as long as nobody flushes subnormals to zero.
inline constexpr float kTinyFloat = std::numeric_limits<float>::denorm_min();

/// A rotation, as its two columns.
struct Matrix2x2 {
    Vector2 c0{1, 0};
    Vector2 c1{0, 1};

    /// Sine and cosine are taken in double precision and rounded, which gives the same floats on every device.
    static Matrix2x2 Rotate(float angle)
    {
        if (angle == 0) {
            return {};
        }
        const auto cosine = static_cast<float>(std::cos(static_cast<double>(angle)));
        const auto sine = static_cast<float>(std::sin(static_cast<double>(angle)));
        return {{cosine, sine}, {-sine, cosine}};
    }

    constexpr Matrix2x2 Transposed() const { return {{c0.x, c1.x}, {c0.y, c1.y}}; }

    constexpr Matrix2x2 Inverse() const
    {
        const float scale = 1 / Cross(c0, c1);
        return {Vector2(c1.y, -c0.y) * scale, Vector2(-c1.x, c0.x) * scale};
    }

    constexpr Vector2 operator*(Vector2 v) const { return c0 * v.x + c1 * v.y; }
    constexpr Matrix2x2 operator*(const Matrix2x2& m) const { return {*this * m.c0, *this * m.c1}; }
    constexpr bool operator==(const Matrix2x2&) const = default;
};

/// A position and an orientation in the plane; the identity by default. `a * b` applies `b` first.
struct PhysicsTransform {
    Vector2 Translation;
    Matrix2x2 Rotation;

    constexpr PhysicsTransform() = default;
    constexpr PhysicsTransform(Vector2 translation, Matrix2x2 rotation) : Translation(translation), Rotation(rotation)
    {}
    PhysicsTransform(Vector2 translation, float angle) : Translation(translation), Rotation(Matrix2x2::Rotate(angle)) {}

    static constexpr PhysicsTransform Identity() { return {}; }

    void SetAngleRotation(float angle) { Rotation = Matrix2x2::Rotate(angle); }

    constexpr Vector2 operator*(Vector2 point) const { return Rotation * point + Translation; }

    constexpr PhysicsTransform operator*(const PhysicsTransform& child) const
    {
        return {*this * child.Translation, Rotation * child.Rotation};
    }

    constexpr bool operator==(const PhysicsTransform&) const = default;
};

namespace PhysicsMath {

/// A NaN in `y` never replaces `x`, and a number in `y` always replaces a NaN in `x`. The library's clamps rely on
/// that; `std::min` differs when `x` is NaN.
constexpr float min(float x, float y)
{
    return y != y || x < y ? x : y;
}

constexpr float max(float x, float y)
{
    return y != y || x > y ? x : y;
}

constexpr Vector2 min(Vector2 a, Vector2 b)
{
    return {min(a.x, b.x), min(a.y, b.y)};
}

constexpr Vector2 max(Vector2 a, Vector2 b)
{
    return {max(a.x, b.x), max(a.y, b.y)};
}

/// NaN becomes `high`.
constexpr float clamp(float value, float low, float high)
{
    return max(min(value, high), low);
}

inline bool IsFinite(Vector2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

/// Turned a quarter clockwise and scaled.
constexpr Vector2 cross(Vector2 a, float s)
{
    return {a.y * s, -a.x * s};
}

/// Turned a quarter counter-clockwise and scaled: the velocity at arm `a` of a body that spins at `s`.
constexpr Vector2 cross(float s, Vector2 a)
{
    return {-s * a.y, s * a.x};
}

/// Zero when the vector is too short to have a direction.
inline Vector2 NormalizeOrZero(Vector2 v)
{
    const float lengthSquared = Dot(v, v);
    return lengthSquared > kMinNormalFloat ? v / std::sqrt(lengthSquared) : Vector2();
}

/// A tie goes to y.
constexpr int32_t IndexOfMaxComponent(Vector2 v)
{
    return v.x > v.y ? 0 : 1;
}

inline float atan2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

inline float angle(const Matrix2x2& rotation)
{
    return atan2(rotation.c0.y, rotation.c0.x);
}

constexpr PhysicsTransform inverse(const PhysicsTransform& transform)
{
    const Matrix2x2 rotation = transform.Rotation.Transposed();
    return {-(rotation * transform.Translation), rotation};
}

constexpr Quaternion ToPositiveQuaternion(Quaternion q)
{
    return q.w < 0 ? Quaternion(-q.x, -q.y, -q.z, -q.w) : q;
}

/// Takes the quaternion as a rotation about z.
inline float ZRotationFromQuaternion(Quaternion q)
{
    const Quaternion positive = ToPositiveQuaternion(q);
    return 2 * atan2(positive.z, positive.w);
}

inline Quaternion QuaternionFromZRotation(float angle)
{
    const Vector2 half = Matrix2x2::Rotate(angle / 2).c0;
    return {0, 0, half.y, half.x};
}

inline Quaternion ZQuaternionFromQuaternion(Quaternion q)
{
    return QuaternionFromZRotation(ZRotationFromQuaternion(q));
}

} // namespace PhysicsMath
} // namespace Rook::Fix2D
