/*
 * Builds the rival's side of an arena battle from two records of the arena service: the stored
 * player for the hero, and the rival info for its support. `Start` creates the hero, sets its
 * properties, tells the display, then adds skills, buffs and effects, and lastly calls
 * `SpawnSupport` with the hero's attack. Skills that must wait go through the queue of
 * `SkillGrantNode`, so they arrive after `Start` has returned. Missing data ends the work at that
 * point and keeps what was done before.
 */
#include "game/battle/flow/SpawnEnemyTeamNode.h"

#include "engine/core/types/Register.h"
#include "game/battle/combat/BuffUtility.h"
#include "game/battle/combat/EffectUtility.h"
#include "game/battle/combat/MapEffectUtility.h"
#include "game/battle/flow/FlowNodeKinds.h"
#include "game/battle/flow/MainPlayerNodes.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/features/social/NetArena.h"
#include "game/messages/ArenaMessages.h"
#include "game/tables/ArenaSupport.h"
#include "game/tables/Global.h"
#include "game/tables/Monster.h"
#include "game/tables/combat/SkillMix.h"
#include "game/units/PlayerUnit.h"
#include "game/units/UnitPropType.h"

namespace TansyGame::BattleFlow {

using Engine::Entity;
using Engine::Ref;
using Engine::Shared;
using Engine::Vector2;

FLOW_NODE_KIND(SpawnEnemyTeamNode);

ENGINE_REGISTER(SpawnEnemyTeamNode)
{
    type.Field("m_delay", &SpawnEnemyTeamNode::m_delay);
}

namespace {

constexpr int32_t kMaxHp = static_cast<int32_t>(UnitPropTypeCfgId::MAX_HP);
constexpr float kSupportHp = 9999999;
constexpr float kShareScale = 10000;

/// The mixed form of a group, or the group itself when it has none.
int32_t GrantedGroup(int32_t group)
{
    const int32_t mixed = DBConfig::SkillMix::GetMixSkillGroupBySkillGroup(group);
    return mixed >= 1 ? mixed : group;
}

} // namespace

void SpawnEnemyTeamNode::Start()
{
    const Shared<ArenaPlayerData>& record = NetArena::sharedInstance().curPlayer();
    if (!record) {
        return;
    }
    // In the arena service's own record, so that a second spawn of the same rival multiplies again.
    const int32_t hpFix = DBConfig::Global::ArenaBattleHpFix();
    // Must come before `ReserAllProp`, which is given this record. With a factor of 5, a stored
    // 1000 becomes 5000; a factor below 1 leaves the value alone.
    if (record->baseProp.ContainsKey(kMaxHp) && hpFix >= 1) {
        record->baseProp.Set(kMaxHp, record->baseProp.GetValueOrDefault(kMaxHp) * static_cast<float>(hpFix));
    }
    const Ref<BattleScene> scene = BattleScene::Current();
    if (!scene) {
        return;
    }
    scene->CreateMaster(record->masterRoleId, record->weaponId, 0, true);
    PlayerUnit* rival = scene->playerEnemy();
    // Without a rival hero the support isn't spawned either, as its attack is taken from the hero.
    if (!rival) {
        return;
    }
    // Reaches only the skills the new hero already holds. Those of the record are granted further
    // down, at their recorded levels.
    AllSkillLv2Max(*rival);
    rival->SetShowHpUI(true);
    rival->ReserAllProp(record->baseProp);
    BattleEvents::NotifyEnemyMasterSpawn();
    // The display is told after the properties are set, so that it doesn't announce the hero with
    // its earlier health. Without a display the spawn goes on.
    if (const Ref<BattleUIOpt> display = BattleUIOpt::sharedInstance()) {
        display->NotifyEntityHpChanged(rival->entity());
        display->NotifyShowMonsterArrow(rival->positionEntity(), 0, rival->cfgId());
    }
    for (const auto& [group, level] : record->activeSkills) {
        // The mixed group is what decides about waiting, and it takes the recorded level. If group
        // 12 mixes into 40 and is stored at level 3, the rival gets 40 at level 3.
        GrantSkill(GrantedGroup(group), SkillUseType::Active, level);
    }
    for (const int32_t group : record->passiveSkills) {
        if (CheckIsDelay(group, 1, SkillUseType::Passive)) {
            rival->AddSkill(group, SkillUseType::Passive, 1, true);
        }
    }
    const Entity self = rival->entity();
    for (const int32_t buff : record->buffs) {
        BuffUtility::AddBuff(self, self, buff, Entity::Null);
    }
    for (const int32_t effect : record->effects) {
        EffectUtility::DoEffect(self, self, effect, Entity::Null, false, 1);
    }
    // The attack is read after the buffs and effects, so a change they have made by now reaches
    // the support. Skills still in the queue come too late to count.
    SpawnSupport(rival->GetProp(UnitPropTypeIndex::ATK));
}

void SpawnEnemyTeamNode::SpawnSupport(float rivalAttack)
{
    const Shared<Msg::ArenaRivalInfo>& rivalInfo = NetArena::sharedInstance().fightArenaRivalInfo();
    // The support comes from the rival info and not from the record used in `Start`, so either can
    // be missing without the other.
    if (!rivalInfo || !rivalInfo->m_defendInfo) {
        return;
    }
    const Row<DBConfig::ArenaSupport> support = DBConfig::ArenaSupport::Get(rivalInfo->m_defendInfo->m_support);
    if (!support) {
        return;
    }
    // A missing monster row skips only the monster; the map effects below still apply.
    if (const Row<DBConfig::Monster> monster = DBConfig::Monster::Get(support->MonsterId)) {
        // The support's attack is a share of the rival's in ten-thousandths: 2000 with a share of
        // 2500 gives 2000 * 2500 / 10000 = 500.
        const float attack = rivalAttack * static_cast<float>(support->Atk) / kShareScale;
        MonsterProps noBonus;
        const MonsterEntityInfo info = MonsterFactory::CreateMonsterInfo(
            *monster, Vector2(0, 0), Vector2(1, 0), attack, kSupportHp, UnitCampType::enemy, &noBonus, 0, false, false);
        MapTimeLineController::SpawnMonster(std::span(&info, 1), *monster, nullptr);
    }
    for (const int32_t effect : support->MapsEffect) {
        if (effect >= 1) {
            MapEffectUtility::AddMapEffect(effect);
        }
    }
}

} // namespace TansyGame::BattleFlow
