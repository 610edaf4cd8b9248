#pragma once

#include "game/battle/flow/SkillGrantNode.h"

namespace TansyGame::BattleFlow {

/// Gives the hero the skills it brings into this battle: the leader's, those of a resumed battle, the partners' in a
/// boss rush or the arena, a trial stage's kit, and the player's own. The first source that names a group fixes its
/// level; in the arena every skill then stands at its height. Acts only once the hero exists.
class AddSkillsToMainPlayerNode final : public SkillGrantNode {
    FLOW_NODE(AddSkillsToMainPlayerNode, SkillGrantNode);

public:
    AddSkillsToMainPlayerNode() : SkillGrantNode(Receiver::Player) {}

protected:
    void Start() override;
    void OnAllGranted() override;
};

/// Gives the hero its standing buffs and effects, and in a war game the war-game effects the player holds. An effect
/// named by several sources is applied once, with the counts added.
class AddBuffAndEffectToMainPlayerNode final : public BattleEachNode {
    FLOW_NODE(AddBuffAndEffectToMainPlayerNode, BattleEachNode);

protected:
    void Act() override { SetBuffAndEffect(); }

private:
    void SetBuffAndEffect();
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
