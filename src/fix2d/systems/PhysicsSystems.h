#pragma once

#include "fix2d/simulation/ISimulation.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "fix2d/systems/PhysicsWorldSystem.h"

#include <memory>

namespace Rook::Fix2D {

/// One physics step: build the world, step it, write the results back. List it in the world's `fixedStep()` group. It
/// brings its own systems, and teaches the world to convert authored bodies. Disabling it pauses physics.
class PhysicsSystemGroup final : public SystemGroup {
public:
    /// All zero before the first step.
    const WorldTime& LastFixedUpdateTimeData() const { return m_lastFixedUpdate; }

    /// Makes room ahead, in the world and in what its builds and steps fill, for that many moving bodies and as many
    /// static ones as their tables have room for, and `staticBodiesToCome` more static ones yet to come (the items
    /// that a battle may leave on the ground): a crowd that comes a few at a time then takes nothing from the heap as
    /// it grows to that size. The steps are as they would have been. Where those steps or the static tree's builds
    /// share their work out, the workers are started. The pairs have room for eight a body, and `morePairs` more for a
    /// crowd that is known to come packed tighter, such as one that comes all at once onto a ring.
    void MakeRoomFor(int32_t dynamicBodyCount, size_t morePairs = 0, int32_t staticBodiesToCome = 0);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    WorldTime m_lastFixedUpdate;
};

/// Lets go of destroyed entities that a `PhysicsColliderBlobOwner` still keeps.
class PhysicsColliderBlobDisposalSystem final : public EntitySystem {
protected:
    void OnUpdate() override;
};

/// Steps the world with a simulation of the type that its settings ask for.
class StepPhysicsWorldSystem final : public EntitySystem {
public:
    StepPhysicsWorldSystem();

    /// Has the latest step's events. It is replaced when the type changes, so do not keep it.
    ISimulation& Simulation() const { return *m_simulation; }

protected:
    void OnUpdate() override;

private:
    std::unique_ptr<ISimulation> m_simulation;
};

/// Writes each moving body's position, angle and velocity back to its entity.
class ExportPhysicsWorldSystem final : public EntitySystem {
protected:
    void OnUpdate() override;
};

/// Drops the step's callbacks.
class EndFramePhysicsSystem final : public EntitySystem {
protected:
    void OnUpdate() override;
};

/// Sets every `Position2D::InterpolatedValue` for the frame, between the last two steps. List it in the world's
/// `simulation()` group.
class PhysicsSystemInterpolateTimeUpdate final : public EntitySystem {
public:
    /// Without it, positions are shown as simulated.
    bool PhysicsGraphicalSmoothing = true;

protected:
    void OnUpdate() override;
};

} // namespace Rook::Fix2D
