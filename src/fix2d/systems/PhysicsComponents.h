#pragma once

#include "fix2d/shapes/Collider.h"
#include "fix2d/world/Motion.h"

// An entity with `PhysicsVelocity`, `Position2D` and `Rotation2D` is a moving body: dynamic with a positive inverse
// mass, otherwise kinematic. One without a velocity that has a collider, and a position or a rotation, is static.

namespace Rook::Fix2D {

struct Position2D {
    // The values of `InterpolateType`.
    static constexpr int32_t kNotInterpolated = 0;
    static constexpr int32_t kInterpolated = 1;

    /// For a teleport: shown as it is once, and interpolated from then on.
    static constexpr int32_t kSnapOnce = 2;

    constexpr Position2D() = default;

    constexpr explicit Position2D(Vector2 value, int32_t interpolateType = kNotInterpolated)
        : LastValue(value), Value(value), InterpolatedValue(value), InterpolateType(interpolateType)
    {}

    constexpr operator Vector2() const { return Value; }

    /// Before the latest step.
    Vector2 LastValue;
    Vector2 Value;

    /// Where to draw the entity in this frame.
    Vector2 InterpolatedValue;
    int32_t InterpolateType = kNotInterpolated;
};

struct Rotation2D {
    float Value = 0;
};

/// An inverse of 0 is an infinite mass or inertia.
struct PhysicsMass {
    float InverseMass = 0;
    float InverseInertia = 0;
    Vector2 LocalCenterOfMass;

    /// Kinematic when the mass is not a positive number. A shape without area does not turn.
    static PhysicsMass CreateDynamic(const MassProperties& properties, float mass, bool freezeRotation)
    {
        if (!(mass > 0) || std::isinf(mass)) {
            return {};
        }
        const float inertia = properties.MassDistribution.InertiaTensor * (mass / properties.Area);
        const bool turns = !freezeRotation && inertia > 0;
        return {1 / mass, turns ? 1 / inertia : 0, properties.MassDistribution.LocalCenterOfMass};
    }

    static PhysicsMass CreateKinematic(const MassProperties& properties)
    {
        return {0, 0, properties.MassDistribution.LocalCenterOfMass};
    }
};

struct PhysicsDamping {
    float Linear = 0;
    float Angular = 0;
};

/// Without it, a dynamic body has a scale of 1 and a kinematic one of 0.
struct PhysicsGravity {
    float Scale = 0;
};

/// May be empty. Clones share the collider.
struct PhysicsColliderBlob {
    ColliderRef Collider;
};

/// Keeps a destroyed entity and its collider until the next step.
struct PhysicsColliderBlobOwner {
    static constexpr bool kOutlivesEntity = true;

    ColliderRef Collider;
};

} // namespace Rook::Fix2D
