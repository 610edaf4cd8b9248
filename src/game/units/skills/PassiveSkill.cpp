/*
 * Runs one passive skill group of a unit: it takes the table row of the current level, waits for
 * that row's trigger and then applies its effect, buffs and linked passives. Init sets the level
 * first and subscribes to the battle events second; the handlers filter by trigger and cooldown,
 * some also count, and they end in DoActive, which rolls the chance and spends an activation. Rows
 * that need no event activate from Refresh instead. The row in m_cfg is shared by all of this and
 * can change or vanish during an activation, so it is checked again afterwards.
 */
#include "game/units/skills/PassiveSkill.h"

#include "engine/core/Random.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/stages/BattleArgs.h"
#include "game/tables/Maps.h"
#include "game/tables/Skill.h"
#include "game/tables/SkillMix.h"
#include "game/tables/SkillPassive.h"
#include "game/tables/runtime/Scales.h"
#include "game/units/skills/PassiveEffects.h"
#include "game/units/skills/SkillAdapter.h"
#include "game/units/skills/SkillDefines.h"
#include "game/units/skills/SkillUtility.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace TansyGame {

using DBConfig::SkillPassive;
using Engine::Entity;
using Engine::Shared;

namespace {

// The values of `trigger_cond`.
constexpr int32_t kTriggerNow = 0;
// The hit, hurt and crit triggers share one layout of TriggerValue: skill group (below 1 for any),
// needed count, target kind (0 or less for any).
constexpr int32_t kTriggerHit = 1;
constexpr int32_t kTriggerHurt = 2;
constexpr int32_t kTriggerCrit = 3;
// TriggerValue holds one number, how many times the unit must be hurt.
constexpr int32_t kTriggerHurted = 4;
// TriggerValue is ordered differently from the hit triggers: monster kind, needed count, skill
// group.
constexpr int32_t kTriggerKill = 5;
constexpr int32_t kTriggerStartMove = 12;
constexpr int32_t kTriggerStopMove = 13;
constexpr int32_t kTriggerMapType = 14;
constexpr int32_t kTriggerSkillEmit = 15;
constexpr int32_t kTriggerSwitchWeapon = 16;
// Activates at once like kTriggerNow, and again on each LevelUp when there is no higher row.
constexpr int32_t kTriggerAlways = 100;
// The values of `action_type`.
constexpr int32_t kChangeProp = 1;
constexpr int32_t kAddBuffs = 2;
constexpr int32_t kChangeSkillDamage = 3;
// The value of `buff_timing` and `effect_timing` besides `kTimingOnHit`.
constexpr int32_t kOnActive = 1;
// The target kinds of the hit, hurt and crit triggers.
constexpr int32_t kNormalMonster = 1;
constexpr int32_t kEliteMonster = 2;
constexpr int32_t kMasterMonster = 3;
// Tested by the PlayerAuth component in CheckActivedBySkillAction, not by a monster type.
constexpr int32_t kPlayerTarget = 4;

/// The passive skills whose links are being added or removed, innermost last. A link back to one of them would go round
/// for ever: a group that links a group that links it again.
std::vector<std::pair<const SkillHost*, int32_t>>& LinkingChain()
{
    static std::vector<std::pair<const SkillHost*, int32_t>> chain;
    return chain;
}

// Kinds in the tables start at 1 and monster types at 0, so kind 1 matches type 0 and kind 3
// covers both types 2 and 3. A kind not listed here, such as 0, matches every type.
bool MonsterTypeMatches(int32_t kind, int32_t type)
{
    switch (kind) {
    case kNormalMonster:
        return type == 0;
    case kEliteMonster:
        return type == 1;
    case kMasterMonster:
        return type == 2 || type == 3;
    default:
        return true;
    }
}

} // namespace

// Counts one action under its key and in the total, so that GetCount can answer for one key or for
// all of them together.
void PassiveSkill::SkillActionCount::Update(int32_t key)
{
    ++m_actions.GetOrAdd(key);
    ++m_total;
}

// A key below 1 means no filter and gives the total; a key that was never counted gives 0.
int32_t PassiveSkill::SkillActionCount::GetCount(int32_t key) const
{
    if (key < 1) {
        return m_total;
    }
    const int32_t* count = m_actions.Find(key);
    return count ? *count : 0;
}

void PassiveSkill::SkillActionCount::Clear()
{
    m_actions.Clear();
    m_total = 0;
}

PassiveSkill::PassiveSkill(int32_t groupId, Engine::Weak<SkillHost> host, bool isMainSlot)
    : m_host(std::move(host)), m_isMainSlotSkill(isMainSlot), m_groupId(groupId)
{}

// The subscriptions are bound to this object, so they must end before it is gone, even when UnInit
// was not called.
PassiveSkill::~PassiveSkill()
{
    Subscribe(false);
}

int32_t PassiveSkill::id() const
{
    return m_cfg ? m_cfg->id : 0;
}

Entity PassiveSkill::hostEntity() const
{
    const Shared<SkillHost> host = m_host.Lock();
    return host ? host->entity() : Entity::Null;
}

// Without a row the result is 0, the same number as kTriggerNow, so it does not tell the two cases
// apart.
int32_t PassiveSkill::triggerType() const
{
    return m_cfg ? m_cfg->TriggerCond : 0;
}

float PassiveSkill::cd() const
{
    return m_cfg ? DBConfig::FromMilliseconds(m_cfg->Cd) : 0;
}

// Loads the group's rows on first use, and again after UnInit has cleared them. An empty result is
// not remembered, so the next call asks the table again.
const OrvenKit::List<Row<SkillPassive>>& PassiveSkill::skillPool()
{
    if (m_cfgList.Count() == 0) {
        m_cfgList = SkillPassive::GetWithGroup(m_groupId);
    }
    return m_cfgList;
}

void PassiveSkill::Init(int32_t level)
{
    // Sets a level different from the wanted one, because SetLevel ignores a level that is already
    // current. Init(3) stores 2 and then sets 3; Init(0) stores 0 and then sets 1.
    m_lv = level < 2 ? 0 : level - 1;
    SetLevel(std::max(level, 1));
    m_enable = true;
    // Comes after SetLevel, so an activation made while the level is being set is not heard by
    // this skill's own handlers.
    Subscribe(true);
}

// Switches to a level's row, undoing the old effect first. The hit, hurt and kill counters are
// left alone, so progress toward a trigger carries over.
void PassiveSkill::SetLevel(int32_t level)
{
    if (level == m_lv || skillPool().Count() == 0) {
        return;
    }
    // Must run before m_cfg changes: when no effect object exists yet, one is created from the
    // current row.
    RemoveEffect();
    // Levels start at 1 and rows at index 0. In a group of 5 rows, level 9 becomes 5 and takes the
    // row at index 4.
    m_lv = std::min(level, m_cfgList.Count());
    m_cfg = m_cfgList[m_lv - 1];
    // Every level brings a fresh number of activations: 0 blocks DoActive, and a negative number
    // is never counted down, so it sets no limit.
    m_activeCount = m_cfg->Times;
    LinkPassives(true);
    Refresh();
}

void PassiveSkill::LevelUp()
{
    if (skillPool().Count() > m_lv) {
        // m_lv is still the old level here, which as an index is the next row: at level 2, index 2
        // holds the row of level 3.
        m_cfg = m_cfgList[m_lv];
        ++m_lv;
        m_activeCount = m_cfg->Times;
        LinkPassives(true);
        // An existing effect keeps its own copy of the old row's numbers, so it still takes back
        // the old amounts although m_cfg already points to the new row.
        RemoveEffect();
        Refresh();
        return;
    }
    // With no higher row left, the same effect is activated again. This adds the buffs of an
    // AddBuffs once more, while the latched property effects stay as they are.
    if (m_cfg && m_cfg->TriggerCond == kTriggerAlways && m_effect) {
        m_effect->Active();
    }
}

// A group with a mix recipe counts as finished at any level. Otherwise the current level needs a
// row without a successor; rows not loaded yet give false.
bool PassiveSkill::IsMaxLevel() const
{
    if (DBConfig::SkillMix::GetSkillMixRecipeByGroup(m_groupId)) {
        return true;
    }
    return std::any_of(m_cfgList.begin(), m_cfgList.end(),
                       [this](const Row<SkillPassive>& row) { return row->NextId == 0 && row->Lv == m_lv; });
}

int32_t PassiveSkill::GetHowManyLevelToMax() const
{
    return static_cast<int32_t>(std::count_if(m_cfgList.begin(), m_cfgList.end(),
                                              [this](const Row<SkillPassive>& row) { return row->Lv > m_lv; }));
}

// The cooldown stands still while the skill is disabled, and resumes with the remaining time.
void PassiveSkill::Tick(float dt)
{
    if (!m_enable || !m_cooling) {
        return;
    }
    m_cd -= dt;
    if (m_cd <= 0) {
        m_cooling = false;
    }
}

// The effect and the links are undone while m_cfg is still there, since both are read from the
// row; clearing it first would leave them in place.
void PassiveSkill::UnInit()
{
    Subscribe(false);
    RemoveEffect();
    LinkPassives(false);
    m_cfgList.Clear();
    m_cfg = {};
}

void PassiveSkill::SetEnable(bool enable)
{
    m_enable = enable;
    Subscribe(enable);
}

// The flag makes repeated calls harmless: without it, enabling twice would register each handler
// twice and count every event double.
void PassiveSkill::Subscribe(bool subscribe)
{
    if (subscribe == m_subscribed) {
        return;
    }
    m_subscribed = subscribe;
    using E = BattleEvents;
    // All events are taken whatever the row's trigger is, and Handles filters later, so a level
    // with another trigger needs no new subscription.
    if (subscribe) {
        m_events.push_back(E::onSkillHitTarget.Subscribe(this, &PassiveSkill::OnSkillHitTarget));
        m_events.push_back(E::onSkillHurt.Subscribe(this, &PassiveSkill::OnSkillHurt));
        m_events.push_back(E::onSkillCritedHurt.Subscribe(this, &PassiveSkill::OnSkillCritedHurt));
        m_events.push_back(E::onHurted.Subscribe(this, &PassiveSkill::OnHurted));
        m_events.push_back(E::onPlayerKilledEnemy.Subscribe(this, &PassiveSkill::OnPlayerKilledEnemy));
        m_events.push_back(E::onPlayerStartMove.Subscribe(this, &PassiveSkill::OnPlayerStartMove));
        m_events.push_back(E::onPlayerStopMove.Subscribe(this, &PassiveSkill::OnPlayerStopMove));
        m_events.push_back(E::onSkillEmit.Subscribe(this, &PassiveSkill::OnSkillEmit));
        m_events.push_back(E::onSwitchWeapon.Subscribe(this, &PassiveSkill::OnSwitchWeapon));
        return;
    }
    // Unsubscribing consists of destroying the handles collected above.
    m_events.clear();
}

void PassiveSkill::Refresh()
{
    // The value -1 stands for no row and falls through to the default case.
    switch (m_cfg ? m_cfg->TriggerCond : -1) {
    case kTriggerNow:
    case kTriggerAlways:
        DoActive();
        break;
    // Checked once, when the level is set. Outside a battle, or without its arguments, the map row
    // stays empty and nothing activates.
    case kTriggerMapType: {
        const Ref<BattleScene> battle = BattleScene::TryGet();
        const Shared<BattleArgs> args = battle ? battle->battleArgs() : nullptr;
        const Row<DBConfig::Maps> map = args ? DBConfig::Maps::Get(args->mapId) : Row<DBConfig::Maps>{};
        if (map && m_cfg->TriggerValue.Length() == 1 && m_cfg->TriggerValue[0] == map->Type) {
            DoActive();
        }
        break;
    }
    default:
        break;
    }
}

bool PassiveSkill::CheckState() const
{
    if (!m_cfg) {
        return false;
    }
    uint32_t x = static_cast<uint32_t>(Engine::Random::Global().Range(0, 2147483647));
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // Scales the 32-bit number to the range from 0 up to, but not including, CHANCE_SCALE by
    // multiplying and keeping the upper half: 2147483648, half of the 32-bit range, gives half of
    // CHANCE_SCALE. The 64-bit product avoids overflow.
    const auto roll = static_cast<int32_t>(uint64_t{x} * static_cast<uint64_t>(ScaleDefine::CHANCE_SCALE) >> 32);
    return m_cfg->Pro >= roll;
}

// Does nothing while a cooldown runs, so a second call in the same activation does not restart it.
// A row without a cooldown never enters the cooling state.
void PassiveSkill::StartCoolDown()
{
    if (m_cooling || !m_cfg) {
        return;
    }
    const float seconds = cd();
    if (seconds > 0) {
        m_cooling = true;
        m_cd = seconds;
    }
}

void PassiveSkill::SetCoolDown()
{
    StartCoolDown();
}

void PassiveSkill::UpdateActiveCount()
{
    if (m_activeCount > 0) {
        --m_activeCount;
    }
}

// Returns whether the skill activated, which is also true for a row without an effect, as it may
// carry only buffs. The cooldown is not tested here but in Handles, so Refresh can activate a
// skill that is still cooling.
bool PassiveSkill::DoActive()
{
    if (m_activeCount == 0 || !CheckState()) {
        return false;
    }
    // The count and the cooldown are settled before the effect runs, so an event raised by the
    // effect already meets the new state when it comes back to this skill.
    UpdateActiveCount();
    StartCoolDown();
    if (IPassiveEffect* effect = passiveEffect()) {
        effect->Active();
    }
    // The effect may have ended this skill's row.
    if (!m_cfg) {
        return true;
    }
    const Entity owner = hostEntity();
    if (m_cfg->BuffTiming == kOnActive) {
        SkillUtility::AddBuff(m_cfg->AddBuffAnd, Entity::Null, owner, owner);
    }
    if (m_cfg->EffectTiming == kOnActive) {
        SkillUtility::AddEffect(m_cfg->AddEffectAnd, Entity::Null, owner, owner);
    }
    return true;
}

// Applies the part of the row that needs a target. The chance is rolled here separately from
// DoActive, and the roll also fails without a row, which protects the reads below.
void PassiveSkill::WhenHitedTarget(Entity skill, Entity host, Entity target)
{
    if (!CheckState()) {
        return;
    }
    StartCoolDown();
    if (m_cfg->BuffTiming == kTimingOnHit) {
        SkillUtility::AddBuff(m_cfg->AddBuffAnd, skill, host, target);
    }
    if (m_cfg->EffectTiming == kTimingOnHit) {
        SkillUtility::AddEffect(m_cfg->AddEffectAnd, skill, host, target);
    }
}

// Raises the damage stored on the skill entity itself, so later readers of that entity see the new
// value. The caller must have checked m_cfg.
void PassiveSkill::FixSkillDamage(Entity skill) const
{
    const auto& add = m_cfg->AddDamage;
    if (add.Length() != 2 || (add[0] == 0 && add[1] == 0)) {
        return;
    }
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    if (!world.Exists(skill) || !world.Has<ECS::SkillComponent>(skill)) {
        return;
    }
    // The share applies before the flat part: with a damage of 100, a share equal to DAMAGE_SCALE
    // and a flat 30, the result is 2 * 100 + 30 = 230.
    ECS::SkillComponent& component = world.Edit<ECS::SkillComponent>(skill);
    component.hurt =
        (static_cast<float>(add[0]) / ScaleDefine::DAMAGE_SCALE + 1) * component.hurt + static_cast<float>(add[1]);
}

void PassiveSkill::RemoveEffect()
{
    if (IPassiveEffect* effect = passiveEffect()) {
        effect->Deactive();
    }
    m_effect = nullptr;
}

// Creates the effect on first use and keeps it until RemoveEffect, so that Deactive reaches the
// same object that Active changed. A null result is not kept, and creation is tried again on the
// next call.
IPassiveEffect* PassiveSkill::passiveEffect()
{
    if (!m_effect) {
        m_effect = CreatePassiveEffect();
    }
    return m_effect.get();
}

// Builds the effect from the row's ActionValue. Property and damage changes need exactly three
// numbers: the property or skill group, the flat amount and the share. Another length, an unknown
// property or a unit that is gone gives null, which callers treat as no effect.
std::unique_ptr<IPassiveEffect> PassiveSkill::CreatePassiveEffect() const
{
    const Shared<SkillHost> host = m_host.Lock();
    if (!m_cfg || !host) {
        return nullptr;
    }
    const auto& values = m_cfg->ActionValue;
    switch (m_cfg->ActionType) {
    case kChangeProp:
        if (values.Length() == 3 && values[0] > 0) {
            const UnitPropTypeIndex index = UnitPropTypeMapping::ToIndex(values[0]);
            if (index != UnitPropTypeIndex::None) {
                return std::make_unique<ChangeProp>(m_host, index, values[1], static_cast<float>(values[2]), true);
            }
        }
        break;
    case kAddBuffs:
        if (values.Length() >= 1) {
            return std::make_unique<AddBuffs>(values, host->entity());
        }
        break;
    case kChangeSkillDamage:
        if (values.Length() == 3) {
            return std::make_unique<ChangeSkillDamage>(m_host, values[0], values[1], static_cast<float>(values[2]),
                                                       true);
        }
        break;
    default:
        break;
    }
    return nullptr;
}

// Passes a newly added active skill to the two effects that can alter a skill; buffs act on the
// unit and need no such step.
void PassiveSkill::OnActiveSkillAdded(SkillAdapter& skill)
{
    IPassiveEffect* effect = passiveEffect();
    if (auto* prop = dynamic_cast<ChangeProp*>(effect)) {
        prop->OnActiveAdded(&skill);
    } else if (auto* damage = dynamic_cast<ChangeSkillDamage*>(effect)) {
        damage->OnActiveAdded(&skill);
    }
}

// Adds or removes the passives named by the row. If group 10 links 20 and 20 links 10, the nested
// walk for 20 finds 10 still in the chain and stops there instead of adding it again.
void PassiveSkill::LinkPassives(bool add)
{
    const Shared<SkillHost> host = m_host.Lock();
    if (!m_cfg || !host) {
        return;
    }
    auto& chain = LinkingChain();
    // Pushed before the search below, so a group that links itself is found too. The host is part
    // of the entry because another unit may link the same group at the same time.
    chain.emplace_back(host.get(), m_groupId);
    // Popped however the walk ends.
    const auto pop = std::unique_ptr<void, void (*)(void*)>(
        &chain, [](void* c) { static_cast<std::vector<std::pair<const SkillHost*, int32_t>>*>(c)->pop_back(); });
    auto& log = OrvenKit::ULogFile::sharedInstance();
    // Copied: linking may change this skill's row.
    const std::vector<int32_t> groups(m_cfg->AddPassive.begin(), m_cfg->AddPassive.end());
    for (const int32_t group : groups) {
        if (group <= 0) {
            continue;
        }
        if (std::find(chain.begin(), chain.end(), std::pair<const SkillHost*, int32_t>(host.get(), group)) !=
            chain.end()) {
            log.LogError(kCycleLine, m_groupId);
            // Ends the whole walk, so groups listed after the one that closes the circle are not
            // visited.
            return;
        }
        if (add) {
            log.Log("通过被动技能的AddPassive添加被动 -> {0}", m_groupId);
            host->AddSkill(group, SkillUseType::Passive, 1, true);
        } else {
            log.Log("删除AddPassive被动技能 -> {0}", m_groupId);
            host->DelSkill(group, true);
        }
    }
}

std::shared_ptr<PassiveSkill> PassiveSkill::Hold()
{
    // An activation may take this skill from its unit; it lives on to the end of the handler.
    return weak_from_this().lock();
}

// Events that arrive during the cooldown are dropped here, before any counter is touched, so they
// do not count toward the next activation.
bool PassiveSkill::Handles(int32_t trigger) const
{
    return !m_cooling && m_cfg && m_cfg->TriggerCond == trigger;
}

// Counts one action of a skill and tells whether the row's condition is now met. Only a met
// condition clears the counter; a failed filter keeps what was gathered.
bool PassiveSkill::CheckActivedBySkillAction(int32_t actionType, SkillActionCount& counter, int32_t skillId,
                                             Entity target)
{
    if (!m_cfg || m_cfg->TriggerCond != actionType) {
        return false;
    }
    const Row<DBConfig::Skill> skill = DBConfig::Skill::Get(skillId);
    if (!skill) {
        return false;
    }
    int32_t group = skill->GroupId;
    // For example, a sub-skill with group 0 whose main skill has group 7 is counted under 7.
    if (group == 0) {
        // A sub-skill counts as the skill that it belongs to.
        if (skill->SkillMain == 0 || skill->SkillMain == skillId) {
            return false;
        }
        const Row<DBConfig::Skill> main = DBConfig::Skill::Get(skill->SkillMain);
        if (!main || main->GroupId == 0) {
            return false;
        }
        group = main->GroupId;
    }
    // Counted before the filter, under the acting skill's own group, so the total used for an open
    // filter includes every group.
    counter.Update(group);
    const auto& value = m_cfg->TriggerValue;
    if (value.Length() != 3) {
        return false;
    }
    const int32_t filter = value[0];
    if (filter >= 1 && filter != group) {
        return false;
    }
    if (counter.GetCount(filter) < value[1]) {
        return false;
    }
    // The kind is tested on the current target alone. With {0, 5, 2}, a fifth hit on a normal
    // monster fails but stays counted, and the next hit on an elite passes.
    const int32_t kind = value[2];
    if (kind > 0) {
        Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
        if (kind == kPlayerTarget) {
            if (!world.Exists(target) || !world.Has<ECS::PlayerAuth>(target)) {
                return false;
            }
        } else {
            const ECS::MonsterTypeComponent* type =
                world.Exists(target) ? world.Find<ECS::MonsterTypeComponent>(target) : nullptr;
            if (!type || !MonsterTypeMatches(kind, type->value)) {
                return false;
            }
        }
    }
    // The count is used up here, before DoActive rolls the chance, so a failed roll starts the
    // counting over.
    counter.Clear();
    return true;
}

void PassiveSkill::OnSkillHitTarget(int32_t skillId, Entity skill, Entity host, Entity target)
{
    const std::shared_ptr<PassiveSkill> hold = Hold();
    if (!Handles(kTriggerHit) || host != hostEntity()) {
        return;
    }
    // The order matters: the count decides first, then the chance, and m_cfg is tested last
    // because the activation may have ended the row that both calls below read.
    if (CheckActivedBySkillAction(kTriggerHit, m_skillHitCount, skillId, target) && DoActive() && m_cfg) {
        FixSkillDamage(skill);
        WhenHitedTarget(skill, host, target);
    }
}

void PassiveSkill::OnSkillHurt(int32_t skillId, Entity host, Entity target, float /*hurt*/)
{
    const std::shared_ptr<PassiveSkill> hold = Hold();
    if (!Handles(kTriggerHurt) || host != hostEntity()) {
        return;
    }
    if (CheckActivedBySkillAction(kTriggerHurt, m_skillHurtCount, skillId, target) && DoActive() && m_cfg) {
        // The hurt event carries no skill entity, so the null entity is passed on and the stored
        // skill damage is not changed.
        WhenHitedTarget(Entity::Null, host, target);
    }
}

void PassiveSkill::OnSkillCritedHurt(int32_t skillId, Entity host, Entity target)
{
    const std::shared_ptr<PassiveSkill> hold = Hold();
    if (!Handles(kTriggerCrit) || host != hostEntity()) {
        return;
    }
    if (CheckActivedBySkillAction(kTriggerCrit, m_skilCritCount, skillId, target) && DoActive() && m_cfg) {
        WhenHitedTarget(Entity::Null, host, target);
    }
}

void PassiveSkill::OnHurted(Entity entity)
{
    const std::shared_ptr<PassiveSkill> hold = Hold();
    if (!Handles(kTriggerHurted) || entity != hostEntity()) {
        return;
    }
    ++m_hurtCount;
    const auto& value = m_cfg->TriggerValue;
    if (value.Length() == 1 && m_hurtCount >= value[0]) {
        // Reset before activating, so with a value of 5 every fifth counted hurt makes one
        // attempt, whether or not the chance succeeds.
        m_hurtCount = 0;
        DoActive();
    }
}

void PassiveSkill::OnPlayerKilledEnemy(int32_t skillId, Entity killed)
{
    const std::shared_ptr<PassiveSkill> hold = Hold();
    if (!Handles(kTriggerKill)) {
        return;
    }
    const Row<DBConfig::Skill> skill = DBConfig::Skill::Get(skillId);
    const auto& value = m_cfg->TriggerValue;
    Engine::EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    const ECS::MonsterTypeComponent* found =
        world.Exists(killed) ? world.Find<ECS::MonsterTypeComponent>(killed) : nullptr;
    if (!skill || value.Length() != 3 || !found) {
        return;
    }
    const int32_t type = found->value;
    const int32_t kindFilter = value[0];
    const int32_t groupFilter = value[2];
    // Kills of another kind leave before counting, so they add nothing to any counter.
    if (!MonsterTypeMatches(kindFilter, type)) {
        return;
    }
    const int32_t group = skill->GroupId;
    m_killCount.Update(group);
    if (type >= 0 && type <= 3) {
        const int32_t kind = type == 0 ? kNormalMonster : type == 1 ? kEliteMonster : kMasterMonster;
        // Kept per group and kind as well: group 5 and an elite give 5 * 4 + 2 = 22, the key that
        // is read below when both filters are set.
        m_killCount.Update(group * 4 + kind);
    }
    int32_t count = m_killCount.total();
    if (groupFilter >= 1) {
        count = m_killCount.GetCount(kindFilter < 1 ? groupFilter : groupFilter * 4 + kindFilter);
    }
    // With {2, 3, 5}, elite kills by group 5 raise key 22, and at 3 the counters are cleared and
    // one activation is attempted.
    if (count >= value[1]) {
        m_killCount.Clear();
        DoActive();
    }
}

void PassiveSkill::OnPlayerStartMove()
{
    const std::shared_ptr<PassiveSkill> hold = Hold();
    if (Handles(kTriggerStartMove)) {
        DoActive();
    }
}

void PassiveSkill::OnPlayerStopMove()
{
    const std::shared_ptr<PassiveSkill> hold = Hold();
    if (Handles(kTriggerStopMove)) {
        DoActive();
    }
}

void PassiveSkill::OnSkillEmit(int32_t skillGroup, Entity host)
{
    const std::shared_ptr<PassiveSkill> hold = Hold();
    if (!Handles(kTriggerSkillEmit) || host != hostEntity()) {
        return;
    }
    const auto& value = m_cfg->TriggerValue;
    // The group must match exactly; unlike the weapon switch below, 0 is not a wildcard.
    if (value.Length() == 1 && value[0] == skillGroup) {
        DoActive();
    }
}

void PassiveSkill::OnSwitchWeapon(Entity entity, int32_t skillGroup)
{
    const std::shared_ptr<PassiveSkill> hold = Hold();
    if (!Handles(kTriggerSwitchWeapon) || entity != hostEntity()) {
        return;
    }
    const auto& value = m_cfg->TriggerValue;
    // A value of 0 accepts a switch to any weapon, 8 accepts only skill group 8, and a negative
    // value accepts none.
    if (value.Length() == 1 && (value[0] == 0 || (value[0] > 0 && value[0] == skillGroup))) {
        DoActive();
    }
}

} // namespace TansyGame
