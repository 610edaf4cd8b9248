#pragma once

#include "engine/entities/Entity.h"
#include "engine/entities/EntitySystem.h"

#include <vector>

namespace TansyGame::ECS {

/// Counts the monster skills' cool-downs down; a skill is ready once its first delay, cool-down and cast time have run.
class MonsterSkillSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

/// Fires the ready line volleys. Skills cast at their monster's death are never fired here.
class MonsterSkillShutLineSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;

private:
    /// The walk's snapshot, kept from frame to frame.
    std::vector<Engine::Entity> m_entities;
};

/// Fires the ready fans.
class MonsterSkillShutScatteringSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;

private:
    /// The walk's snapshot, kept from frame to frame.
    std::vector<Engine::Entity> m_entities;
};

/// Fires the ready area strikes.
class MonsterSkillRangeSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;

private:
    /// The walk's snapshot, kept from frame to frame.
    std::vector<Engine::Entity> m_entities;
};

/// Fires the next shot of each line volley every `delay`, and ends the emitter after its last.
class MonsterSkillDelayEmitSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;

private:
    /// The walk's snapshot, kept from frame to frame.
    std::vector<Engine::Entity> m_entities;
};

} // namespace TansyGame::ECS
