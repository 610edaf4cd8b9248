#pragma once

#include "game/battle/flow/BattleFlowNodes.h"
#include "game/units/skills/SkillDefines.h"

#include <memory>

namespace TansyGame {
class DelayClosureQueue;
}

namespace TansyGame::BattleFlow {

/// Brings an arena rival's stored team onto the field: its leader, as the battle's enemy hero, with its weapon,
/// properties, skills at their height, buffs and effects, then its support monster and map effects. Skills whose row
/// names a minor role come one after another, `m_delay` seconds apart; the node goes on once the last has come. Each
/// impulse spawns again.
class SpawnEnemyTeamNode final : public BattleNode {
    FLOW_NODE(SpawnEnemyTeamNode, BattleNode);

public:
    static constexpr int32_t MAX_SKILL_LV = 4;

    SpawnEnemyTeamNode();
    ~SpawnEnemyTeamNode() override;

    void DeactForEnd() override;

    float delay() const { return m_delay; }
    DelayClosureQueue& delayQueue();

    static bool CheckIsDelay(int32_t group, int32_t level, SkillUseType type);
    /// On the rival: a group it holds takes the level, any other is added. Nothing once the rival has gone.
    static void AddSkill(int32_t group, SkillUseType type, int32_t level);
    void AddSkillWithDelay(int32_t group, SkillUseType type, int32_t level);

    float m_delay = 0.3F;

protected:
    void OnIn() override;
    void OnUpdate(float dt) override;
    bool Ready() const override { return m_allDone; }

private:
    void Start();
    void SpawnSupport(float rivalAttack);

    bool m_ready = false;
    bool m_allDone = false;
    std::unique_ptr<DelayClosureQueue> m_delayQueue;
};

} // namespace TansyGame::BattleFlow
