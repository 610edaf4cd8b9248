#pragma once

#include <array>
#include <functional>
#include <vector>

namespace Rook::Fix2D {

class PhysicsWorld;

/// Code to run at given points of one step.
class PhysicsCallbacks {
public:
    /// In their order. Those from `PreStepSimulation` to `PostIntegrate` are skipped when no body moves.
    enum class Phase {
        PreBuild,
        PreStepSimulation,
        PostCreateOverlapBodies,
        PostCreateContacts,
        PostCreateConstraints,
        PostSolve,
        PostIntegrate,
        PostExport,
    };

    /// May change the world's values, but not its counts.
    using Callback = std::function<void(PhysicsWorld&)>;

    void Enqueue(Phase phase, Callback callback);

    /// Runs those that are there when it starts, in the order they came. One that throws is logged.
    void RunCallbacksForPhase(Phase phase, PhysicsWorld& world) const;

    bool HasCallbacksForPhase(Phase phase) const { return !m_callbacks.at(static_cast<size_t>(phase)).empty(); }

    void Clear();

private:
    std::array<std::vector<Callback>, static_cast<size_t>(Phase::PostExport) + 1> m_callbacks;
};

} // namespace Rook::Fix2D
