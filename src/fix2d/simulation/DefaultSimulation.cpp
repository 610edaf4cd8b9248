#include "fix2d/simulation/DefaultSimulation.h"

#include "fix2d/simulation/GrowTo.h"
#include "fix2d/simulation/Integrator.h"
#include "fix2d/simulation/JacobianBuilder.h"
#include "fix2d/simulation/NarrowPhase.h"

namespace Rook::Fix2D {

void DefaultSimulation::Step(PhysicsWorld& world, const PhysicsCallbacks& callbacks)
{
    using enum PhysicsCallbacks::Phase;
    m_collisionEvents.clear();
    m_triggerEvents.clear();
    if (world.DynamicBodyCount() == 0) {
        return;
    }
    callbacks.RunCallbacksForPhase(PreStepSimulation, world);

    CreateDispatchPairs(world);
    m_solver.ApplyGravityAndCopyInputVelocities(world);
    callbacks.RunCallbacksForPhase(PostCreateOverlapBodies, world);

    m_context.ForEachWorkItem(world.SliceCount(), [&](WorkItem& item) { NarrowPhase::CreateContacts(world, item); });
    callbacks.RunCallbacksForPhase(PostCreateContacts, world);

    m_context.ForEachWorkItem(world.SliceCount(), [&](WorkItem& item) { BuildJacobians(world, item); });
    callbacks.RunCallbacksForPhase(PostCreateConstraints, world);

    m_solver.SolveJacobians(world, m_context);
    CollectEvents(world);
    callbacks.RunCallbacksForPhase(PostSolve, world);

    Integrator::Integrate(world);
    if (world.StepSettings.SynchronizeCollisionWorld) {
        world.UpdateDynamicTree();
    }
    callbacks.RunCallbacksForPhase(PostIntegrate, world);
}

void DefaultSimulation::CreateDispatchPairs(const PhysicsWorld& world)
{
    const std::span<BodyPairList> overlaps = GrowTo(m_overlaps, world.SliceCount());
    world.CollisionWorld.Broadphase.FindOverlaps(overlaps);
    m_sequencer.CreateDispatchPairs(world, overlaps);
    m_context.Reset(m_sequencer);
}

void DefaultSimulation::CollectEvents(const PhysicsWorld& world)
{
    for (const WorkItem& item : m_context.WorkItems()) {
        for (size_t i = 0; item.hasEvents && i < item.jacobians.size(); ++i) {
            if (item.jacobians[i].RaisesEvent) {
                AddEvent(world, item.contacts[i], item.jacobians[i]);
            }
        }
    }
}

void DefaultSimulation::AddEvent(const PhysicsWorld& world, const Contact& contact, const Jacobian& jacobian)
{
    const auto [a, b] = jacobian.BodyPair;
    const BodyPairEvent pair{a, b, world.AllBodies()[a].Entity, world.AllBodies()[b].Entity, jacobian.Normal};
    if (jacobian.Type == JacobianType::Trigger) {
        m_triggerEvents.push_back({pair});
        return;
    }
    float impulse = 0;
    for (int32_t i = 0; i < jacobian.NumContacts; ++i) {
        impulse += jacobian.Points[i].Jac.Impulse;
    }
    m_collisionEvents.push_back({pair, impulse, world.StepSettings.TimeStep, m_solver.InputVelocity(a),
                                 m_solver.InputVelocity(b), contact.Manifold});
}

} // namespace Rook::Fix2D
