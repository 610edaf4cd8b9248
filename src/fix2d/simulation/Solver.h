#pragma once

#include "fix2d/simulation/SharedStages.h"
#include "fix2d/simulation/StepContext.h"

#include <vector>

namespace Rook::Fix2D {

/// Changes the bodies' velocities, an impulse at a time, until their contacts hold.
class Solver {
public:
    /// Adds a step of gravity to every body, and notes the velocities that result.
    void ApplyGravityAndCopyInputVelocities(PhysicsWorld& world);

    /// The same in parts: room for the velocities first, then `ApplyGravityAndCopyInputVelocities(world, part, parts)`
    /// for each part of the moving bodies, in any order and on any thread.
    void MakeInputVelocities(const PhysicsWorld& world);
    void ApplyGravityAndCopyInputVelocities(PhysicsWorld& world, int32_t part, int32_t parts);

    /// Takes the room that the steps of a world of that many moving bodies take, with the world's settings.
    void MakeRoomFor(const PhysicsWorld& world, int32_t dynamicBodyCount);

    /// Runs all the iterations, and marks the Jacobians that raise an event. With `integrates`, each body then moves by
    /// its new velocity as its velocity is handed back, as `Integrator::Integrate` would move it afterwards.
    void SolveJacobians(PhysicsWorld& world, StepContext& context, bool integrates = false);

    /// A body's velocity after gravity and before any contact; zero for a static body.
    PhysicsVelocity InputVelocity(int32_t body) const
    {
        return body < std::ssize(m_inputVelocities) ? m_inputVelocities[body] : PhysicsVelocity();
    }

private:
    /// All that an impulse reads and writes of a body, together in half a cache line.
    struct alignas(32) Body {
        PhysicsVelocity velocity;
        float inverseMass = 0;
        float inverseInertia = 0;

        /// Below 1 for a body in several contacts, from the second iteration on.
        float inverseInertiaScale = 1;

        /// Its contacts with bodies that are not much lighter.
        int32_t numPairs = 0;
    };

    class Iteration;

    /// Over the bodies in [first, end).
    void StabilizeVelocities(const PhysicsWorld& world, bool isFirstIteration, size_t first, size_t end);

    std::vector<PhysicsVelocity> m_inputVelocities;
    std::vector<Body> m_bodies;

    /// Whether the iterations are shared out among several workers.
    bool m_isShared = false;
    SharedStages m_stages;
};

} // namespace Rook::Fix2D
