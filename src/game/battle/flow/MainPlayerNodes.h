#pragma once

#include "game/battle/flow/BattleFlowNodes.h"
#include "game/units/skills/SkillDefines.h"

#include <memory>

namespace TansyGame {
class DelayClosureQueue;
}

namespace TansyGame::BattleFlow {

/// Gives the hero the skills it brings into this battle: the leader's, those of a resumed battle, the partners' in a
/// boss rush or the arena, a trial stage's kit, and the player's own. The first source that names a group fixes its
/// level. Skills whose row names a minor role come one after another, `m_delay` seconds apart, and the node goes on
/// once the last has come. Acts only once the hero exists.
class AddSkillsToMainPlayerNode final : public BattleNode {
    FLOW_NODE(AddSkillsToMainPlayerNode, BattleNode);

public:
    static constexpr int32_t MAX_SKILL_LV = 4;

    AddSkillsToMainPlayerNode();
    ~AddSkillsToMainPlayerNode() override;

    void DeactForEnd() override;

    float delay() const { return m_delay; }
    DelayClosureQueue& delayQueue();

    /// Whether a grant of the group waits its turn: the level's row names a minor role.
    static bool CheckIsDelay(int32_t group, int32_t level, SkillUseType type);
    /// On the hero: a group it holds takes the level, any other is added.
    static void AddSkill(int32_t group, SkillUseType type, int32_t level);
    void AddSkillWithDelay(int32_t group, SkillUseType type, int32_t level);

    float m_delay = 0.3F;

protected:
    void OnIn() override;
    void OnUpdate(float dt) override;
    bool Ready() const override;

private:
    void Start();
    /// In the arena every skill is at its height: a mixed form where it has one, else the top level.
    void AllSkillLv2Max();

    bool m_ready = false;
    /// Every grant has been made.
    bool m_allDone = false;
    std::unique_ptr<DelayClosureQueue> m_delayQueue;
};

/// Gives the hero its standing buffs and effects, and in a war game the war-game effects the player holds. An effect
/// named by several sources is applied once, with the counts added.
class AddBuffAndEffectToMainPlayerNode final : public BattleNode {
    FLOW_NODE(AddBuffAndEffectToMainPlayerNode, BattleNode);

public:
    void DeactForEnd() override;

protected:
    void OnIn() override;
    bool Ready() const override { return m_ready; }

private:
    void SetBuffAndEffect();

    bool m_ready = false;
};

/// In war games and boss rushes turns the hero's skills into their mixed forms or raises them to the top; in a war
/// game then offers "WarGameWeaponNum" rounds of as many random skills, each when the previous choice has closed.
class WarGameRandomSkillNode final : public BattleNode {
    FLOW_NODE(WarGameRandomSkillNode, BattleNode);

public:
    static constexpr int32_t MAX_SKILL_LV = 4;

    void DeactForEnd() override;

    bool OnNodeUpdate(float dt, FlowContext& ctx) override;

    bool IsDone() const { return m_IsDone; }
    int32_t randomCount() const { return m_RandomCount; }
    static bool CheckBattleType();

protected:
    void OnIn() override;
    bool Ready() const override { return m_nodeReady && m_IsDone; }

private:
    static void AllSkillLv2Max();
    void RandomSkill();

    bool m_nodeReady = false;
    int32_t m_RandomCount = 0;
    int32_t m_MaxRandomCount = 0;
    bool m_IsDone = false;
};

} // namespace TansyGame::BattleFlow
