/*
 * Works out where and how hard two bodies met, from a collision event and the world after its
 * step. CalculateDetails takes the impulse from the velocities the world holds now, but the time
 * of impact and the contact positions from the event's input velocities. Both go through
 * RelativeVelocity, whose component along the normal is positive while the bodies approach, since
 * the normal points from B towards A.
 */
#include "fix2d/simulation/PhysicsEvents.h"

#include "fix2d/world/PhysicsWorld.h"

#include <numeric>

namespace Rook::Fix2D {
namespace {

/// The velocity of B against A at a contact point.
Vector2 RelativeVelocity(const CollisionEvent& event, const PhysicsWorld& world, const ContactPoint& point,
                         const PhysicsVelocity& a, const PhysicsVelocity& b)
{
    // The contact position lies on B; going the distance along the normal gives the matching point
    // on A.
    const Vector2 armA = point.Position + event.Normal * point.Distance - world.MotionPositionOf(event.BodyIndexA);
    const Vector2 armB = point.Position - world.MotionPositionOf(event.BodyIndexB);
    return (b.Linear + PhysicsMath::cross(b.Angular, armB)) - (a.Linear + PhysicsMath::cross(a.Angular, armA));
}

/// The solver's impulse, and what it would take to stop the approach that is left.
float EstimateImpulse(const CollisionEvent& event, const PhysicsWorld& world)
{
    const MotionVelocity& a = world.VelocityOf(event.BodyIndexA);
    const MotionVelocity& b = world.VelocityOf(event.BodyIndexB);
    float approaches = 0;
    float count = 0;
    for (const ContactPoint& point : event.NarrowPhaseContacts.contacts()) {
        const float approach = Dot(RelativeVelocity(event, world, point, a.Velocity(), b.Velocity()), event.Normal);
        if (approach > 0) {
            approaches += approach;
            ++count;
        }
    }
    // Dividing by the count averages the approach: two points at 2 each, with inverse masses of 1
    // and 1, add 4 / 4 = 1. With no approaching point the weight is zero too.
    const float weight = (a.InverseMass + b.InverseMass) * count;
    // Two bodies that nothing moves would need an infinite impulse to stop: the estimate keeps the solver's.
    return weight > 0 ? event.SolverImpulse + approaches / weight : event.SolverImpulse;
}

// The earliest time at which a point touches, from 0 to the whole step: a distance of 0.1 closing
// at 2 gives 0.05.
float EstimateTimeOfImpact(const CollisionEvent& event, const PhysicsWorld& world)
{
    float time = event.TimeStep;
    for (const ContactPoint& point : event.NarrowPhaseContacts.contacts()) {
        const Vector2 velocity = RelativeVelocity(event, world, point, event.InputVelocityA, event.InputVelocityB);
        if (const float approach = Dot(velocity, event.Normal); approach > 0) {
            time = PhysicsMath::min(time, PhysicsMath::max(0, point.Distance / approach));
        } else if (point.Distance <= 0) {
            // A point that already touches counts as met at once, even when it is separating.
            time = 0;
        }
    }
    return time;
}

} // namespace

Vector2 CollisionEvent::Details::AverageContactPointPosition() const
{
    const std::vector<Vector2>& points = EstimatedContactPointPositions;
    // Needs at least one point, or it divides by zero.
    return std::accumulate(points.begin(), points.end(), Vector2()) / static_cast<float>(points.size());
}

CollisionEvent::Details CollisionEvent::CalculateDetails(const PhysicsWorld& world) const
{
    Details details{.EstimatedImpulse = EstimateImpulse(*this, world)};
    const float timeOfImpact = EstimateTimeOfImpact(*this, world);

    ContactPoint closest{.Distance = kMaxFloat};
    for (const ContactPoint& point : NarrowPhaseContacts.contacts()) {
        const Vector2 velocity = RelativeVelocity(*this, world, point, InputVelocityA, InputVelocityB);
        ContactPoint atImpact = point;
        if (const float approach = Dot(velocity, Normal); approach > 0) {
            // Carries A's point to the time of impact as seen from B, hence minus the velocity of
            // B against A.
            atImpact.Position = point.Position + Normal * point.Distance - velocity * timeOfImpact;
            atImpact.Distance -= approach * timeOfImpact;
        }
        if (atImpact.Distance <= CollisionWorld::kCollisionTolerance) {
            details.EstimatedContactPointPositions.push_back(atImpact.Position);
        } else if (atImpact.Distance < closest.Distance) {
            closest = {point.Position, atImpact.Distance};
        }
    }
    if (details.EstimatedContactPointPositions.empty()) {
        // With no point within tolerance, the nearest one stands in at its unmoved position, so
        // the list is never empty.
        details.EstimatedContactPointPositions.push_back(closest.Position);
    }
    return details;
}

} // namespace Rook::Fix2D
