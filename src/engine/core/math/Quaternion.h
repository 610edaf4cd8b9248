#pragma once

#include "engine/core/math/Vector.h"

namespace Engine {

/// A rotation. Angles are in degrees; `a * b` applies `b` first.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion Identity() { return {}; }
    /// Turns about Z, then X, then Y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
    /// The identity when the axis is zero.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    /// Turns +Z to `forward` and +Y toward `up`. The identity when `forward` is zero.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    /// The shortest turn from one direction to another.
    static Quaternion FromTo(Vector3 from, Vector3 to);

    /// The angles that Euler takes, each in [0, 360).
    Vector3 eulerAngles() const;

    constexpr bool operator==(const Quaternion&) const = default;

    constexpr Quaternion operator*(Quaternion q) const
    {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }

    constexpr Quaternion& operator*=(Quaternion q) { return *this = *this * q; }

    constexpr Vector3 operator*(Vector3 v) const
    {
        const Vector3 axis(x, y, z);
        const Vector3 twist = Cross(axis, v) * 2;
        return v + twist * w + Cross(axis, twist);
    }
};

constexpr float Dot(Quaternion a, Quaternion b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

/// The opposite turn, of a quaternion of length 1.
constexpr Quaternion Inverse(Quaternion q)
{
    return {-q.x, -q.y, -q.z, q.w};
}

/// The identity for a quaternion of length 0.
Quaternion Normalized(Quaternion q);
/// Nearly the same rotation.
bool Approximately(Quaternion a, Quaternion b);
/// In [0, 180].
float Angle(Quaternion a, Quaternion b);
/// Both take the shorter way and clamp `t` to [0, 1]. Slerp turns at a constant rate.
Quaternion Lerp(Quaternion from, Quaternion to, float t);
Quaternion Slerp(Quaternion from, Quaternion to, float t);
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxAngle);

} // namespace Engine
