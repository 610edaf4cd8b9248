#pragma once

#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Vector.h"
#include "engine/entities/EntitySystem.h"

namespace TansyGame::ECS {

/// Removes the normal monsters that drifted too far from the player, or that stay out of view too long while far. A
/// monster seen once is removed on its first far frame out of view; one never seen only when its time out of view has
/// run out. Removals go through the commands, as system kills.
class FixMonsterPositionSystem final : public Engine::EntitySystem {
public:
    /// One frame's check, with the player at `player` and the view through `worldToClip`.
    void CheckMonsters(Engine::Vector2 player, const Engine::Matrix4x4& worldToClip, float deltaTime);

    /// Beyond this the monster goes, in view or not.
    float killLimitRadius() const { return m_killLimitRadius; }
    /// Seconds out of view after which being far removes a monster that was never seen.
    float outVeiwMonsterLiftTime() const { return m_outVeiwMonsterLiftTime; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    float m_killLimitRadius = 0;
    float m_outVeiwMonsterLiftTime = 0;
};

/// Puts back the last position that was a number, and a rotation of 0 for one that is not. It runs while paused too,
/// so that nothing shows a broken position.
class CheckAndFixNaNPositionSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

/// Keeps each linked child at its parent's position plus its offset, whose x follows the parent's facing.
class LinkedGroupSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

} // namespace TansyGame::ECS
