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
#include "game/battle/session/DelayClosure.h"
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

SpawnEnemyTeamNode::SpawnEnemyTeamNode() = default;
SpawnEnemyTeamNode::~SpawnEnemyTeamNode() = default;

DelayClosureQueue& SpawnEnemyTeamNode::delayQueue()
{
    if (!m_delayQueue) {
        m_delayQueue = std::make_unique<DelayClosureQueue>();
    }
    return *m_delayQueue;
}

void SpawnEnemyTeamNode::DeactForEnd()
{
    NodeBase::DeactForEnd();
    m_ready = false;
    m_allDone = false;
    if (m_delayQueue) {
        m_delayQueue->Clear();
    }
    m_delayQueue = nullptr;
}

void SpawnEnemyTeamNode::OnIn()
{
    Start();
    m_ready = true;
}

void SpawnEnemyTeamNode::OnUpdate(float dt)
{
    if (!m_ready || m_allDone) {
        return;
    }
    DelayClosureQueue& queue = delayQueue();
    queue.Tick(dt);
    m_allDone = queue.isEmpty() && queue.count() == 0;
}

bool SpawnEnemyTeamNode::CheckIsDelay(int32_t group, int32_t level, SkillUseType type)
{
    return AddSkillsToMainPlayerNode::CheckIsDelay(group, level, type);
}

void SpawnEnemyTeamNode::AddSkillWithDelay(int32_t group, SkillUseType type, int32_t level)
{
    if (m_delay > 0) {
        delayQueue().Enqueue(DelayClosure::Create(m_delay, &SpawnEnemyTeamNode::AddSkill, group, type, level));
    } else {
        AddSkill(group, type, level);
    }
}

void SpawnEnemyTeamNode::AddSkill(int32_t group, SkillUseType type, int32_t level)
{
    PlayerUnit* rival = BattleScene::sharedInstance()->playerEnemy();
    if (!rival) {
        return;
    }
    if (const Shared<ISkill> held = rival->TryGetExistSkill(group)) {
        held->SetLevel(level);
    } else {
        rival->AddSkill(group, type, level, true);
    }
}

void SpawnEnemyTeamNode::Start()
{
    const Shared<ArenaPlayerData>& record = NetArena::sharedInstance().curPlayer();
    if (!record) {
        return;
    }
    // In the arena service's own record, so that a second spawn of the same rival multiplies again.
    const int32_t hpFix = DBConfig::Global::ArenaBattleHpFix();
    if (record->baseProp.ContainsKey(kMaxHp) && hpFix >= 1) {
        record->baseProp.Set(kMaxHp, record->baseProp.GetValueOrDefault(kMaxHp) * static_cast<float>(hpFix));
    }
    const Ref<BattleScene> scene = BattleScene::sharedInstance();
    scene->CreateMaster(record->masterRoleId, record->weaponId, 0, true);
    PlayerUnit* rival = scene->playerEnemy();
    if (!rival) {
        return;
    }
    for (const Shared<ISkill>& skill : rival->GetSkillList(-1)) {
        const int32_t group = skill->group();
        const int32_t mixed = DBConfig::SkillMix::GetMixSkillGroupBySkillGroup(group);
        if (mixed >= 1) {
            rival->DelSkill(group, true);
            rival->AddSkill(mixed, SkillUseType::Active, 1, true);
        } else {
            skill->SetLevel(MAX_SKILL_LV);
        }
    }
    rival->SetShowHpUI(true);
    rival->ReserAllProp(record->baseProp);
    BattleEvents::NotifyEnemyMasterSpawn();
    if (const Ref<BattleUIOpt> display = BattleUIOpt::sharedInstance()) {
        display->NotifyEntityHpChanged(rival->entity());
        display->NotifyShowMonsterArrow(rival->positionEntity(), 0, rival->cfgId());
    }
    for (const auto& [group, level] : record->activeSkills) {
        const int32_t granted = GrantedGroup(group);
        if (CheckIsDelay(granted, level, SkillUseType::Active)) {
            AddSkillWithDelay(granted, SkillUseType::Active, level);
        } else {
            AddSkill(granted, SkillUseType::Active, level);
        }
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
    SpawnSupport(rival->GetProp(UnitPropTypeIndex::ATK));
}

void SpawnEnemyTeamNode::SpawnSupport(float rivalAttack)
{
    const Shared<Msg::ArenaRivalInfo>& rivalInfo = NetArena::sharedInstance().fightArenaRivalInfo();
    if (!rivalInfo || !rivalInfo->m_defendInfo) {
        return;
    }
    const Row<DBConfig::ArenaSupport> support = DBConfig::ArenaSupport::Get(rivalInfo->m_defendInfo->m_support);
    if (!support) {
        return;
    }
    if (const Row<DBConfig::Monster> monster = DBConfig::Monster::Get(support->MonsterId)) {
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
