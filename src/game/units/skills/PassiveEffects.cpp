/*
 * Applies what a passive skill grants by sending a flat amount and a percentage to the unit or to
 * one of its skills, or by adding buffs, and takes it back by sending the negated amounts. The two
 * property effects are one-shot: Active latches m_active, Deactive reverses nothing unless that
 * latch is set, and a later Active does nothing, so a new level needs a new object. Deactive also
 * sets m_deactive, after which skills added later get nothing from the effect. The unit is held
 * weakly there and locked for each use.
 */
#include "game/units/skills/PassiveEffects.h"

#include "game/battle/combat/BuffUtility.h"
#include "game/battle/combat/CombatLog.h"
#include "game/units/UnitPropKinds.h"
#include "game/units/skills/SkillAdapter.h"

namespace TansyGame {

using Engine::Shared;

namespace {

constexpr int32_t kSkillDamage = static_cast<int32_t>(UnitPropTypeIndex::SKILL_DAMAGE);

} // namespace

ChangeProp::ChangeProp(Engine::Weak<SkillHost> host, UnitPropTypeIndex propIndex, int32_t changeValue,
                       float changePercent, bool needReverse)
    : m_host(std::move(host)),
      m_percent(changePercent),
      m_needReverse(needReverse),
      m_propId(propIndex),
      m_changeValue(changeValue)
{}

void ChangeProp::Active()
{
    if (m_active) {
        return;
    }
    m_active = true;
    CombatLog::Debug("通过被动修改属性:{0} -> {1}  {2}", static_cast<int32_t>(m_propId), m_changeValue, m_percent);
    if (const Shared<SkillHost> host = m_host.Lock()) {
        host->UpdateProp(m_propId, static_cast<float>(m_changeValue), m_percent);
    }
}

// Meant for one call per object: m_active stays set afterwards, and PassiveSkill::RemoveEffect
// drops the object right after calling this.
void ChangeProp::Deactive()
{
    m_deactive = true;
    const Shared<SkillHost> host = m_host.Lock();
    if (!m_active || !m_needReverse || !host) {
        return;
    }
    // A special property keeps its flat part: only the share of the base is taken back.
    const float value = IsSpecialProp(m_propId) ? 0 : -static_cast<float>(m_changeValue);
    // With a flat 50 and a share of 1000, an ordinary property receives -50 and -1000, a special
    // one 0 and -1000.
    host->UpdateProp(m_propId, value, -m_percent);
    CombatLog::Debug("通过被动恢复修改属性:{0} -> {1}  {2}", static_cast<int32_t>(m_propId), value, -m_percent);
}

void ChangeProp::OnActiveAdded(SkillAdapter* skill)
{
    if (skill && !m_deactive && IsSkillProp(m_propId)) {
        skill->UpdateProp(static_cast<int32_t>(m_propId), static_cast<float>(m_changeValue), m_percent);
    }
}

ChangeSkillDamage::ChangeSkillDamage(Engine::Weak<SkillHost> host, int32_t skillGroupId, int32_t changeValue,
                                     float changePercent, bool needReverse)
    : m_host(std::move(host)),
      m_percent(changePercent),
      m_skillGroupId(skillGroupId),
      m_changeValue(changeValue),
      m_needReverse(needReverse)
{}

void ChangeSkillDamage::Active()
{
    if (m_active) {
        return;
    }
    m_active = true;
    CombatLog::Debug("通过被动修改技能伤害值:{0} -> {1} {2}", m_skillGroupId, m_changeValue, m_percent);
    const Shared<SkillHost> host = m_host.Lock();
    if (const Shared<SkillAdapter> skill = host ? host->FindActiveSkill(m_skillGroupId) : nullptr) {
        skill->UpdateProp(kSkillDamage, static_cast<float>(m_changeValue), m_percent);
    }
}

// The skill is looked up again at this moment, so when the unit no longer has it there is nothing
// to reverse and nothing is logged.
void ChangeSkillDamage::Deactive()
{
    m_deactive = true;
    if (!m_active || !m_needReverse) {
        return;
    }
    const Shared<SkillHost> host = m_host.Lock();
    if (const Shared<SkillAdapter> skill = host ? host->FindActiveSkill(m_skillGroupId) : nullptr) {
        skill->UpdateProp(kSkillDamage, -static_cast<float>(m_changeValue), -m_percent);
        CombatLog::Debug("通过被动恢复技能伤害值:{0} -> {1} {2}", m_skillGroupId, -m_changeValue, -m_percent);
    }
}

void ChangeSkillDamage::OnActiveAdded(SkillAdapter* skill)
{
    if (skill && !m_deactive && skill->group() == m_skillGroupId) {
        skill->UpdateProp(kSkillDamage, static_cast<float>(m_changeValue), m_percent);
    }
}

// The ids are copied into m_buffs, so the effect does not depend on how long the caller's array
// lives.
AddBuffs::AddBuffs(OrvenKit::TArrayView<int32_t> buffs, Engine::Entity host)
    : m_buffs(buffs.begin(), buffs.end()), m_host(host)
{}

// There is no latch here: with ids 11, 0 and 12, three calls request 11 and 12 three times each
// and skip 0, while Deactive requests one deletion of each.
void AddBuffs::Active()
{
    for (const int32_t id : m_buffs) {
        if (id > 0) {
            CombatLog::Debug("通过被动添加buff:{0}", id);
            BuffUtility::AddBuff(m_host, m_host, id, Engine::Entity::Null);
        }
    }
}

void AddBuffs::Deactive()
{
    for (const int32_t id : m_buffs) {
        if (id > 0) {
            CombatLog::Debug("通过被动删除buff:{0}", id);
            BuffUtility::DeleteBuff(m_host, id);
        }
    }
}

} // namespace TansyGame
