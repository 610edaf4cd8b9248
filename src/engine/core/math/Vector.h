/*
 * Supplies the float and integer vector types and the geometry written on top of them. The types
 * hold plain components and arithmetic, while free functions do the rest. Overloads of Dot feed
 * templates constrained by FloatVector, so length, distance, angle and projection are written once
 * for two, three and four dimensions. Functions that divide by a length deal with the zero vector
 * first, and SmoothDamp keeps its state between calls in the caller's velocity.
 */
#pragma once

#include "engine/core/math/Scalar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>

// Space is left-handed: x to the right, y up, z forward. Angles are in degrees. `==` is exact; see Approximately.

namespace Engine {

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 Zero() { return {}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Down() { return {0, -1}; }
    static constexpr Vector2 Left() { return {-1, 0}; }
    static constexpr Vector2 Right() { return {1, 0}; }

    constexpr bool operator==(const Vector2&) const = default;
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator+(Vector2 v) const { return {x + v.x, y + v.y}; }
    constexpr Vector2 operator-(Vector2 v) const { return {x - v.x, y - v.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    // Lets the scalar stand on the left as well.
    friend constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
    // The compound operators go through the binary ones, so a change to the arithmetic is made in
    // one place.
    constexpr Vector2& operator+=(Vector2 v) { return *this = *this + v; }
    constexpr Vector2& operator-=(Vector2 v) { return *this = *this - v; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }

    /// Throws std::out_of_range.
    float& operator[](int32_t axis) { return this->*std::array{&Vector2::x, &Vector2::y}.at(axis); }
    // A negative axis converts to a huge unsigned index, so at() rejects it too. This overload
    // returns a copy of the component.
    float operator[](int32_t axis) const { return std::array{x, y}.at(axis); }
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z = 0) : x(x), y(y), z(z) {}
    /// A point of the plane is a point of space; xy() goes the other way.
    constexpr Vector3(Vector2 v, float z = 0) : x(v.x), y(v.y), z(z) {}

    constexpr Vector2 xy() const { return {x, y}; }

    static constexpr Vector3 Zero() { return {}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    // The named directions fix the axes that Quaternion and Matrix4x4 build on: Cross(Up(),
    // Forward()) is Right().
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator+(Vector3 v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr Vector3 operator-(Vector3 v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Division by 0 follows the float rules and gives infinities or NaN, which is why Normalized
    // tests the length beforehand.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    friend constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
    constexpr Vector3& operator+=(Vector3 v) { return *this = *this + v; }
    constexpr Vector3& operator-=(Vector3 v) { return *this = *this - v; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }

    /// Throws std::out_of_range.
    float& operator[](int32_t axis) { return this->*std::array{&Vector3::x, &Vector3::y, &Vector3::z}.at(axis); }
    float operator[](int32_t axis) const { return std::array{x, y, z}.at(axis); }
};

struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // Matrix4x4 passes w = 1 for points, which the translation moves, and w = 0 for directions,
    // which it leaves alone.
    constexpr Vector4(Vector3 v, float w) : x(v.x), y(v.y), z(v.z), w(w) {}

    constexpr Vector2 xy() const { return {x, y}; }
    // Drops w without dividing by it; Matrix4x4::MultiplyPoint does that division itself for
    // projections.
    constexpr Vector3 xyz() const { return {x, y, z}; }

    static constexpr Vector4 Zero() { return {}; }
    static constexpr Vector4 One() { return {1, 1, 1, 1}; }

    constexpr bool operator==(const Vector4&) const = default;
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator+(Vector4 v) const { return {x + v.x, y + v.y, z + v.z, w + v.w}; }
    constexpr Vector4 operator-(Vector4 v) const { return {x - v.x, y - v.y, z - v.z, w - v.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    friend constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }
    constexpr Vector4& operator+=(Vector4 v) { return *this = *this + v; }
    constexpr Vector4& operator-=(Vector4 v) { return *this = *this - v; }
    constexpr Vector4& operator*=(float s) { return *this = *this * s; }
    constexpr Vector4& operator/=(float s) { return *this = *this / s; }

    /// Throws std::out_of_range.
    float& operator[](int32_t axis)
    {
        // Picks a pointer to member and applies it to this object, so the caller gets a reference
        // to the real component and no assumption is made about memory layout.
        return this->*std::array{&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w}.at(axis);
    }
    float operator[](int32_t axis) const { return std::array{x, y, z, w}.at(axis); }
};

// Arithmetic is plain int32_t, so results must stay in its range: signed overflow is undefined.
struct Vector2Int {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int32_t x, int32_t y) : x(x), y(y) {}
    // Explicit because float holds whole numbers exactly only up to 2^24; 16777217 would turn into
    // 16777216.
    constexpr explicit operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    static constexpr Vector2Int Zero() { return {}; }
    static constexpr Vector2Int One() { return {1, 1}; }

    constexpr bool operator==(const Vector2Int&) const = default;
    constexpr Vector2Int operator-() const { return {-x, -y}; }
    constexpr Vector2Int operator+(Vector2Int v) const { return {x + v.x, y + v.y}; }
    constexpr Vector2Int operator-(Vector2Int v) const { return {x - v.x, y - v.y}; }
    constexpr Vector2Int operator*(int32_t s) const { return {x * s, y * s}; }
    friend constexpr Vector2Int operator*(int32_t s, Vector2Int v) { return v * s; }
    constexpr Vector2Int& operator+=(Vector2Int v) { return *this = *this + v; }
    constexpr Vector2Int& operator-=(Vector2Int v) { return *this = *this - v; }
    constexpr Vector2Int& operator*=(int32_t s) { return *this = *this * s; }
};

// The same int32_t range rule holds here as for Vector2Int.
struct Vector3Int {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int32_t x, int32_t y, int32_t z) : x(x), y(y), z(z) {}
    // Has to be asked for by a cast, as large components lose precision in float.
    constexpr explicit operator Vector3() const
    {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    static constexpr Vector3Int Zero() { return {}; }
    static constexpr Vector3Int One() { return {1, 1, 1}; }

    constexpr bool operator==(const Vector3Int&) const = default;
    constexpr Vector3Int operator-() const { return {-x, -y, -z}; }
    constexpr Vector3Int operator+(Vector3Int v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr Vector3Int operator-(Vector3Int v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr Vector3Int operator*(int32_t s) const { return {x * s, y * s, z * s}; }
    friend constexpr Vector3Int operator*(int32_t s, Vector3Int v) { return v * s; }
    constexpr Vector3Int& operator+=(Vector3Int v) { return *this = *this + v; }
    constexpr Vector3Int& operator-=(Vector3Int v) { return *this = *this - v; }
    constexpr Vector3Int& operator*=(int32_t s) { return *this = *this * s; }
};

// Limits the templates below to these three types, leaving integer vectors out and the Quaternion
// functions of the same names separate. Deduction ignores the implicit step from Vector2 to
// Vector3, so both arguments of a template must already have the same type.
template <typename V>
concept FloatVector = std::same_as<V, Vector2> || std::same_as<V, Vector3> || std::same_as<V, Vector4>;

/// A vector no longer than this has no direction.
inline constexpr float kVectorEpsilon = 1e-5f;

constexpr float Dot(Vector2 a, Vector2 b)
{
    return a.x * b.x + a.y * b.y;
}

// For two vectors of length 1 this is the cosine of the angle between them, which
// Quaternion::FromTo relies on.
constexpr float Dot(Vector3 a, Vector3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr float Dot(Vector4 a, Vector4 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

/// Multiplies component by component.
constexpr Vector2 Scale(Vector2 a, Vector2 b)
{
    return {a.x * b.x, a.y * b.y};
}

constexpr Vector3 Scale(Vector3 a, Vector3 b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

// Works on each component alone, so the result may equal neither input: (1, 5) and (3, 2) give (1,
// 2).
constexpr Vector2 Min(Vector2 a, Vector2 b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}

constexpr Vector3 Min(Vector3 a, Vector3 b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

// Also per component: (1, 5) and (3, 2) give (3, 5). Intersection of two Rects uses this for the
// lower corner.
constexpr Vector2 Max(Vector2 a, Vector2 b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

constexpr Vector3 Max(Vector3 a, Vector3 b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

/// Positive when `b` lies counter-clockwise of `a`.
constexpr float Cross(Vector2 a, Vector2 b)
{
    return a.x * b.y - a.y * b.x;
}

// Perpendicular to both inputs, and zero when they are parallel. Swapping the arguments flips the
// sign, so their order decides which way a rotation built from it turns.
constexpr Vector3 Cross(Vector3 a, Vector3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// A quarter turn counter-clockwise.
constexpr Vector2 Perpendicular(Vector2 v)
{
    return {-v.y, v.x};
}

// Saves the square root, but has to be compared with a squared limit.
template <FloatVector V>
constexpr float LengthSquared(V v)
{
    return Dot(v, v);
}

// Components are squared on the way, so magnitudes beyond about 1.8e19 overflow to infinity.
template <FloatVector V>
float Length(V v)
{
    return std::sqrt(Dot(v, v));
}

template <FloatVector V>
float Distance(V a, V b)
{
    return Length(a - b);
}

/// Closer together than kVectorEpsilon.
template <FloatVector V>
constexpr bool Approximately(V a, V b)
{
    // Comparing squares avoids std::sqrt and lets the function stay constexpr.
    return LengthSquared(a - b) < kVectorEpsilon * kVectorEpsilon;
}

/// Zero for a vector that has no direction.
template <FloatVector V>
V Normalized(V v)
{
    const float length = Length(v);
    // (3, 4) has length 5 and gives (0.6, 0.8). The threshold keeps tiny vectors, whose direction
    // is mostly noise, from being blown up to length 1.
    return length > kVectorEpsilon ? v / length : V();
}

// Shorter vectors come back untouched, and a zero vector never reaches the division. (3, 4)
// limited to 2 becomes (1.2, 1.6). `maxLength` must not be negative, because squaring drops its
// sign; infinity means no limit.
template <FloatVector V>
V ClampLength(V v, float maxLength)
{
    return LengthSquared(v) > maxLength * maxLength ? v / Length(v) * maxLength : v;
}

// A `t` outside [0, 1] continues along the line: from 0 to 10 in a component, 1.5 gives 15.
template <FloatVector V>
constexpr V LerpUnclamped(V from, V to, float t)
{
    return from + (to - from) * t;
}

/// `t` is clamped to [0, 1].
template <FloatVector V>
constexpr V Lerp(V from, V to, float t)
{
    return LerpUnclamped(from, to, Math::Clamp01(t));
}

/// Never passes the target; a negative step moves away from it.
template <FloatVector V>
V MoveTowards(V current, V target, float maxStep)
{
    const float distance = Distance(target, current);
    // The test for 0 matters when `maxStep` is negative, where the second test fails and the
    // division would be by zero. Returning `target` itself makes arrival exact, so callers can
    // compare with `==`.
    return distance == 0 || distance <= maxStep ? target : current + (target - current) / distance * maxStep;
}

/// `normal` has length 1.
template <FloatVector V>
constexpr V Reflect(V direction, V normal)
{
    // Removing the part along the normal once would flatten the vector onto the surface; twice
    // turns it back. (1, -1) against (0, 1) has a dot product of -1 and gives (1, 1).
    return direction - normal * (2 * Dot(direction, normal));
}

// `onto` may have any length above 0, since dividing by its square cancels it: (3, 4) onto (2, 0)
// is (2, 0) * 6 / 4 = (3, 0). A zero `onto` gives zero.
template <FloatVector V>
constexpr V Project(V v, V onto)
{
    const float lengthSquared = LengthSquared(onto);
    return lengthSquared > 0 ? onto * Dot(v, onto) / lengthSquared : V();
}

// The normal need not have length 1, and a zero normal returns `v` unchanged.
constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 normal)
{
    return v - Project(v, normal);
}

/// In [0, 180]; 0 when either vector is zero.
template <FloatVector V>
float Angle(V from, V to)
{
    const float lengths = std::sqrt(LengthSquared(from) * LengthSquared(to));
    // Rounding can push the quotient slightly beyond 1 or -1, where acos returns NaN, so it is
    // clamped. Neither input has to be normalized.
    return lengths < 1e-15f ? 0 : std::acos(Math::Clamp(Dot(from, to) / lengths, -1, 1)) * Math::kRadToDeg;
}

/// Positive counter-clockwise.
inline float SignedAngle(Vector2 from, Vector2 to)
{
    // Exactly opposite vectors have a cross product of 0, which Sign counts as positive, so they
    // give 180 and not -180.
    return Angle(from, to) * Math::Sign(Cross(from, to));
}

// The axis supplies only the sign: Right() to Up() about Forward() is 90, and about Back() it is
// -90. The size is the full angle between the vectors, not one measured in the plane across the
// axis.
inline float SignedAngle(Vector3 from, Vector3 to, Vector3 axis)
{
    return Angle(from, to) * Math::Sign(Dot(axis, Cross(from, to)));
}

/// One step of a critically damped spring that arrives in about `smoothTime` and never overshoots.
template <FloatVector V>
V SmoothDamp(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime)
{
    // Keeps the division below from hitting 0 when the caller asks for an instant move.
    smoothTime = std::max(smoothTime, 1e-4f);
    const float frequency = 2 / smoothTime;
    const float decay = std::exp(-frequency * deltaTime);
    // Limiting the distance still to cover is what limits the speed: a `maxSpeed` of 10 and a
    // `smoothTime` of 0.5 treat the goal as at most 5 away.
    const V offset = ClampLength(current - target, maxSpeed * smoothTime);
    const V drift = (velocity + offset * frequency) * deltaTime;
    const V next = current - offset + (offset + drift) * decay;
    // Positive when `next` lies beyond the real target as seen from `current`. Stopping there with
    // zero velocity prevents swinging back on the next call.
    if (Dot(target - current, next - target) > 0) {
        velocity = V();
        return target;
    }
    // The derivative of the position formula at the end of the step. It must be passed to the next
    // call for the motion to stay smooth.
    velocity = (velocity - drift * frequency) * decay;
    return next;
}

} // namespace Engine

// Lets the type serve as a key in unordered containers. Multiplying x first makes the order count,
// so (1, 2) and (2, 1) differ; negative components wrap to large unsigned values, which is well
// defined.
template <>
struct std::hash<Engine::Vector2Int> {
    size_t operator()(Engine::Vector2Int v) const
    {
        return static_cast<size_t>(v.x) * 0x9E3779B1u + static_cast<size_t>(v.y);
    }
};

template <>
struct std::hash<Engine::Vector3Int> {
    size_t operator()(Engine::Vector3Int v) const
    {
        // Folds z into the hash of x and y by the same step, so all three components and their
        // order count.
        return std::hash<Engine::Vector2Int>()({v.x, v.y}) * 0x9E3779B1u + static_cast<size_t>(v.z);
    }
};
