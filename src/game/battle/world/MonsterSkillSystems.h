#pragma once

#include "engine/entities/EntitySystem.h"
#include "game/battle/world/EntitySnapshot.h"

namespace TansyGame::ECS {

/// Counts the monster skills' cool-downs down; a skill is ready once its first delay, cool-down and cast time have run.
class MonsterSkillSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

/// Fires the ready line volleys. Skills cast at their monster's death are never fired here.
class MonsterSkillShutLineSystem final : public SnapshotSystem {
protected:
    void OnUpdate() override;
};

/// Fires the ready fans.
class MonsterSkillShutScatteringSystem final : public SnapshotSystem {
protected:
    void OnUpdate() override;
};

/// Fires the ready area strikes.
class MonsterSkillRangeSystem final : public SnapshotSystem {
protected:
    void OnUpdate() override;
};

/// Fires the next shot of each line volley every `delay`, and ends the emitter after its last.
class MonsterSkillDelayEmitSystem final : public SnapshotSystem {
protected:
    void OnUpdate() override;
};

} // namespace TansyGame::ECS
