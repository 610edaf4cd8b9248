#pragma once

#include "fix2d/math/PhysicsMath.h"

#include <string>

namespace Rook::Fix2D {

/// An axis-aligned box. It is empty when `Min` exceeds `Max`.
struct Aabb {
    Vector2 Min;
    Vector2 Max;

    static constexpr Aabb Empty() { return {{kMaxFloat, kMaxFloat}, {-kMaxFloat, -kMaxFloat}}; }

    constexpr Vector2 Center() const { return (Min + Max) * 0.5f; }

    /// The full size.
    constexpr Vector2 Extents() const { return Max - Min; }

    /// A NaN coordinate changes nothing.
    constexpr void Include(Vector2 point)
    {
        Min = PhysicsMath::min(Min, point);
        Max = PhysicsMath::max(Max, point);
    }

    constexpr void Inflate(float delta)
    {
        Min -= Vector2(delta, delta);
        Max += Vector2(delta, delta);
    }

    std::string ToString() const;

    constexpr bool operator==(const Aabb&) const = default;
};

} // namespace Rook::Fix2D
