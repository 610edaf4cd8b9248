#pragma once

#include "engine/core/math/Vector.h"

#include <optional>

namespace Engine {

/// A half-line. The constructor normalises the direction.
struct Ray {
    Vector3 origin;
    Vector3 direction;

    constexpr Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(Normalized(direction)) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    constexpr bool operator==(const Ray&) const = default;
};

/// The points p for which Dot(normal, p) + distance is 0.
struct Plane {
    Vector3 normal;
    float distance = 0;

    constexpr Plane() = default;
    Plane(Vector3 normal, float distance) : normal(Normalized(normal)), distance(distance) {}
    Plane(Vector3 normal, Vector3 point) : Plane(normal, -Dot(Normalized(normal), point)) {}

    /// Positive on the side that the normal points to.
    constexpr float DistanceTo(Vector3 point) const { return Dot(normal, point) + distance; }
    /// How far along the ray it meets the plane; nothing when it runs parallel or points away.
    std::optional<float> Raycast(const Ray& ray) const;

    constexpr bool operator==(const Plane&) const = default;
};

/// An axis-aligned box. Its faces count as inside.
struct Bounds {
    Vector3 center;
    /// Half the size.
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size / 2) {}

    static constexpr Bounds MinMax(Vector3 min, Vector3 max) { return {min + (max - min) / 2, max - min}; }

    constexpr Vector3 size() const { return extents * 2; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }

    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    /// Adds `amount` to the size on each axis.
    constexpr void Expand(float amount) { extents += Vector3::One() * (amount / 2); }

    bool Contains(Vector3 point) const;
    Vector3 ClosestPoint(Vector3 point) const;
    /// How far along the ray it enters the box; 0 when it starts inside.
    std::optional<float> Raycast(const Ray& ray) const;

    constexpr bool operator==(const Bounds&) const = default;
};

/// A box of grid cells, from `position` up to but not including `position + size`.
struct BoundsInt {
    Vector3Int position;
    Vector3Int size;

    constexpr bool operator==(const BoundsInt&) const = default;
};

} // namespace Engine
