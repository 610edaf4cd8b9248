#pragma once

#include "engine/core/math/Vector.h"
#include "engine/entities/EntitySystem.h"

namespace TansyGame::ECS {

/// Turns each moving entity's facing, speed and added velocity into the velocity that the next physics step
/// integrates. A stopped entity stands still whatever is added.
class MoveSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

/// Ends the timed movement stops whose time has run.
class StopMoveComponentSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

/// Aims the chasing monsters at the player on every sixth update, and slows them inside the band of distances that
/// "SpeedDroopRange" gives.
class MoveToPlayerSystem final : public Engine::EntitySystem {
public:
    /// One update, with the player at `player`.
    void Chase(Engine::Vector2 player);

    float radiusMin() const { return m_radiusMin; }
    float radiusMax() const { return m_radiusMax; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    float m_radiusMin = 0;
    float m_radiusMax = 0;
};

/// Adds a missile's acceleration, along its heading and across its path, to its added velocity while its budgets of
/// time and speed last.
class FixVelocitySystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

/// Points attracted entities at their attractor, scaled by the pull.
class AttractedSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

} // namespace TansyGame::ECS
