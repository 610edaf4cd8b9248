#pragma once

#include "fix2d/simulation/ISimulation.h"
#include "fix2d/simulation/Solver.h"

#include <functional>

namespace Rook::Fix2D {

/// Finds pairs, orders them, makes contacts, solves and integrates. Its buffers only grow, so a step of a world that
/// has settled in size allocates nothing. The result is the same, bit for bit, for any number of workers.
class DefaultSimulation final : public ISimulation {
public:
    SimulationType Type() const override { return SimulationType::Default; }
    void Step(PhysicsWorld& world, const PhysicsCallbacks& callbacks) override;
    void MakeRoomFor(const PhysicsWorld& world, int32_t dynamicBodyCount, int32_t bodyCount, size_t morePairs) override;
    std::span<const CollisionEvent> CollisionEvents() const override { return m_collisionEvents; }
    std::span<const TriggerEvent> TriggerEvents() const override { return m_triggerEvents; }

    /// The step's contacts and Jacobians, which a callback may change between the stages.
    std::span<WorkItem> WorkItems() { return m_context.WorkItems(); }

private:
    /// With `beside`, for each of the pair search's workers, as `Broadphase::FindOverlaps` has it.
    void FindAndSortPairs(const PhysicsWorld& world, const std::function<void(int32_t)>& beside = {});
    void CollectEvents(const PhysicsWorld& world);
    void AddEvent(const PhysicsWorld& world, const Contact& contact, const Jacobian& jacobian,
                  const JacobianModifiers& modifiers);

    std::vector<BodyPairList> m_overlaps;
    DispatchPairSequencer m_sequencer;
    StepContext m_context;
    Solver m_solver;
    std::vector<CollisionEvent> m_collisionEvents;
    std::vector<TriggerEvent> m_triggerEvents;
};

} // namespace Rook::Fix2D
