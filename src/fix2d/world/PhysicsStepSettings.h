#pragma once

#include "engine/core/types/Enum.h"
#include "fix2d/math/PhysicsMath.h"

namespace Rook::Fix2D {

enum class SimulationType { None, Default };
ENGINE_ENUM(SimulationType, None, Default);

/// Calms resting bodies: those in many contacts turn less, and their small sideways velocities are clipped.
struct StabilizationHeuristicSettings {
    bool EnableSolverStabilization = true;

    /// Friction works on a body's velocity from before the solver, when that one has less energy.
    bool EnableFrictionVelocities = true;
    float VelocityClippingFactor = 1;
    float InertiaScalingFactor = 1;
};

/// The settings of a `PhysicsWorld`. As a singleton component, it overrides them before every step.
struct PhysicsStepSettings {
    StabilizationHeuristicSettings SolverStabilizationHeuristicSettings;
    int32_t NumSolverIterations = 2;
    Vector2 Gravity{0, -9.81f};
    float TimeStep = 1.0f / 60;

    /// The most workers that a step may use. It never changes the result.
    int32_t NumberOfThreadsHint = 8;
    Fix2D::SimulationType SimulationType = Fix2D::SimulationType::Default;

    /// Moves the bodies and their tree after the step too, so that queries see where they ended up.
    bool SynchronizeCollisionWorld = false;

    static constexpr PhysicsStepSettings Default() { return {}; }

    /// Mends values that make no sense.
    void Validate()
    {
        if (!PhysicsMath::IsFinite(Gravity)) {
            Gravity = Default().Gravity;
        }
        if (NumberOfThreadsHint < 0) {
            NumberOfThreadsHint = Default().NumberOfThreadsHint;
        }
        if (TimeStep < 0) {
            TimeStep = 0;
        }
    }
};

} // namespace Rook::Fix2D
