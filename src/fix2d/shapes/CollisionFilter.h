#pragma once

#include <cstdint>

namespace Rook::Fix2D {

/// Says which colliders may meet.
struct CollisionFilter {
    uint32_t BelongsTo = 0;
    uint32_t CollidesWith = 0;

    /// Whatever their layers, members of one positive group always meet and members of one negative group never do.
    int32_t GroupIndex = 0;

    static constexpr CollisionFilter Default() { return {~0u, ~0u, 0}; }
    static constexpr CollisionFilter Zero() { return {}; }

    constexpr bool IsEmpty() const { return BelongsTo == 0 || CollidesWith == 0; }

    static constexpr bool IsCollisionEnabled(const CollisionFilter& a, const CollisionFilter& b)
    {
        if (a.GroupIndex != 0 && a.GroupIndex == b.GroupIndex) {
            return a.GroupIndex > 0;
        }
        return (a.BelongsTo & b.CollidesWith) != 0 && (b.BelongsTo & a.CollidesWith) != 0;
    }

    static constexpr CollisionFilter CreateUnion(const CollisionFilter& a, const CollisionFilter& b)
    {
        const int32_t group = a.GroupIndex == b.GroupIndex ? a.GroupIndex : 0;
        return {a.BelongsTo | b.BelongsTo, a.CollidesWith | b.CollidesWith, group};
    }

    constexpr bool operator==(const CollisionFilter&) const = default;
};

} // namespace Rook::Fix2D
