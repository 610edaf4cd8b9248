/*
 * Builds rotations from angles, axes and directions, reads Euler angles back, and interpolates.
 * Everything rests on AngleAxis, Euler and Blend, with Normalized holding results at length 1.
 * Since q and -q are the same rotation, comparisons use the absolute dot product and Blend flips a
 * sign where needed.
 */
#include "engine/core/math/Quaternion.h"

namespace Engine {

namespace {

/// A cosine above this cannot be told from 1 in single precision.
constexpr float kQuaternionParallel = 1 - 1e-6f;

// Negating weightB when the dot product is negative takes the shorter way round. The weights need
// not add up to 1, as the sum is normalized.
Quaternion Blend(Quaternion a, float weightA, Quaternion b, float weightB)
{
    weightB *= Math::Sign(Dot(a, b));
    return Normalized(Quaternion(a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB,
                                 a.z * weightA + b.z * weightB, a.w * weightA + b.w * weightB));
}

float WrappedDegrees(float radians)
{
    // Rounding noise just below 0 must not read as a full turn.
    constexpr float kNoise = 1e-4f;
    const float degrees = radians * Math::kRadToDeg;
    // -90 becomes 270, while -0.00005 becomes 0.
    return degrees < -kNoise ? degrees + 360 : std::max(0.0f, degrees);
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z)
{
    return AngleAxis(y, Vector3::Up()) * AngleAxis(x, Vector3::Right()) * AngleAxis(z, Vector3::Forward());
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis)
{
    axis = Normalized(axis);
    if (angle == 0 || axis == Vector3::Zero()) {
        return {};
    }
    const float half = angle * Math::kDegToRad / 2;
    axis *= std::sin(half);
    return {axis.x, axis.y, axis.z, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up)
{
    forward = Normalized(forward);
    const Vector3 right = Normalized(Cross(Normalized(up), forward));
    // Zero when `forward` is zero or parallel to `up`, which leaves the roll undefined.
    if (right == Vector3::Zero()) {
        return FromTo(Vector3::Forward(), forward);
    }
    const float yaw = std::atan2(forward.x, forward.z) * Math::kRadToDeg;
    const float pitch = std::atan2(-forward.y, std::hypot(forward.x, forward.z)) * Math::kRadToDeg;
    // Undoing yaw and pitch brings `right` back into the XY plane, where its angle is the roll.
    const Vector3 unrolledRight = Inverse(Euler(pitch, yaw, 0)) * right;
    return Euler(pitch, yaw, std::atan2(unrolledRight.y, unrolledRight.x) * Math::kRadToDeg);
}

Quaternion Quaternion::FromTo(Vector3 from, Vector3 to)
{
    from = Normalized(from);
    to = Normalized(to);
    const float cosine = Dot(from, to);
    // Opposite directions have almost no cross product, so a half turn about a perpendicular axis
    // is used; `other` is chosen not to be parallel to `from`.
    if (cosine < -kQuaternionParallel) {
        const Vector3 other = std::abs(from.z) < 0.9f ? Vector3::Forward() : Vector3::Up();
        return AngleAxis(180, ProjectOnPlane(other, from));
    }
    const Vector3 axis = Cross(from, to);
    // This is the half-angle quaternion times 2cos(angle/2), so normalizing replaces trigonometry.
    return Normalized(Quaternion(axis.x, axis.y, axis.z, 1 + cosine));
}

Vector3 Quaternion::eulerAngles() const
{
    const Quaternion q = Normalized(*this);
    const Vector3 right = q * Vector3::Right();
    const Vector3 up = q * Vector3::Up();
    const Vector3 forward = q * Vector3::Forward();
    const float level = std::hypot(forward.x, forward.z);
    const float pitch = WrappedDegrees(std::atan2(-forward.y, level));
    if (level < 1e-4f) {
        // Looking straight up or down, yaw and roll are the same turn: report it all as yaw.
        return {pitch, WrappedDegrees(std::atan2(-right.z, right.x)), 0};
    }
    return {pitch, WrappedDegrees(std::atan2(forward.x, forward.z)), WrappedDegrees(std::atan2(right.y, up.y))};
}

Quaternion Normalized(Quaternion q)
{
    const float length = std::sqrt(Dot(q, q));
    return length > 0 ? Quaternion(q.x / length, q.y / length, q.z / length, q.w / length) : Quaternion();
}

bool Approximately(Quaternion a, Quaternion b)
{
    return std::abs(Dot(a, b)) > kQuaternionParallel;
}

float Angle(Quaternion a, Quaternion b)
{
    // The early 0 also keeps acos from seeing a value above 1.
    return Approximately(a, b) ? 0 : 2 * std::acos(std::abs(Dot(a, b))) * Math::kRadToDeg;
}

Quaternion Lerp(Quaternion from, Quaternion to, float t)
{
    t = Math::Clamp01(t);
    return Blend(from, 1 - t, to, t);
}

Quaternion Slerp(Quaternion from, Quaternion to, float t)
{
    // With an arc of 0 both sine weights would be 0 and Blend would return the identity.
    if (Approximately(from, to)) {
        return Lerp(from, to, t);
    }
    t = Math::Clamp01(t);
    const float arc = std::acos(std::abs(Dot(from, to)));
    return Blend(from, std::sin((1 - t) * arc), to, std::sin(t * arc));
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxAngle)
{
    const float angle = Angle(from, to);
    // With 90 degrees to go and a maxAngle of 30, `t` is 1/3; Slerp's clamp prevents passing `to`.
    return angle == 0 ? to : Slerp(from, to, maxAngle / angle);
}

} // namespace Engine
