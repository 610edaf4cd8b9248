#pragma once

#include "game/battle/flow/SkillGrantNode.h"

namespace TansyGame::BattleFlow {

/// Brings an arena rival's stored team onto the field: its leader, as the battle's enemy hero, with its weapon,
/// properties, skills at their height, buffs and effects, then its support monster and map effects. Skills whose row
/// names a minor role come one after another, `m_delay` seconds apart; the node goes on once the last has come. Each
/// impulse spawns again.
class SpawnEnemyTeamNode final : public SkillGrantNode {
    FLOW_NODE(SpawnEnemyTeamNode, SkillGrantNode);

public:
    SpawnEnemyTeamNode() : SkillGrantNode(Receiver::Rival) {}

protected:
    void Start() override;

private:
    void SpawnSupport(float rivalAttack);
};

} // namespace TansyGame::BattleFlow
