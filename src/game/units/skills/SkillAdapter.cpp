#include "game/units/skills/SkillAdapter.h"

#include "engine/core/Service.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Skill.h"
#include "game/tables/SkillMissile.h"
#include "game/tables/SkillMix.h"
#include "game/units/EquipUnit.h"
#include "game/units/skills/MissileUtility.h"
#include "game/units/skills/SkillUtility.h"
#include "game/units/skills/producers/ChargeSkill.h"
#include "game/units/skills/producers/MissileProducer.h"
#include "game/units/skills/producers/SkillProducer.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/pools/GlobalBuffer.h"

#include <algorithm>
#include <exception>

namespace TansyGame {

using DBConfig::Skill;
using DBConfig::SkillMissile;
using Engine::Entity;
using Engine::Shared;
using Engine::Vector2;
using OrvenKit::List;
using ScaleDefine::DISTANCE_SCALE;
using ScaleDefine::TIME_SCALE;

namespace {

/// A row's `TargetType` that aims at points on a circle about the caster.
constexpr int32_t kTargetsOnACircle = 2;

Shared<IProducer> MakeArea(SkillAdapter& skill, const Skill& row)
{
    const auto& para = row.SkillPara;
    return Engine::MakeShared<SkillProducer>(skill,
                                             SkillBaseData{para[0] / DISTANCE_SCALE, static_cast<float>(para[1]), 0});
}

Shared<IProducer> MakeSummon(SkillAdapter& skill, const Skill& row)
{
    return Engine::MakeShared<SkillProducer>(skill, SkillBaseData{0, 0, row.SkillPara[0]});
}

Shared<IProducer> MakeClipShooter(SkillAdapter& skill, const Skill& row)
{
    return Engine::MakeShared<MissileProducer>(skill, SkillMissile::Get(row.SkillPara[0]),
                                               MissleBaseData{row.BulletNum, row.CoolDown[1] / TIME_SCALE});
}

Shared<IProducer> MakeSpawner(SkillAdapter& skill, const Skill& row)
{
    return Engine::MakeShared<MissileProducer>(skill, SkillMissile::Get(row.SkillPara[0]),
                                               MissleBaseData{row.BulletNum, 0});
}

Shared<IProducer> MakeCharge(SkillAdapter& skill, const Skill& row)
{
    const auto& para = row.SkillPara;
    return Engine::MakeShared<ChargeSkill>(skill, ChargeSkillData{para[1] / TIME_SCALE, para[0] / DISTANCE_SCALE});
}

/// The producer of each skill type, by its value.
struct ProducerMakers {
    std::array<ProducerMaker, 10> makers{nullptr,     MakeArea,   MakeClipShooter, MakeClipShooter, MakeSpawner,
                                         MakeSpawner, MakeSummon, MakeArea,        MakeClipShooter, MakeCharge};
};

/// The type of a row whose producer can be made, else `Unknown`.
SkillType ProducerType(const Skill& row)
{
    const SkillType type = ToSkillType(row.SkillType);
    return HasProducerValues(type, row.SkillPara.Length(), row.CoolDown.Length()) ? type : SkillType::Unknown;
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

void SkillAdapter::LoadPool()
{
    if (m_skills.Count() > 0) {
        return;
    }
    m_skills = Skill::GetListByGroupId(m_groupID);
    std::stable_sort(m_skills.begin(), m_skills.end(),
                     [](const Row<Skill>& a, const Row<Skill>& b) { return a->Lv < b->Lv; });
    // A producer binds its skill as it is made: those of the levels that a level-up reaches are made with the pool, as
    // the skill is gained, rather than in the frame of the chest's or the level's choice that brings the level.
    m_levelsProducers.assign(static_cast<size_t>(m_skills.Count()), nullptr);
    for (int32_t level = 2; level <= m_skills.Count(); ++level) {
        if (m_skills[level - 2]->NextId > 0) {
            m_levelsProducers[static_cast<size_t>(level - 1)] = MakeProducer(*m_skills[level - 1]);
        }
    }
}

Shared<IProducer> SkillAdapter::MakeProducer(const Skill& row)
{
    const ProducerMaker maker = Engine::Service<ProducerMakers>().makers[static_cast<size_t>(ProducerType(row))];
    return maker ? maker(*this, row) : nullptr;
}

Shared<IProducer> SkillAdapter::TakeProducer()
{
    const auto index = static_cast<size_t>(m_level - 1);
    if (m_level >= 1 && index < m_levelsProducers.size() && m_skills[m_level - 1] == m_curCfg &&
        m_levelsProducers[index]) {
        return std::exchange(m_levelsProducers[index], nullptr);
    }
    return MakeProducer(*m_curCfg);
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
    const Row<SkillMissile> missile = m_missileCfg;
    Reset();
    m_level = std::min(level, m_skills.Count());
    m_curCfg = m_skills[m_level - 1];
    ReleasePoolsLeftBehind(missile);
    RefreshSkill();
    AddLinkedPassive();
}

void SkillAdapter::LevelUp()
{
    LoadPool();
    const Row<SkillMissile> missile = m_missileCfg;
    Reset();
    if (m_curCfg && m_curCfg->NextId > 0 && m_skills.Count() > m_level) {
        m_curCfg = m_skills[m_level];
        ++m_level;
    }
    ReleasePoolsLeftBehind(missile);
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
    return ProducerType(*m_curCfg);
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
        // Once for the skill's missile: filled then for every level, the pools need nothing at a level-up, whose
        // frame would count only the units that wait in them, not those in flight, and make as many again.
        if (m_preparedMissile != m_curCfg->SkillPara[0]) {
            PrepareMissiles();
        }
    }
    ReserveHitEffects();
    ReserveTargets();
    if (type != SkillType::Unknown) {
        m_producer = TakeProducer();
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

void SkillAdapter::ReserveHitEffects()
{
    // Reserving an effect's pool makes its path and a list of its instances even when the pool is full, and spawns
    // what a level's new effect lacks: a level-up, in the frame of a chest's or a level's choice, finds those of its
    // level reserved with the level that the skill was gained at, and reserves nothing. A level below them, or a row
    // outside the pool, reserves its own.
    const bool inPool = m_level >= 1 && m_level <= m_skills.Count() && m_skills[m_level - 1] == m_curCfg;
    if (inPool && m_hitEffectsFromLevel >= 1 && m_level >= m_hitEffectsFromLevel) {
        return;
    }
    if (!SkillUtility::ReserveHitVfx(m_curCfg->id) || !inPool) {
        return;
    }
    for (int32_t level = m_level + 1; level <= m_skills.Count(); ++level) {
        SkillUtility::ReserveHitVfx(m_skills[level - 1]->id);
    }
    m_hitEffectsFromLevel = m_level;
}

void SkillAdapter::ReserveTargets()
{
    // A cast's search fills the skill's lists with as many targets as its row aims at, and the caster's place after
    // them, and a shot copies them into a borrowed list: each takes that room as the skill is gained, where the first
    // casts grew them by steps. The room is that of the level that aims at the most, of this one and those above it,
    // so that a level-up, in the frame of a chest's or a level's choice, finds it already taken.
    int32_t most = 0;
    const auto reserveFor = [&most](const Skill& row) {
        most = std::max(most, row.TargerNum);
        if (row.TargetType == kTargetsOnACircle) {
            SkillUtility::ReserveCircle(row.TargetPara);
        }
    };
    reserveFor(*m_curCfg);
    for (int32_t level = m_level + 1; level <= m_skills.Count(); ++level) {
        reserveFor(*m_skills[level - 1]);
    }
    const auto aimed = static_cast<size_t>(most);
    m_targets.reserve(aimed);
    m_targetPos.reserve(aimed + 1);
    OrvenKit::GlobalBuffer<TargetInfo>::Get().reserve(aimed + 1);
}

void SkillAdapter::PrepareMissiles()
{
    // As the skill is gained, not at its first cast, in the middle of play; and for every level above that fires the
    // same missile, so that a level-up, in the frame of a chest's or a level's choice, finds its pools full. Each level
    // shoots so many at each target, at as many targets as it seeks, every cool-down.
    const int32_t missile = m_curCfg->SkillPara[0];
    m_preparedMissile = missile;
    const auto prepare = [missile](const Skill& row, SkillType type) {
        if (!IsMissileType(type) || row.SkillPara[0] != missile) {
            return;
        }
        const int32_t shots = ProducerFireCount(row, type) * (row.TargetType != 0 ? std::max(row.TargerNum, 1) : 1);
        MissileUtility::Prepare(missile, shots, row.CoolDown.Length() > 0 ? row.CoolDown[0] / TIME_SCALE : 0);
    };
    prepare(*m_curCfg, CheckAndGetSkillType());
    for (int32_t level = m_level + 1; level <= m_skills.Count(); ++level) {
        const Skill& row = *m_skills[level - 1];
        const SkillType type = ToSkillType(row.SkillType);
        prepare(row,
                HasProducerValues(type, row.SkillPara.Length(), row.CoolDown.Length()) ? type : SkillType::Unknown);
    }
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
        OrvenKit::ULogFile::sharedInstance().Log(kKilledItsCasterLine);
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
            display->ShowCoolingUI(*this, id(), coolDown(), dt);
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

void SkillAdapter::ReleasePoolsLeftBehind(const Row<SkillMissile>& missile)
{
    const SkillType type = CheckAndGetSkillType();
    const int32_t next = IsMissileType(type) ? m_curCfg->SkillPara[0] : 0;
    if (missile && missile->id != next) {
        MissileUtility::ClearMissilePool(missile->id);
        m_preparedMissile = 0;
    }
}

void SkillAdapter::UnInit()
{
    if (m_missileCfg) {
        MissileUtility::ClearMissilePool(m_missileCfg->id);
        m_preparedMissile = 0;
    }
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

} // namespace TansyGame
