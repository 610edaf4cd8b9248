/*
 * Holds one surface's settings and the rules that merge two of them for a contact. Flags are
 * joined and then reduced to one response, while friction and restitution are each combined by a
 * policy chosen from both sides. Swapping the two materials changes none of the results.
 */
#pragma once

#include "fix2d/math/PhysicsMath.h"

#include <algorithm>
#include <cstdint>

namespace Rook::Fix2D {

/// The bits of `PhysicsMaterial::Flags`.
struct MaterialFlags {
    // Unscoped, so that the values combine with `|` and test against a `uint32_t` without casts;
    // the struct keeps their names apart.
    enum : uint32_t {
        None = 0,
        IsTrigger = 1,
        EnableCollisionEvents = 2,
        EnableMassFactors = 4,
        EnableSurfaceVelocity = 8,
        DisableCollisions = 16,
    };
};

/// Of two materials' policies, the later one in this list is used.
enum class CombinePolicy { GeometricMean, Minimum, Maximum, ArithmeticMean };

enum class CollisionResponsePolicy : uint8_t {
    Collide = 0,
    CollideRaiseCollisionEvents = 1,
    RaiseTriggerEvents = 3,
    None = 254,
};

/// How a collider's surface responds to a contact.
struct PhysicsMaterial {
    uint32_t Flags = MaterialFlags::None;
    float Friction = 0.4f;
    float Restitution = 0;
    CombinePolicy FrictionCombinePolicy = CombinePolicy::GeometricMean;
    CombinePolicy RestitutionCombinePolicy = CombinePolicy::Maximum;

    static constexpr PhysicsMaterial Default() { return {}; }

    // The order of the tests is the precedence: disabling beats a trigger, and a trigger beats
    // collision events. Flags 1 | 2 give `RaiseTriggerEvents`, and adding 16 gives `None`. The
    // mass factor and surface velocity bits have no part in it.
    static constexpr CollisionResponsePolicy FlagsToCollisionResponse(uint32_t flags)
    {
        if (flags & MaterialFlags::DisableCollisions) {
            return CollisionResponsePolicy::None;
        }
        if (flags & MaterialFlags::IsTrigger) {
            return CollisionResponsePolicy::RaiseTriggerEvents;
        }
        return flags & MaterialFlags::EnableCollisionEvents ? CollisionResponsePolicy::CollideRaiseCollisionEvents
                                                            : CollisionResponsePolicy::Collide;
    }

    static constexpr CollisionResponsePolicy GetCombinedCollisionResponse(const PhysicsMaterial& a,
                                                                          const PhysicsMaterial& b)
    {
        // One side's flag is enough: a trigger makes the whole pair a trigger, whatever the other
        // material asks for.
        return FlagsToCollisionResponse(a.Flags | b.Flags);
    }

    static float GetCombinedFriction(const PhysicsMaterial& a, const PhysicsMaterial& b)
    {
        // The larger enum value wins, so reordering `CombinePolicy` would change how contacts
        // behave. `Minimum` against `Maximum` uses `Maximum` for both values.
        return Combine(std::max(a.FrictionCombinePolicy, b.FrictionCombinePolicy), a.Friction, b.Friction);
    }

    static float GetCombinedRestitution(const PhysicsMaterial& a, const PhysicsMaterial& b)
    {
        return Combine(std::max(a.RestitutionCombinePolicy, b.RestitutionCombinePolicy), a.Restitution, b.Restitution);
    }

    constexpr bool operator==(const PhysicsMaterial&) const = default;

private:
    static float Combine(CombinePolicy policy, float a, float b)
    {
        switch (policy) {
        case CombinePolicy::GeometricMean:
            // Frictions 0.4 and 0.9 give 0.6, and a 0 on either side gives 0. The product must not
            // be negative, or the root is NaN.
            return std::sqrt(a * b);
        case CombinePolicy::Minimum:
            return PhysicsMath::min(a, b);
        case CombinePolicy::Maximum:
            return PhysicsMath::max(a, b);
        case CombinePolicy::ArithmeticMean:
            return (a + b) * 0.5f;
        }
        // Reached only by a value outside the enum's list.
        return 0;
    }
};

} // namespace Rook::Fix2D
