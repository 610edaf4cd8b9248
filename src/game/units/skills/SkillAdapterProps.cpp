// A skill's properties: those that its rows give at a level, the changes that effects make to them, and the figures
// that the producers read.

#include "game/tables/Skill.h"
#include "game/tables/SkillMissile.h"
#include "game/units/skills/SkillAdapter.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

#include <algorithm>

namespace TansyGame {

using DBConfig::Skill;
using Engine::Shared;
using ScaleDefine::DAMAGE_SCALE;
using ScaleDefine::DISTANCE_SCALE;
using ScaleDefine::SPEED_SCALE;
using ScaleDefine::TIME_SCALE;

namespace {

/// A skill's cool-down never drops below this share of its row's, whatever reduces it.
constexpr float kMinCoolDownFactor = 0.1f;
/// Property changes are in 1/10000 of the base value.
constexpr float kPropBase = 10000;

// There is no range check here: the property arrays hold `PROPT_MAX` entries, so callers must rule
// out `PROPT_MAX` and anything beyond it first.
size_t Index(UnitPropTypeIndex type)
{
    return static_cast<size_t>(type);
}

} // namespace

void SkillAdapter::InitProps()
{
    // Both arrays are emptied first, so changes made by `UpdateProp` do not survive, and a skill
    // without a row reads 0 for every property.
    m_baseProps.fill(std::nullopt);
    m_props.fill(std::nullopt);
    if (!m_curCfg) {
        return;
    }
    // When the skill fires a missile, the missile's row supplies the damage and the skill's own
    // `Damage` is not read. `damageLv` picks its row the same way, so the two parts of `damage()`
    // match.
    m_damageBase = (m_missileCfg ? m_missileCfg->Damage : m_curCfg->Damage) / DAMAGE_SCALE;
    // The range is the missile's explosion range, or the first parameter of a `RangAttack` row
    // that has exactly two. Any other skill keeps 0.
    float range = 0;
    if (m_missileCfg) {
        range = m_missileCfg->ExplodeRange / DISTANCE_SCALE;
    } else if (m_curCfg->SkillType == static_cast<int32_t>(SkillType::RangAttack) &&
               m_curCfg->SkillPara.Length() == 2) {
        range = m_curCfg->SkillPara[0] / DISTANCE_SCALE;
    }
    // Base and current start equal. `UpdateProp` later moves only the current value and keeps the
    // base as the reference for its percentages.
    const auto write = [this](UnitPropTypeIndex type, float value) {
        m_baseProps[Index(type)] = value;
        m_props[Index(type)] = value;
    };
    // `m_coolDown` is read here, so it must already hold the level's cool-down when this method
    // runs.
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
    // Properties are filled only while none is set, so asking for them does not undo changes
    // already made.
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
    // Only properties that `InitProps` wrote can change. Any other type stops here and is not
    // passed on to the sub-skills either.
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
        // This is computed from the base, so a new value replaces the last one and `percent` is
        // not used. With base 5, a value of 2000 gives 6, and a later 1000 gives 5.5, not 6.6.
        current = base * (value + kPropBase) / kPropBase;
        break;
    case UnitPropTypeIndex::SKILL_DAMAGE:
        // Damage accumulates instead, with the percentage always taken from the base. With base
        // and current at 100, value 20 and percent 1500 give 135, and the same call again gives
        // 170. Undoing a change takes a call with both figures negated.
        current = current + value + base * percent / kPropBase;
        break;
    case UnitPropTypeIndex::SKILL_COOL:
        // The value acts as a rate that divides the base: at 10 seconds, 2500 gives 10 * 10000 /
        // 12500 = 8 seconds. A value of -10000 would divide by zero, so it leaves the cool-down
        // unchanged.
        if (value + kPropBase != 0) {
            current = base * kPropBase / (value + kPropBase);
        }
        break;
    default:
        break;
    }
    // Each sub-skill applies the same change to its own base values, and passes it on to its own
    // sub-skills.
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

void SkillAdapter::FixCoolDown(float value, float percent)
{
    if (isCooling()) {
        // The percentage refers to the current `coolDown()`, with its reductions, not to the time
        // left. With 3 seconds left of 10, value -500 and percent -1000 leave 3 - 0.5 - 1 = 1.5
        // seconds. Stopping at 0 ends the cool-down.
        m_collLeftTime = std::max(m_collLeftTime + value / TIME_SCALE + percent / kPropBase * coolDown(), 0.0f);
    }
}

void SkillAdapter::FixMissileSpeed(int32_t missileId, float speed)
{
    // The factor is taken only when the skill fires that very missile, and it replaces the
    // previous factor rather than multiplying it.
    if (m_missileCfg && m_missileCfg->id == missileId) {
        m_fixMissileSpeed = speed;
        m_fixMissileId = missileId;
    }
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
    // The summed reductions are a share of the current property: 0.3 turns 10 seconds into 7,
    // while 1.2 would go negative and is held at a tenth, 1 second.
    float value = GetProp(UnitPropTypeIndex::SKILL_COOL) * std::max(1 - m_fixCoolDownValue, kMinCoolDownFactor);
    const Shared<SkillHost> unit = host();
    // The arena's percentage comes after that floor, so a `PvpCooldown` of 80 turns the 1 second
    // into 0.8.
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
    // The factor multiplies whatever `UpdateProp` made of the speed: 6 with a factor of 1.5 gives
    // 9.
    return GetProp(UnitPropTypeIndex::MISSILE_SPEED) * m_fixMissileSpeed;
}

float SkillAdapter::damageLv() const
{
    const Shared<SkillHost> unit = host();
    if (!unit || !m_curCfg) {
        return 0;
    }
    const int32_t perLevel = m_missileCfg ? m_missileCfg->DamageLv : m_curCfg->DamageLv;
    // `heroLevel()` is 0 for units that are neither the hero nor its followers, so their
    // `damage()` is the base alone.
    return perLevel / DAMAGE_SCALE * static_cast<float>(unit->heroLevel());
}

float SkillAdapter::damageFix() const
{
    float value = GetProp(UnitPropTypeIndex::SKILL_DAMAGE);
    const Shared<SkillHost> unit = host();
    // A `DamagePvp` of 0 or less means no arena adjustment, not zero damage.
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
    // A missile's row settles this alone: if it does not repel, the skill's own flag is not
    // consulted.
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

} // namespace TansyGame
