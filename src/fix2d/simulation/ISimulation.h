#pragma once

#include "fix2d/simulation/PhysicsEvents.h"
#include "fix2d/world/PhysicsCallbacks.h"
#include "fix2d/world/PhysicsStepSettings.h"

#include <span>

namespace Rook::Fix2D {

/// Takes a `PhysicsWorld` through its steps.
class ISimulation {
public:
    virtual ~ISimulation() = default;

    virtual SimulationType Type() const = 0;

    /// The world's broadphase must have been built.
    virtual void Step(PhysicsWorld& world, const PhysicsCallbacks& callbacks) = 0;

    /// Takes ahead the room that the steps of the world take once it has that many moving bodies and that many
    /// bodies in all, with its settings as they are, so that a crowd that grows to it takes nothing more as it comes.
    /// Its pairs take room for eight a body, and `morePairs` more for a crowd that comes packed tighter.
    virtual void MakeRoomFor(const PhysicsWorld& world, int32_t dynamicBodyCount, int32_t bodyCount,
                             size_t morePairs) = 0;

    /// The events of the latest step, in the order of solving. They stay until the next step, however late it comes.
    virtual std::span<const CollisionEvent> CollisionEvents() const = 0;
    virtual std::span<const TriggerEvent> TriggerEvents() const = 0;
};

/// Leaves everything as it is.
class NoSimulation final : public ISimulation {
public:
    SimulationType Type() const override { return SimulationType::None; }
    void Step(PhysicsWorld&, const PhysicsCallbacks&) override {}
    void MakeRoomFor(const PhysicsWorld&, int32_t, int32_t, size_t) override {}
    std::span<const CollisionEvent> CollisionEvents() const override { return {}; }
    std::span<const TriggerEvent> TriggerEvents() const override { return {}; }
};

} // namespace Rook::Fix2D
