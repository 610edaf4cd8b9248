#pragma once

#include "fix2d/math/Aabb.h"

namespace Rook::Fix2D {

/// An entity component, and what makes a body a moving one.
struct PhysicsVelocity {
    Vector2 Linear;
    float Angular = 0;

    static constexpr PhysicsVelocity Zero() { return {}; }
};

/// Where a moving body is.
struct MotionData {
    /// The point that the body turns about.
    Vector2 WorldPosition;
    float WorldAngle = 0;
    Vector2 LocalCenterOfMass;
    float LinearDamping = 0;
    float AngularDamping = 0;

    PhysicsTransform WorldTransform() const { return {WorldPosition, WorldAngle}; }
};

/// How far a body may get within a step.
struct MotionExpansion {
    Vector2 Linear;

    /// A margin in every direction.
    float Uniform = 0;

    float MaxDistance() const { return Length(Linear) + Uniform; }

    Aabb ExpandAabb(const Aabb& box) const
    {
        Aabb swept{PhysicsMath::min(box.Min, box.Min + Linear), PhysicsMath::max(box.Max, box.Max + Linear)};
        swept.Inflate(Uniform);
        return swept;
    }
};

/// How a body moves, and how hard it is to move. The default stands for a static body.
struct MotionVelocity {
    Vector2 LinearVelocity;
    float AngularVelocity = 0;

    /// 0 is an infinite mass or inertia.
    float InverseMass = 0;
    float InverseInertia = 0;
    float AngularExpansionFactor = 0;
    float GravityFactor = 0;

    PhysicsVelocity Velocity() const { return {LinearVelocity, AngularVelocity}; }
    bool HasInfiniteInertiaAndMass() const { return InverseMass < kTinyFloat && InverseInertia < kTinyFloat; }

    void ApplyLinearImpulse(Vector2 impulse) { LinearVelocity += impulse * InverseMass; }
    void ApplyAngularImpulse(float impulse) { AngularVelocity += impulse * InverseInertia; }

    MotionExpansion CalculateExpansion(float timeStep) const
    {
        const float turn = AngularExpansionFactor * std::abs(AngularVelocity) * timeStep;
        return {LinearVelocity * timeStep, std::min(AngularExpansionFactor, turn)};
    }
};

} // namespace Rook::Fix2D
