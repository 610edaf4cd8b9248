/*
 * Splits the moving bodies into index ranges run as jobs; each index touches only its own motion
 * and velocity, so ranges share no written data.
 */
#include "fix2d/simulation/Integrator.h"

#include "engine/entities/Jobs.h"
#include "fix2d/world/PhysicsWorld.h"

namespace Rook::Fix2D {

void Integrator::Integrate(PhysicsWorld& world)
{
    Jobs::ForRanges(world.BodyMotionData().size(), world.WorkShares(),
                    [&](size_t first, size_t end) { Integrate(world, first, end); });
}

void Integrator::Integrate(PhysicsWorld& world, size_t first, size_t end)
{
    const float timeStep = world.StepSettings.TimeStep;
    for (size_t i = first; i < end; ++i) {
        MotionData& motion = world.BodyMotionData()[i];
        MotionVelocity& velocity = world.BodyMotionVelocity()[i];
        // Moves by the velocity before this step's damping.
        motion.WorldPosition += velocity.LinearVelocity * timeStep;
        motion.WorldAngle += velocity.AngularVelocity * timeStep;
        // The clamp keeps strong damping from reversing the motion: damping 80 with a 0.02 step
        // gives -0.6, so the factor becomes 0.
        velocity.LinearVelocity *= PhysicsMath::clamp(1 - motion.LinearDamping * timeStep, 0, 1);
        velocity.AngularVelocity *= PhysicsMath::clamp(1 - motion.AngularDamping * timeStep, 0, 1);
    }
}

} // namespace Rook::Fix2D
