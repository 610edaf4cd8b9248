#include "fix2d/simulation/DefaultSimulation.h"

#include "fix2d/simulation/GrowTo.h"
#include "fix2d/simulation/Integrator.h"
#include "fix2d/simulation/JacobianBuilder.h"
#include "fix2d/simulation/NarrowPhase.h"

#include <bit>

namespace Rook::Fix2D {
namespace {

/// The most events that a crowd raises in a step, for each of its moving bodies: a trigger for one in two, a collision
/// for one in eight. A denser crowd's events still grow their lists as they come.
constexpr size_t kBodiesPerTriggerEvent = 2;
constexpr size_t kBodiesPerCollisionEvent = 8;

} // namespace

void DefaultSimulation::MakeRoomFor(const PhysicsWorld& world, int32_t dynamicBodyCount, int32_t bodyCount,
                                    size_t morePairs)
{
    const int32_t lists = world.SlicesFor(dynamicBodyCount);
    const size_t room = RoomForPairs(dynamicBodyCount, morePairs);
    for (BodyPairList& list : GrowTo(m_overlaps, static_cast<size_t>(lists))) {
        list.pairs.reserve(room);
    }
    m_sequencer.MakeRoomFor(dynamicBodyCount, bodyCount, lists, morePairs);
    m_context.MakeRoomFor(room);
    m_solver.MakeRoomFor(world, dynamicBodyCount);
    const size_t moving = std::bit_ceil(static_cast<size_t>(std::max(dynamicBodyCount, 1)));
    m_triggerEvents.reserve(moving / kBodiesPerTriggerEvent);
    m_collisionEvents.reserve(moving / kBodiesPerCollisionEvent);
}

void DefaultSimulation::Step(PhysicsWorld& world, const PhysicsCallbacks& callbacks)
{
    using enum PhysicsCallbacks::Phase;
    m_collisionEvents.clear();
    m_triggerEvents.clear();
    if (world.DynamicBodyCount() == 0) {
        return;
    }
    callbacks.RunCallbacksForPhase(PreStepSimulation, world);

    const auto makeContacts = [&](WorkItem& item) {
        NarrowPhase::CreateContacts(world, item);
        BuildJacobians(world, item);
    };
    // Each work item's Jacobians follow its contacts at once, while the contacts and their bodies are still in the
    // worker's cache; on several workers, its contacts begin as soon as its pairs are dealt. Unless a callback is to
    // see the world before its contacts, or the contacts before their Jacobians: then each stage waits for the last.
    if (world.SliceCount() > 1 && !callbacks.HasCallbacksForPhase(PostCreateOverlapBodies) &&
        !callbacks.HasCallbacksForPhase(PostCreateContacts)) {
        // Neither the pair search nor the dealing reads a velocity, and the contacts need gravity's: each of the
        // search's workers adds it to its part of the bodies first, which saves the workers a job of their own.
        m_solver.MakeInputVelocities(world);
        const int32_t lists = world.SliceCount();
        const auto addGravity = [&](int32_t list) { m_solver.ApplyGravityAndCopyInputVelocities(world, list, lists); };
        FindAndSortPairs(world, std::cref(addGravity));
        m_context.DealAndRun(m_sequencer, world.SliceCount(), RoomForPairs(world.DynamicBodyCount()), makeContacts);
    } else {
        FindAndSortPairs(world);
        m_sequencer.DealPairs({});
        m_context.Reset(m_sequencer, RoomForPairs(world.DynamicBodyCount()));
        m_solver.ApplyGravityAndCopyInputVelocities(world);
        callbacks.RunCallbacksForPhase(PostCreateOverlapBodies, world);
        if (callbacks.HasCallbacksForPhase(PostCreateContacts)) {
            m_context.ForEachWorkItem(world.WorkShares(),
                                      [&](WorkItem& item) { NarrowPhase::CreateContacts(world, item); });
            callbacks.RunCallbacksForPhase(PostCreateContacts, world);
            m_context.ForEachWorkItem(world.WorkShares(), [&](WorkItem& item) { BuildJacobians(world, item); });
        } else {
            m_context.ForEachWorkItem(world.WorkShares(), makeContacts);
        }
    }
    callbacks.RunCallbacksForPhase(PostCreateConstraints, world);

    // Nothing but a callback reads where the bodies are between the solver and the integration, and the events read
    // only what the solver leaves: so without one, each body moves as its velocity is handed back, in the same pass.
    const bool integratesInSolver = !callbacks.HasCallbacksForPhase(PostSolve);
    m_solver.SolveJacobians(world, m_context, integratesInSolver);
    CollectEvents(world);
    callbacks.RunCallbacksForPhase(PostSolve, world);

    if (!integratesInSolver) {
        Integrator::Integrate(world);
    }
    if (world.StepSettings.SynchronizeCollisionWorld) {
        world.UpdateDynamicTree();
    }
    callbacks.RunCallbacksForPhase(PostIntegrate, world);
}

void DefaultSimulation::FindAndSortPairs(const PhysicsWorld& world, const std::function<void(int32_t)>& beside)
{
    const std::span<BodyPairList> overlaps = GrowTo(m_overlaps, world.SliceCount());
    const size_t room = RoomForPairs(world.DynamicBodyCount());
    for (BodyPairList& list : overlaps) {
        list.pairs.reserve(room);
    }
    world.CollisionWorld.Broadphase.FindOverlaps(overlaps, beside);
    m_sequencer.SortPairs(world, overlaps);
}

void DefaultSimulation::CollectEvents(const PhysicsWorld& world)
{
    for (const WorkItem& item : m_context.WorkItems()) {
        if (!item.hasEvents) {
            continue;
        }
        // The contacts are stored in another order than their pairs, and it is the pairs' order that events keep.
        uint64_t pairsWithEvents = 0;
        std::array<size_t, WorkItem::kMaxPairs> contactOfPair;
        for (size_t i = 0; i < item.contacts.size(); ++i) {
            pairsWithEvents |= uint64_t{item.jacobians[i].RaisesEvent} << item.contacts[i].PairIndex;
            contactOfPair[item.contacts[i].PairIndex] = i;
        }
        ForEachBit(pairsWithEvents, [&](int32_t pair) {
            const size_t contact = contactOfPair[pair];
            AddEvent(world, item.contacts[contact], item.jacobians[contact], item.modifiers[contact]);
        });
    }
}

void DefaultSimulation::AddEvent(const PhysicsWorld& world, const Contact& contact, const Jacobian& jacobian,
                                 const JacobianModifiers& modifiers)
{
    const auto [a, b] = jacobian.BodyPair;
    const BodyPairEvent pair{a, b, world.AllBodies()[a].Entity, world.AllBodies()[b].Entity, jacobian.Normal};
    if (jacobian.Type == JacobianType::Trigger) {
        m_triggerEvents.push_back({pair});
        return;
    }
    float impulse = jacobian.FirstPoint.Jac.Impulse;
    if (jacobian.NumContacts > 1) {
        impulse += modifiers.SecondPoint.Jac.Impulse;
    }
    m_collisionEvents.push_back({pair, impulse, world.StepSettings.TimeStep, m_solver.InputVelocity(a),
                                 m_solver.InputVelocity(b), contact.Manifold});
}

} // namespace Rook::Fix2D
