#pragma once

#include "engine/entities/Entity.h"
#include "fix2d/queries/Manifold.h"
#include "fix2d/world/Motion.h"

#include <vector>

namespace Rook::Fix2D {

class PhysicsWorld;

/// What both kinds of event say. A is the body with the lower index, so of a moving and a static body the moving one.
struct BodyPairEvent {
    int32_t BodyIndexA = -1;
    int32_t BodyIndexB = -1;
    Entity EntityA;
    Entity EntityB;

    /// From B towards A.
    Vector2 Normal;
};

/// A trigger overlaps another body, or is about to.
struct TriggerEvent : BodyPairEvent {};

/// Two bodies, of which one asks for events, overlap or pushed each other.
struct CollisionEvent : BodyPairEvent {
    struct Details {
        /// One at least.
        std::vector<Vector2> EstimatedContactPointPositions;
        float EstimatedImpulse = 0;

        Vector2 AverageContactPointPosition() const;
    };

    /// Estimates where and how hard the bodies met. The world must be as the event's step left it.
    Details CalculateDetails(const PhysicsWorld& world) const;

    /// Summed over the contact's points and the step's iterations.
    float SolverImpulse = 0;
    float TimeStep = 0;

    /// After gravity and before any contact.
    PhysicsVelocity InputVelocityA;
    PhysicsVelocity InputVelocityB;
    Manifold NarrowPhaseContacts;
};

} // namespace Rook::Fix2D
