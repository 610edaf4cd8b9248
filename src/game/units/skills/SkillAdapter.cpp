#include "game/units/skills/SkillAdapter.h"

#include "engine/core/Service.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Skill.h"
#include "game/tables/SkillMissile.h"
#include "game/tables/SkillMix.h"
#include "game/tools/SFX.h"
#include "game/units/EquipUnit.h"
#include "game/units/skills/SkillUtility.h"
#include "game/units/skills/producers/ChargeSkill.h"
#include "game/units/skills/producers/MissileProducer.h"
#include "game/units/skills/producers/SkillProducer.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/presentation/VFXffect.h"

#include <algorithm>
#include <exception>

namespace TansyGame {

using DBConfig::Skill;
using DBConfig::SkillMissile;
using Engine::Entity;
using Engine::Shared;
using Engine::Vector2;
using OrvenKit::List;
using ScaleDefine::DAMAGE_SCALE;
using ScaleDefine::DISTANCE_SCALE;
using ScaleDefine::SHAK_SCALE;
using ScaleDefine::SPEED_SCALE;
using ScaleDefine::TIME_SCALE;

namespace {

/// A skill's cool-down never drops below this share of its row's, whatever reduces it.
constexpr float kMinCoolDownFactor = 0.1f;
/// Property changes are in 1/10000 of the base value.
constexpr float kPropBase = 10000;
/// The model's slot that casts play from, and that missiles leave from without a weapon.
constexpr std::string_view kCastSlot = "slot_cast_1";
/// The kind of a cast's sound tag.
constexpr int32_t kCastSound = 3;

Shared<IProducer> MakeArea(SkillAdapter& skill)
{
    const auto& para = skill.cfg()->SkillPara;
    return Engine::MakeShared<SkillProducer>(skill,
                                             SkillBaseData{para[0] / DISTANCE_SCALE, static_cast<float>(para[1]), 0});
}

Shared<IProducer> MakeSummon(SkillAdapter& skill)
{
    return Engine::MakeShared<SkillProducer>(skill, SkillBaseData{0, 0, skill.cfg()->SkillPara[0]});
}

Shared<IProducer> MakeClipShooter(SkillAdapter& skill)
{
    const Row<Skill> row = skill.cfg();
    return Engine::MakeShared<MissileProducer>(skill, skill.missileCfg(),
                                               MissleBaseData{row->BulletNum, row->CoolDown[1] / TIME_SCALE});
}

Shared<IProducer> MakeSpawner(SkillAdapter& skill)
{
    return Engine::MakeShared<MissileProducer>(skill, skill.missileCfg(), MissleBaseData{skill.cfg()->BulletNum, 0});
}

Shared<IProducer> MakeCharge(SkillAdapter& skill)
{
    const auto& para = skill.cfg()->SkillPara;
    return Engine::MakeShared<ChargeSkill>(skill, ChargeSkillData{para[1] / TIME_SCALE, para[0] / DISTANCE_SCALE});
}

/// The producer of each skill type, by its value.
struct ProducerMakers {
    std::array<ProducerMaker, 10> makers{nullptr,     MakeArea,   MakeClipShooter, MakeClipShooter, MakeSpawner,
                                         MakeSpawner, MakeSummon, MakeArea,        MakeClipShooter, MakeCharge};
};

size_t Index(UnitPropTypeIndex type)
{
    return static_cast<size_t>(type);
}

bool IsMissileType(SkillType type)
{
    switch (type) {
    case SkillType::ShutForward:
    case SkillType::Scattering:
    case SkillType::SpawnBullet:
    case SkillType::SpawnSurroundBullet:
    case SkillType::Line:
        return true;
    default:
        return false;
    }
}

} // namespace

void SetProducerMaker(SkillType type, ProducerMaker maker)
{
    Engine::Service<ProducerMakers>().makers[static_cast<size_t>(type)] = maker;
}

SkillAdapter::SkillAdapter(int32_t groupId, Engine::Weak<SkillHost> host, bool isMainSlot, bool autoEmit)
    : m_host(std::move(host)), m_groupID(groupId), m_autoEmit(autoEmit), m_isMainSlotSkill(isMainSlot)
{}

SkillAdapter::SkillAdapter(Row<Skill> skillCfg, Engine::Weak<SkillHost> host) : m_host(std::move(host))
{
    if (!skillCfg) {
        return;
    }
    m_skills.Add(skillCfg);
    m_curCfg = skillCfg;
    m_level = 1;
    RefreshSkill();
    AddLinkedPassive();
}

SkillAdapter::~SkillAdapter() = default;

int32_t SkillAdapter::id() const
{
    return m_curCfg ? m_curCfg->id : 0;
}

Entity SkillAdapter::hostEntity() const
{
    const Shared<SkillHost> unit = host();
    return unit ? unit->entity() : Entity::Null;
}

Entity SkillAdapter::hostPositionEntity() const
{
    const Shared<SkillHost> unit = host();
    return unit ? unit->skillPositionEntity() : Entity::Null;
}

Entity SkillAdapter::propEntity() const
{
    const Shared<SkillHost> unit = host();
    return unit ? unit->propEntity() : Entity::Null;
}

Vector2 SkillAdapter::defaultPos() const
{
    const Shared<SkillHost> unit = host();
    return unit ? unit->skillPosition() : Vector2();
}

Vector2 SkillAdapter::defaultDir() const
{
    const Shared<SkillHost> unit = host();
    return unit ? unit->skillMoveDirection() : Vector2(1, 0);
}

Vector2 SkillAdapter::firePos() const
{
    const Shared<SkillHost> unit = host();
    if (const Shared<EquipUnit> bound = weapon()) {
        return bound->GetFirePos(m_castSlotName, unit ? unit->skillPosition() : Vector2());
    }
    return unit ? unit->SlotPosition(kCastSlot) : Vector2();
}

void SkillAdapter::LoadPool()
{
    if (m_skills.Count() > 0) {
        return;
    }
    m_skills = Skill::GetListByGroupId(m_groupID);
    std::stable_sort(m_skills.begin(), m_skills.end(),
                     [](const Row<Skill>& a, const Row<Skill>& b) { return a->Lv < b->Lv; });
}

void SkillAdapter::Init(int32_t level)
{
    // The hero's level-ups change nothing here: a skill's level comes from the skill pool's picks.
    m_level = level < 2 ? 0 : level - 1;
    SetLevel(std::max(level, 1));
}

void SkillAdapter::SetLevel(int32_t level)
{
    LoadPool();
    if (level < 1 || level == m_level || m_skills.Count() == 0) {
        return;
    }
    Reset();
    m_level = std::min(level, m_skills.Count());
    m_curCfg = m_skills[m_level - 1];
    RefreshSkill();
    AddLinkedPassive();
}

void SkillAdapter::LevelUp()
{
    LoadPool();
    Reset();
    if (m_curCfg && m_curCfg->NextId > 0 && m_skills.Count() > m_level) {
        m_curCfg = m_skills[m_level];
        ++m_level;
    }
    RefreshSkill();
    AddLinkedPassive();
}

bool SkillAdapter::IsMaxLevel() const
{
    if (DBConfig::SkillMix::GetSkillMixRecipeByGroup(m_groupID)) {
        return true;
    }
    return std::any_of(m_skills.begin(), m_skills.end(),
                       [this](const Row<Skill>& row) { return row->NextId == 0 && row->Lv == m_level; });
}

int32_t SkillAdapter::GetHowManyLevelToMax() const
{
    return static_cast<int32_t>(
        std::count_if(m_skills.begin(), m_skills.end(), [this](const Row<Skill>& row) { return row->Lv > m_level; }));
}

void SkillAdapter::Use(int32_t skillId)
{
    if (m_curCfg && skillId == m_curCfg->id) {
        Use();
        return;
    }
    if (skillId < 1) {
        return;
    }
    LoadPool();
    Reset();
    // Without that row the skill keeps its own, but not its producer, and the cast fails.
    for (int32_t i = 0; i < m_skills.Count(); ++i) {
        if (m_skills[i]->id == skillId) {
            m_curCfg = m_skills[i];
            m_level = i + 1;
            RefreshSkill();
            break;
        }
    }
    Use();
}

SkillType SkillAdapter::CheckAndGetSkillType() const
{
    if (!m_curCfg) {
        return SkillType::Unknown;
    }
    const SkillType type = ToSkillType(m_curCfg->SkillType);
    return HasProducerValues(type, m_curCfg->SkillPara.Length(), m_curCfg->CoolDown.Length()) ? type
                                                                                              : SkillType::Unknown;
}

void SkillAdapter::RefreshSkill()
{
    if (!m_curCfg) {
        // A group without rows: nothing to cool down or cast.
        return;
    }
    m_missileCfg = {};
    m_collLeftTime = 0;
    m_coolDown = m_curCfg->CoolDown.Length() > 0 ? m_curCfg->CoolDown[0] / TIME_SCALE : 0;
    m_firstCoolDown = m_curCfg->FirstCoolDown / TIME_SCALE;
    m_rangeSlotName = m_curCfg->SkillRangeSlot;
    m_rangeSrcPath = m_curCfg->SkillRangeRes;
    if (!m_curCfg->SkillCastSlot.empty()) {
        m_castSlotName = m_curCfg->SkillCastSlot;
    }
    SetSkillRange();

    const SkillType type = CheckAndGetSkillType();
    if (IsMissileType(type)) {
        m_missileCfg = SkillMissile::Get(m_curCfg->SkillPara[0]);
    }
    if (type != SkillType::Unknown) {
        if (const ProducerMaker maker = Engine::Service<ProducerMakers>().makers[static_cast<size_t>(type)]) {
            m_producer = maker(*this);
        }
        if (m_producer && type != SkillType::Charge) {
            m_castSrc = SrcInfo(m_curCfg->SkillCastRes, static_cast<float>(m_curCfg->CastScale));
        }
    }
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current(); display && m_producer) {
        const int32_t bullets = m_producer->GetBulletCount();
        display->ShowMissileCount(*this, id(), bullets, bullets);
    }
    if (m_missileCfg && m_fixMissileId != m_missileCfg->id) {
        m_fixMissileSpeed = 1;
    }
    InitProps();
    CreateSubSkills();
}

void SkillAdapter::CreateSubSkills()
{
    ReleaseSubSkills();
    for (const Row<Skill>& row : m_curCfg->GetSubSkills()) {
        m_subSkillList.Add(Engine::MakeShared<SkillAdapter>(row, m_host));
    }
}

void SkillAdapter::EmitSubSkill()
{
    if (!m_curCfg || m_subSkillList.Count() == 0) {
        return;
    }
    float delay = 0;
    if (m_curCfg->GroupCast == -1) {
        delay = castTime();
    } else if (m_curCfg->GroupCast >= 1) {
        delay = m_curCfg->GroupCast / TIME_SCALE;
    }
    if (delay > 0) {
        m_delayQueue.Enqueue(DelayClosure::Create(delay, [] {}));
    }
    float cast = castTime();
    for (int32_t i = 0; i < m_subSkillList.Count(); ++i) {
        const Shared<SkillAdapter> subSkill = m_subSkillList[i];
        const Row<Skill> row = subSkill->cfg();
        if (!row) {
            continue;
        }
        ReCaculatDelayTime(*row, cast, delay);
        cast = subSkill->castTime();
        // Held weakly: a refresh of this skill releases its sub-skills, and their queued casts go with them.
        const Engine::Weak<SkillAdapter> weak = subSkill;
        const bool ownTargets = row->GroupTarget != 0;
        m_delayQueue.Enqueue(DelayClosure::Create(delay, [this, weak, ownTargets] {
            if (const Shared<SkillAdapter> sub = weak.Lock(); sub && m_subSkillList.Contains(sub)) {
                sub->Use(ownTargets ? nullptr : &m_targetPos);
            }
        }));
    }
}

void SkillAdapter::QueueSelfKill()
{
    float delay = castTime();
    if (m_curCfg->KillSelf >= 1) {
        delay += m_curCfg->KillSelf / TIME_SCALE;
    }
    m_delayQueue.Enqueue(DelayClosure::Create(delay, [host = m_host] {
        const Shared<SkillHost> unit = host.Lock();
        if (!unit) {
            return;
        }
        OrvenKit::ULogFile::sharedInstance().Log("释放完技能后自杀");
        ECS::GameWorld::sharedInstance().SetOrAddComponentData(unit->entity(), ECS::LifeAuth{0, true});
    }));
}

void SkillAdapter::ReleaseSubSkills()
{
    // Taken out first: a sub-skill's release may reach back into this skill.
    const List<Shared<SkillAdapter>> subSkills = std::exchange(m_subSkillList, {});
    for (const Shared<SkillAdapter>& subSkill : subSkills) {
        subSkill->UnInit();
    }
}

void SkillAdapter::InitProps()
{
    m_baseProps.fill(std::nullopt);
    m_props.fill(std::nullopt);
    if (!m_curCfg) {
        return;
    }
    m_damageBase = (m_missileCfg ? m_missileCfg->Damage : m_curCfg->Damage) / DAMAGE_SCALE;
    float range = 0;
    if (m_missileCfg) {
        range = m_missileCfg->ExplodeRange / DISTANCE_SCALE;
    } else if (m_curCfg->SkillType == static_cast<int32_t>(SkillType::RangAttack) &&
               m_curCfg->SkillPara.Length() == 2) {
        range = m_curCfg->SkillPara[0] / DISTANCE_SCALE;
    }
    const auto write = [this](UnitPropTypeIndex type, float value) {
        m_baseProps[Index(type)] = value;
        m_props[Index(type)] = value;
    };
    write(UnitPropTypeIndex::SKILL_COOL, m_coolDown);
    write(UnitPropTypeIndex::SKILL_LASTS, m_missileCfg ? m_missileCfg->MissileTick / TIME_SCALE : 0);
    write(UnitPropTypeIndex::SKILL_RANGE, range);
    write(UnitPropTypeIndex::MISSILE_DIS, m_missileCfg ? m_missileCfg->MissileLong / DISTANCE_SCALE : 0);
    write(UnitPropTypeIndex::MISSILE_SPEED, m_missileCfg ? m_missileCfg->MissileSpeed / SPEED_SCALE : 0);
    write(UnitPropTypeIndex::SKILL_DAMAGE, static_cast<float>(m_curCfg->DamageFix));
}

int32_t SkillAdapter::GetProps(SkillProps& values)
{
    values.Clear();
    if (std::none_of(m_props.begin(), m_props.end(), [](const std::optional<float>& p) { return p.has_value(); })) {
        InitProps();
    }
    for (size_t i = 0; i < m_props.size(); ++i) {
        if (m_props[i]) {
            values.Add({static_cast<UnitPropTypeIndex>(i), *m_props[i]});
        }
    }
    return values.Count();
}

void SkillAdapter::UpdateProp(int32_t type, float value, float percent)
{
    const bool debug = OrvenKit::UDebug::enabled();
    auto& log = OrvenKit::ULogFile::sharedInstance();
    if (debug) {
        log.Log("修改技能属性：type={0} value={1} percent={2}", type, value, percent);
    }
    if (type < 0 || type >= static_cast<int32_t>(UnitPropTypeIndex::PROPT_MAX)) {
        return;
    }
    const size_t index = static_cast<size_t>(type);
    if (!m_baseProps[index] || !m_props[index]) {
        return;
    }
    const float base = *m_baseProps[index];
    const float old = *m_props[index];
    float& current = *m_props[index];
    switch (static_cast<UnitPropTypeIndex>(type)) {
    case UnitPropTypeIndex::SKILL_LASTS:
    case UnitPropTypeIndex::SKILL_RANGE:
    case UnitPropTypeIndex::MISSILE_DIS:
    case UnitPropTypeIndex::MISSILE_SPEED:
        current = base * (value + kPropBase) / kPropBase;
        break;
    case UnitPropTypeIndex::SKILL_DAMAGE:
        current = current + value + base * percent / kPropBase;
        break;
    case UnitPropTypeIndex::SKILL_COOL:
        if (value + kPropBase != 0) {
            current = base * kPropBase / (value + kPropBase);
        }
        break;
    default:
        break;
    }
    for (int32_t i = 0; i < m_subSkillList.Count(); ++i) {
        const Shared<SkillAdapter> subSkill = m_subSkillList[i];
        subSkill->UpdateProp(type, value, percent);
    }
    if (debug) {
        log.Log("修改技能属性：type={0} old={1} new={2}", type, old, current);
    }
}

float SkillAdapter::GetProp(UnitPropTypeIndex type) const
{
    if (type == UnitPropTypeIndex::None || type == UnitPropTypeIndex::PROPT_MAX) {
        return 0;
    }
    return m_props[Index(type)].value_or(0.0f);
}

void SkillAdapter::Tick(float dt)
{
    if (!m_enable) {
        return;
    }
    m_delayQueue.Tick(dt);
    for (int32_t i = 0; i < m_subSkillList.Count(); ++i) {
        const Shared<SkillAdapter> subSkill = m_subSkillList[i];
        subSkill->Tick(dt);
    }
    if (const Shared<IProducer> producer = m_producer) {
        producer->Tick(dt);
    }
    if (m_firstCoolDown > 0) {
        m_firstCoolDown -= dt;
        return;
    }
    Cooling(dt);
}

void SkillAdapter::Cooling(float dt)
{
    if (m_collLeftTime > 0) {
        m_collLeftTime = std::max(m_collLeftTime - dt, 0.0f);
        if (const Ref<BattleUIOpt> display = BattleUIOpt::Current(); display && m_collLeftTime > 0) {
            display->ShowCoolingUI(*this, id(), coolDown(), coolDown() - m_collLeftTime);
        }
    }
    if (m_collLeftTime <= 0 && m_autoEmit) {
        UseSkill();
    }
}

void SkillAdapter::UseSkill()
{
    if (isCooling() || m_skillUsing) {
        return;
    }
    m_skillUsing = true;
    const bool cast = Use();
    m_skillUsing = false;
    if (cast) {
        m_collLeftTime = coolDown() + castTime();
    }
}

void SkillAdapter::StartCoolDown()
{
    m_skillUsing = false;
    m_collLeftTime = coolDown() + castTime();
}

void SkillAdapter::FixCoolDown(float value, float percent)
{
    if (isCooling()) {
        m_collLeftTime = std::max(m_collLeftTime + value / TIME_SCALE + percent / kPropBase * coolDown(), 0.0f);
    }
}

void SkillAdapter::FixMissileSpeed(int32_t missileId, float speed)
{
    if (m_missileCfg && m_missileCfg->id == missileId) {
        m_fixMissileSpeed = speed;
        m_fixMissileId = missileId;
    }
}

bool SkillAdapter::Use(const List<TargetInfo>* inputTargets)
{
    const Shared<SkillHost> unit = host();
    if (!unit || unit->isSkillHostDead()) {
        return false;
    }
    if (m_curCfg && m_curCfg->CastWarning.Length() == 2 && m_showCastWarning && m_curCfg->CastWarning[0] >= 1) {
        if (m_curCfg->CastWarning[1] == 0) {
            m_showCastWarning = false;
        }
        if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
            display->ShowWarning(m_curCfg->CastWarning[0], 3);
        }
    }
    bool cast = false;
    // Held across the call: an emission may drop the producer.
    if (const Shared<IProducer> producer = m_producer) {
        try {
            cast = producer->Emit(inputTargets);
        } catch (const std::exception& error) {
            OrvenKit::ULogFile::sharedInstance().LogError(error.what());
            cast = false;
        }
    }
    if (cast) {
        try {
            EmitSubSkill();
        } catch (const std::exception& error) {
            OrvenKit::ULogFile::sharedInstance().LogError(error.what());
        }
        SkillUtility::OnSkillEmit(id(), Entity::Null, unit->entity());
        if (m_curCfg && m_curCfg->KillSelf != 0) {
            QueueSelfKill();
        }
    }
    // The first queued action becomes current now, and counts from the next tick.
    m_delayQueue.Tick(0);
    return cast;
}

int32_t SkillAdapter::CurrentBulletNum() const
{
    return m_producer ? m_producer->GetBulletCount() : 0;
}

void SkillAdapter::ReCaculatDelayTime(const Skill& skillCfg, float cast, float& delay)
{
    if (skillCfg.GroupCast == -1) {
        delay = cast;
    } else if (skillCfg.GroupCast == 0) {
        delay = 0;
    } else if (skillCfg.GroupCast >= 1) {
        delay = skillCfg.GroupCast / TIME_SCALE;
    }
}

float SkillAdapter::coolDown() const
{
    float value = GetProp(UnitPropTypeIndex::SKILL_COOL) * std::max(1 - m_fixCoolDownValue, kMinCoolDownFactor);
    const Shared<SkillHost> unit = host();
    if (unit && m_curCfg && unit->isArenaBattle()) {
        value = value * m_curCfg->PvpCooldown / 100;
    }
    return value;
}

float SkillAdapter::castTime() const
{
    return m_curCfg ? m_curCfg->CastTime / TIME_SCALE : 0;
}

float SkillAdapter::stopMoveTime() const
{
    return m_curCfg ? m_curCfg->StopTime / TIME_SCALE : 0;
}

float SkillAdapter::targetDelay() const
{
    return m_curCfg ? m_curCfg->TargerDelay / TIME_SCALE : 0;
}

float SkillAdapter::missileSpeed() const
{
    return GetProp(UnitPropTypeIndex::MISSILE_SPEED) * m_fixMissileSpeed;
}

float SkillAdapter::damageLv() const
{
    const Shared<SkillHost> unit = host();
    if (!unit || !m_curCfg) {
        return 0;
    }
    const int32_t perLevel = m_missileCfg ? m_missileCfg->DamageLv : m_curCfg->DamageLv;
    return perLevel / DAMAGE_SCALE * static_cast<float>(unit->heroLevel());
}

float SkillAdapter::damageFix() const
{
    float value = GetProp(UnitPropTypeIndex::SKILL_DAMAGE);
    const Shared<SkillHost> unit = host();
    if (unit && m_curCfg && unit->isArenaBattle() && m_curCfg->DamagePvp > 0) {
        value = value * m_curCfg->DamagePvp / DAMAGE_SCALE;
    }
    return value;
}

float SkillAdapter::damagePre() const
{
    return m_curCfg ? m_curCfg->DamagePre / DAMAGE_SCALE : 0;
}

bool SkillAdapter::isHitBack() const
{
    if (m_missileCfg) {
        return m_missileCfg->DamageRepel == 1;
    }
    return m_curCfg && m_curCfg->DamageRepel == 1;
}

int32_t SkillAdapter::hitType() const
{
    return m_curCfg ? m_curCfg->HitType : 0;
}

int32_t SkillAdapter::hostSelfKill() const
{
    return m_curCfg ? m_curCfg->KillSelf : 0;
}

void SkillAdapter::AddLinkedPassive()
{
    const Shared<SkillHost> unit = host();
    if (!m_curCfg || !unit) {
        return;
    }
    for (const int32_t group : m_curCfg->AddPassive) {
        if (group > 0) {
            OrvenKit::ULogFile::sharedInstance().Log("通过主动技能的AddPassive添加被动 -> {0}", m_groupID);
            unit->AddSkill(group, SkillUseType::Passive, 1, true);
        }
    }
}

void SkillAdapter::RemoveLinkedPassive()
{
    const Shared<SkillHost> unit = host();
    if (!m_curCfg || !unit) {
        return;
    }
    for (const int32_t group : m_curCfg->AddPassive) {
        if (group > 0) {
            OrvenKit::ULogFile::sharedInstance().Log("删除AddPassive被动技能 -> {0}", m_groupID);
            unit->DelSkill(group, true);
        }
    }
}

void SkillAdapter::Reset()
{
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
        display->HideCoolingUI(*this, id());
    }
    RemoveSkillRange();
    if (const Shared<IProducer> producer = std::exchange(m_producer, nullptr)) {
        producer->Dispose();
    }
    RemoveLinkedPassive();
}

void SkillAdapter::UnInit()
{
    Reset();
    ReleaseSubSkills();
    if (const Shared<EquipUnit> bound = std::exchange(m_weapon, nullptr).Lock()) {
        bound->UnInit();
    }
    m_delayQueue.Clear();
}

void SkillAdapter::BindWeapon(Engine::Weak<EquipUnit> equipUnit)
{
    if (const Shared<EquipUnit> bound = m_weapon.Lock()) {
        bound->UnInit();
    }
    m_weapon = std::move(equipUnit);
}

void SkillAdapter::SetSkillRange()
{
    if (const Shared<SkillHost> unit = host(); unit && !m_rangeSrcPath.empty()) {
        unit->AddChildToSlot(m_rangeSlotName, m_rangeSrcPath, true);
    }
}

void SkillAdapter::RemoveSkillRange()
{
    if (const Shared<SkillHost> unit = host(); unit && !m_rangeSrcPath.empty()) {
        unit->RemoveChildFromSlot(m_rangeSlotName, m_rangeSrcPath);
    }
}

List<TargetInfo>& SkillAdapter::RefreshTargets()
{
    CheckTargets(0);
    const Shared<SkillHost> unit = host();
    SkillUtility::SearchTargets(id(), m_targets, m_targetPos, firePos(), defaultDir(),
                                unit ? unit->skillCamp() : UnitCampType::unkown);
    return m_targetPos;
}

const List<Entity>& SkillAdapter::targets()
{
    CheckTargets(0);
    return m_targets;
}

void SkillAdapter::CheckTargets(float maxRadius)
{
    SkillUtility::CheckTargetsState(m_targets, defaultPos(), maxRadius);
}

void SkillAdapter::OnBeforeSkillEmit()
{
    StopMove(0);
    const Shared<SkillHost> unit = host();
    if (unit) {
        unit->OnBeforeSkillEmit(*this);
    }
    BattleEvents::NotifySkillEmit(m_groupID, unit ? unit->entity() : Entity::Null);
}

void SkillAdapter::StopMove(float keepTime)
{
    if (keepTime == 0) {
        if (!m_curCfg) {
            return;
        }
        keepTime = stopMoveTime();
    }
    if (keepTime <= 0) {
        return;
    }
    ECS::GameWorld::sharedInstance().SetOrAddComponentData(hostPositionEntity(),
                                                           ECS::StopMoveComponent{true, keepTime, 0});
}

Engine::Ref<OrvenKit::VFXffect> SkillAdapter::OnSkillEmit(Vector2 pos, Vector2 dir, bool playCastVfx)
{
    Engine::Ref<OrvenKit::VFXffect> looping;
    if (m_curCfg) {
        if (!m_curCfg->CastSound.empty()) {
            SFX::Post(m_curCfg->CastSound, {.position = Engine::Vector3(pos.x, pos.y, 0),
                                            .tag = SkillUtility::CreateSoundTag(id(), kCastSound),
                                            .tagLimit = m_curCfg->CastSoundMax});
        }
        const auto shake = m_curCfg->CamshakeCast;
        if (shake.Length() == 4) {
            if (const Ref<BattleScene> scene = BattleScene::Current()) {
                scene->ShakeCamera(shake[0], static_cast<float>(shake[1]) / TIME_SCALE,
                                   static_cast<float>(shake[2]) / SHAK_SCALE, static_cast<float>(shake[3]) / TIME_SCALE,
                                   CameraShakeTag::Cast);
            }
        }
    }
    if (playCastVfx) {
        const Shared<EquipUnit> bound = weapon();
        const Engine::Ref<OrvenKit::VFXffect> effect = bound ? bound->OnSkillEmit(*this, dir) : PlayCastVfxAt(dir);
        if (effect && effect->isLoop()) {
            looping = effect;
        }
    }
    if (const Shared<SkillHost> unit = host()) {
        unit->OnSkillEmit(*this, pos, dir);
    }
    return looping;
}

Engine::Ref<OrvenKit::VFXffect> SkillAdapter::PlayCastVfxAt(Vector2 dir)
{
    const Shared<SkillHost> unit = host();
    if (!unit || m_castSrc.path().empty()) {
        return {};
    }
    const float angle = Engine::SignedAngle(Vector2(1, 0), dir);
    if (unit->HasSlot(kCastSlot)) {
        return unit->PlayVfxInSlot(kCastSlot, m_castSrc.path(), m_castSrc.scale(), angle, VfxTag::Cast);
    }
    const Ref<BattleScene> scene = BattleScene::Current();
    if (!scene) {
        return {};
    }
    const Vector2 at = unit->SlotPosition(kCastSlot);
    return scene->PlayVfx(m_castSrc.path(), at.x, at.y, m_castSrc.scale(), angle, nullptr, nullptr, VfxTag::Cast);
}

} // namespace TansyGame
