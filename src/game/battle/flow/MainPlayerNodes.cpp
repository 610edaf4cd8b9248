/*
 * Equips the hero at the start of a battle through three flow nodes. The first collects skill
 * groups from several sources into two maps, one of active and one of passive skills, and hands
 * the result to the grant machinery of `SkillGrantNode`, which may spread the grants over later
 * updates. The second applies buffs as it meets them but sums effects first, so that each effect
 * is applied once with its total. The third is a small state machine driven by its update: `OnIn`
 * prepares it, `RandomSkill` opens one choice window at a time, and `m_IsDone` releases "Out" on a
 * following update.
 */
#include "game/battle/flow/MainPlayerNodes.h"

#include "engine/core/types/Register.h"
#include "game/battle/combat/BuffUtility.h"
#include "game/battle/combat/EffectUtility.h"
#include "game/battle/flow/FlowNodeKinds.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetArena.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/NetBossRush.h"
#include "game/features/stages/NetWarGame.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/tables/Equip.h"
#include "game/tables/Global.h"
#include "game/tables/TrialMaps.h"
#include "game/tables/WarGameEffect.h"
#include "game/tables/combat/SkillMix.h"
#include "game/tools/CommonUtils.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillHelper.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

namespace TansyGame::BattleFlow {

using Engine::Ref;
using Engine::Shared;
using OrvenKit::Dictionary;
using Type = BattleArgs::Type;

FLOW_NODE_KIND(AddSkillsToMainPlayerNode);
FLOW_NODE_KIND(AddBuffAndEffectToMainPlayerNode);
FLOW_NODE_KIND(WarGameRandomSkillNode);

ENGINE_REGISTER(AddSkillsToMainPlayerNode)
{
    // The spacing between waiting grants, declared in `SkillGrantNode` with 0.3 seconds as its
    // default and registered here for this node.
    type.Field("m_delay", &AddSkillsToMainPlayerNode::m_delay);
}

namespace {

constexpr int32_t kSkillMapCapacity = 20;
constexpr int32_t kEffectMapCapacity = 50;

/// Group to level; the first source that names a group fixes its level.
using Grants = Dictionary<int32_t, int32_t>;

// False for every type while there is no battle, so a true answer also tells the caller that the
// battle's arguments exist.
bool IsBattle(Type type)
{
    const Shared<BattleArgs> args = BattleScene::CurrentBattleArgs();
    return args && args->type == type;
}

/// A partner's second skill, as a skill to grant at level 1.
void AddPartnerSkills(const OrvenKit::List<int32_t>& partners, Grants& active)
{
    for (const int32_t id : partners) {
        const Shared<PartnerData> partner = NetRole::sharedInstance().GetPartnerData(id);
        // An unknown partner or a second skill below 1 gives nothing. Two partners with the same
        // second skill make one entry, as `TryAdd` keeps the first.
        if (partner && partner->skillId2() >= 1) {
            active.TryAdd(partner->skillId2(), 1);
        }
    }
}

void AddTrialKit(int32_t cfgId, Grants& active, Grants& passive)
{
    const Row<DBConfig::TrialMaps> trial = DBConfig::TrialMaps::Get(cfgId);
    // Without the trial row nothing of the kit is added; what earlier sources put in the maps
    // stays.
    if (!trial) {
        OrvenKit::ULogFile::sharedInstance().LogError("试玩关卡配置没找到 id : {0}", cfgId);
        return;
    }
    // The weapon goes in before the stage's own skills, so its level wins where both name a group:
    // a weapon skill at level 3 stays at 3 though the loop below offers level 1. A missing weapon
    // costs only its own skill.
    if (const Row<DBConfig::Equip> weapon = DBConfig::Equip::Get(trial->TrialEquip)) {
        active.TryAdd(weapon->Skill, weapon->SkillLv);
    } else {
        OrvenKit::ULogFile::sharedInstance().LogError("试玩关卡武器配置没找到 id : {0}", cfgId);
    }
    for (const int32_t group : trial->Skill) {
        active.TryAdd(group, 1);
    }
    for (const int32_t group : trial->Passive) {
        passive.TryAdd(group, 1);
    }
}

void AddOwnSkills(Grants& active, Grants& passive)
{
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    // Pet skills go in before the player's active skills, so a group that both name keeps the
    // pet's level.
    for (const auto& [group, level] : player.petSkill()) {
        active.TryAdd(group, level);
    }
    for (const int32_t group : player.passiveSkills()) {
        passive.TryAdd(group, 1);
    }
    for (const auto& [group, level] : player.activeSkills()) {
        active.TryAdd(group, level);
    }
}

} // namespace

void AddSkillsToMainPlayerNode::Start()
{
    if (PlayerUnit* player = receiver()) {
        // The leader's skills go straight to the unit and not through the maps, so they fix no
        // level there. When a later grant finds its group already held, it only sets the level.
        if (const Shared<MasterData> leader = NetRole::sharedInstance().GetFightMaster()) {
            for (const int32_t skillId : leader->GetActiveSkills()) {
                player->GetOrAddSkillWithNoTick(skillId);
            }
        }
    }
    Grants active(kSkillMapCapacity);
    Grants passive(kSkillMapCapacity);
    // The resumed battle comes first so that its levels win. With group 12 cached at level 3 and
    // owned at level 1, the later `TryAdd` changes nothing and the hero gets level 3.
    if (const Shared<BattleCache> cache = BattleCache::Get()) {
        for (const BattleCache::SkillCache& skill : cache->skillList) {
            active.TryAdd(skill.group, skill.level);
        }
        for (const BattleCache::SkillCache& skill : cache->passiveList) {
            passive.TryAdd(skill.group, skill.level);
        }
    }
    if (IsBattle(Type::BossRush)) {
        AddPartnerSkills(NetBossRush::sharedInstance().roles(), active);
    }
    const Shared<BattleArgs> args = BattleScene::CurrentBattleArgs();
    const bool trial = IsBattle(Type::Trial);
    if (trial) {
        // `args` can't be null here: `trial` is true only when the battle has arguments.
        AddTrialKit(args->cfgId, active, passive);
    }
    if (IsBattle(Type::Arena)) {
        AddPartnerSkills(NetArena::sharedInstance().fightPartners(), active);
    }
    // A trial stage lends its own kit, so the player's own skills stay out of it.
    if (!trial) {
        AddOwnSkills(active, passive);
    }
    // Granting waits until all sources are merged, so each group is granted once per map, active
    // groups before passive ones. Those that `CheckIsDelay` picks out join the queue in this
    // order.
    for (const auto& [grants, type] : {std::pair{&active, SkillUseType::Active}, {&passive, SkillUseType::Passive}}) {
        for (const auto& [group, level] : *grants) {
            GrantSkill(group, type, level);
        }
    }
}

void AddSkillsToMainPlayerNode::OnAllGranted()
{
    // Raising the levels here and not in `Start` also catches the skills that waited in the queue.
    // The hero is looked up again because it may have left the field in the meantime.
    if (PlayerUnit* player = receiver(); player && IsBattle(Type::Arena)) {
        AllSkillLv2Max(*player);
    }
}

void AddBuffAndEffectToMainPlayerNode::SetBuffAndEffect()
{
    PlayerUnit* player = BattleScene::CurrentPlayer();
    if (!player) {
        return;
    }
    const Engine::Entity self = player->entity();
    Dictionary<int32_t, int32_t> effects(kEffectMapCapacity);
    // Adds to the effect's running total, which starts from 0. An effect named once by the
    // player's record and by a war-game row held 3 times ends at 4, passed on in a single
    // `DoEffect` call.
    const auto count = [&](int32_t effect, int32_t times) {
        effects.Set(effect, effects.GetValueOrDefault(effect) + times);
    };
    PlayerData& record = NetPlayer::sharedInstance().playerData();
    for (const int32_t buff : record.addBuffs()) {
        if (buff >= 1) {
            BuffUtility::AddBuff(self, self, buff, Engine::Entity::Null);
        }
    }
    for (const int32_t effect : record.addEffects()) {
        if (effect >= 1) {
            count(effect, 1);
        }
    }
    if (IsBattle(Type::WarGame)) {
        for (const auto& [id, times] : NetWarGame::sharedInstance().GetEffects()) {
            // An id or a count below 1 is skipped before the table is asked.
            if (id < 1 || times < 1) {
                continue;
            }
            if (const Row<DBConfig::WarGameEffect> row = DBConfig::WarGameEffect::Get(id)) {
                for (const int32_t effect : row->AddEffect) {
                    if (effect >= 1) {
                        count(effect, times);
                    }
                }
                for (const int32_t buff : row->AddBuff) {
                    // Buffs have no running total: a row held 3 times calls `AddBuff` 3 times for
                    // each of its buffs.
                    for (int32_t time = 0; buff >= 1 && time < times; ++time) {
                        BuffUtility::AddBuff(self, self, buff, Engine::Entity::Null);
                    }
                }
            }
            if (OrvenKit::UDebug::enabled()) {
                OrvenKit::ULogFile::sharedInstance().Log("添加作战演习初始效果：id={0} count={1}", id, times);
            }
        }
    }
    // Must follow all the counting above; an effect applied earlier would miss the counts of later
    // sources.
    for (const auto& [effect, times] : effects) {
        EffectUtility::DoEffect(self, self, effect, Engine::Entity::Null, false, times);
    }
}

// Takes the node back to its state before the first impulse, so that a new run can prepare it
// again. `m_MaxRandomCount` may keep its old value because `OnIn` reads it anew before
// `RandomSkill` can use it.
void WarGameRandomSkillNode::DeactForEnd()
{
    NodeBase::DeactForEnd();
    m_nodeReady = false;
    m_IsDone = false;
    m_RandomCount = 0;
}

bool WarGameRandomSkillNode::CheckBattleType()
{
    const Ref<BattleScene> scene = BattleScene::TryGet();
    const Shared<BattleArgs> args = scene ? scene->battleArgs() : nullptr;
    return args && (args->type == Type::WarGame || args->type == Type::BossRush);
}

void WarGameRandomSkillNode::OnIn()
{
    // Further impulses do nothing until `DeactForEnd`; otherwise the skills would be raised a
    // second time.
    if (m_nodeReady) {
        return;
    }
    m_nodeReady = true;
    if (CheckBattleType()) {
        AllSkillLv2Max();
        m_MaxRandomCount = DBConfig::Global::GetIntValue("WarGameWeaponNum");
    } else {
        // In other battle types the node has nothing to do and passes the flow on at its next
        // update.
        m_IsDone = true;
    }
}

bool WarGameRandomSkillNode::OnNodeUpdate(float /*dt*/, FlowContext& ctx)
{
    if (!m_nodeReady) {
        return false;
    }
    if (m_IsDone) {
        ImpulseOutPort(OUT, ctx);
        return true;
    }
    // An open choice window holds the next round back, so two choices are never offered at once.
    if (WindowLink::Get().IsOpen(WindowNames::BattleSkillWindow)) {
        return false;
    }
    if (IsBattle(Type::BossRush)) {
        // A boss rush gets the raised skills but no random choices. "Out" fires on the next
        // update.
        m_IsDone = true;
    } else {
        RandomSkill();
    }
    return false;
}

void WarGameRandomSkillNode::AllSkillLv2Max()
{
    PlayerUnit* player = BattleScene::CurrentPlayer();
    if (!player) {
        return;
    }
    for (const Shared<ISkill>& skill : player->GetSkillList(-1)) {
        const int32_t group = skill->group();
        const int32_t mixed = DBConfig::SkillMix::GetMixSkillGroupBySkillGroup(group);
        // Below 1 means that the group has no mixed form, so the skill goes to level 4. A mixed
        // form takes the old group's place and starts at level 1.
        if (mixed < 1) {
            skill->SetLevel(MAX_SKILL_LV);
        } else {
            player->ReplaceSkill(group, mixed, SkillUseType::Active, 1);
        }
    }
}

// Opens one round and counts it. With a maximum of 3, the first two openings leave the count at 1
// and 2 and the node waits for the window to close; the third brings it to 3 and sets `m_IsDone`.
// An empty choice list ends the rounds early, without a window.
void WarGameRandomSkillNode::RandomSkill()
{
    const OrvenKit::List<int32_t> choices = SkillHelper::sharedInstance().RandomBattleSkill(m_MaxRandomCount);
    if (!choices.empty()) {
        WindowLink::Get().Open(WindowNames::BattleSkillWindow, choices);
        ++m_RandomCount;
        if (m_RandomCount < m_MaxRandomCount) {
            return;
        }
    }
    m_IsDone = true;
}

} // namespace TansyGame::BattleFlow
