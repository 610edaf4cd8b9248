/*
 * Holds the action behind each skill-effect type and finds it by the type's number.
 * `EffectActionOf` returns a function pointer, which is then run with an `EffectCall` whose A, B
 * and C mean something different to each action. An action converts those table integers, settles
 * what a removal means for its type, and leaves the change itself to `EffectUtility` or
 * `BuffUtility`. No record of past calls is kept, so where a removal works by negating amounts, it
 * cancels the earlier change only if it arrives with the same values and count.
 */
#include "game/battle/combat/SkillEffectTable.h"

#include "game/battle/combat/BuffUtility.h"
#include "game/battle/combat/CombatLog.h"
#include "game/battle/combat/EffectUtility.h"
#include "game/tables/runtime/Scales.h"
#include "game/units/UnitPropKinds.h"
#include "game/units/UnitPropType.h"

#include <array>

namespace TansyGame {

namespace {

const char* Word(bool remove)
{
    return remove ? "移除" : "触发";
}

/// The property of the tables' id `propId` changes by `count` times the value and the percentage. A removal
/// takes the change back, except the value of a special property.
void ChangeProp(Entity target, int32_t propId, int32_t value, int32_t percent, bool remove, int32_t count)
{
    if (propId < 1) {
        return;
    }
    const UnitPropTypeIndex index = UnitPropTypeMapping::ToIndex(propId);
    if (index == UnitPropTypeIndex::None) {
        return;
    }
    // With count 3, value 50 and percent 10 this gives 150 and 30. A removal passes -150 and -30,
    // or 0 and -30 when the property is special.
    float byValue = static_cast<float>(count * value);
    float byPercent = static_cast<float>(count * percent);
    if (remove) {
        byValue = IsSpecialProp(index) ? 0 : -byValue;
        byPercent = -byPercent;
    }
    EffectUtility::DoChangeProp(target, index, byValue, byPercent);
    CombatLog::Debug("{0}效果:修改属性 {1} {2} {3} count={4}", Word(remove), propId, byValue, byPercent, count);
}

void ApplyAddBuff(const EffectCall& e)
{
    // A removal takes no buff off and only writes the log line. Stacking is done by repeated
    // calls: count 3 adds the buff three times, count 0 not at all.
    if (!e.remove) {
        for (int32_t i = 0; i < e.count; ++i) {
            BuffUtility::AddBuff(e.host, e.target, e.A, Entity{});
        }
    }
    CombatLog::Debug("{0}效果:添加buff {1} count={2}", Word(e.remove), e.A, e.count);
}

void ApplyPassiveSkill(const EffectCall& e)
{
    EffectUtility::DoPassiveSkill(e.target, e.A, e.remove, e.count);
    CombatLog::Debug("{0}效果:添加被动技能 {1} count={2}", Word(e.remove), e.A, e.count);
}

void ApplyUseSkill(const EffectCall& e)
{
    // The skill is used once whatever the count, and a removal has nothing to repeat or take back.
    if (!e.remove) {
        EffectUtility::DoUseSkill(e.target, e.A);
    }
    CombatLog::Debug("{1}效果:使用技能 {0}", e.A, Word(e.remove));
}

/// B 1 gives the skill as a sub-skill of the target, B 0 to the hero through the skill pool, any other B nothing.
void ApplyAddSkill(const EffectCall& e)
{
    if (e.B == 1) {
        EffectUtility::DoAddAutoTickSkill(e.target, e.A, e.remove, e.count);
        CombatLog::Debug("{0}效果:添加技能(附属技能) {1} count ={2}", Word(e.remove), e.A, e.count);
    } else if (e.B == 0) {
        EffectUtility::DoAddSkill(e.A, e.remove, e.count);
        CombatLog::Debug("{0}效果:添加技能 {1} count={2}", Word(e.remove), e.A, e.count);
    }
}

void ApplySpawnMonsterInrease(const EffectCall& e)
{
    // A removal sends 0 for the same A: A 2 with B 3 goes out as (2, 3) and later as (2, 0). The
    // count plays no part, and a row with A or B below 1 changes nothing either way.
    if (e.A >= 1 && e.B >= 1) {
        EffectUtility::DoSpawnMonsterInrease(e.A, e.remove ? 0 : e.B);
    }
    CombatLog::Debug("{1}效果:刷怪翻倍 {0}", e.A, Word(e.remove));
}

void ApplyLimitPlayerView(const EffectCall& e)
{
    // A is in hundredths, so 250 arrives as 2.5. The value is the same on removal, and the flag
    // alone tells the two apart.
    EffectUtility::DoLimitPlayerView(DBConfig::FromHundredths(e.A), e.remove);
    CombatLog::Debug("{1}效果:玩家视野限制 {0}", e.A, Word(e.remove));
}

void ApplySelecteSkill(const EffectCall& e)
{
    if (!e.remove) {
        EffectUtility::DoSelecteSkill();
    }
    CombatLog::Debug("{0}效果:选择技能", Word(e.remove));
}

void ApplyAddSkillDamage(const EffectCall& e)
{
    // The sign is settled here although the flag is passed as well: count 2, B 50 and C 10 give
    // 100 and 20, and a removal gives -100 and -20. Negating again further down would apply the
    // change a second time.
    const float value = static_cast<float>(e.count * e.B) * (e.remove ? -1.0f : 1.0f);
    const float percent = static_cast<float>(e.count * e.C) * (e.remove ? -1.0f : 1.0f);
    EffectUtility::DoAddSkillDamage(e.target, e.A, e.effectId, value, percent, e.remove, e.count);
    CombatLog::Debug("{0}效果:修改技能伤害值 {1} {2} {3}  count={4}", Word(e.remove), e.A, value, percent, e.count);
}

/// The values are the same on removal: the skill takes a removal's cool-down back by itself.
void ApplyFixSkillCoolDown(const EffectCall& e)
{
    const auto value = static_cast<float>(e.count * e.B);
    const auto percent = static_cast<float>(e.count * e.C);
    EffectUtility::FixSkillCoolDown(e.target, e.A, e.effectId, value, percent, e.remove, e.count);
    CombatLog::Debug("触发效果:技能冷却值 {0} {1} {2}  count={3}", e.A, value, percent, e.count);
}

void ApplyFixSkillCoolDownExt(const EffectCall& e)
{
    // The test looks at the amount before its sign is set, so the removal of a valid row passes it
    // as well. With count 1, a B equal to `kEffectRate` gives speed 1, and -1 on removal.
    if (e.count * e.B >= 1) {
        const float speed = static_cast<float>(e.count * e.B) / kEffectRate * (e.remove ? -1.0f : 1.0f);
        EffectUtility::FixSkillCoolDownExt(e.target, e.A, e.effectId, speed, e.remove, e.count);
        CombatLog::Debug("{0}效果:修正技能冷却时间 {1} {2}   count={3}", Word(e.remove), e.A, speed, e.count);
    }
}

void ApplyFixMissileSpeed(const EffectCall& e)
{
    if (e.count * e.C >= 1) {
        // A removal passes the neutral factor 1, not the inverse of the earlier one. C equal to
        // `kEffectRate` with count 2 gives factor 2; B goes through unscaled.
        const float factor = e.remove ? 1.0f : static_cast<float>(e.count * e.C) / kEffectRate;
        EffectUtility::FixMissileSpeed(e.target, e.A, e.effectId, e.B, factor, e.remove, e.count);
        CombatLog::Debug("{0}效果:修正子弹移动速度 {1} {2} {3}  count={4}", Word(e.remove), e.A, e.B, factor, e.count);
    }
}

void ApplyIce(const EffectCall& e)
{
    EffectUtility::DoIce(e.target, e.remove);
}

void ApplyHitBack(const EffectCall& e)
{
    // A push is a single event, so a removal does nothing. A is in hundredths and B in
    // milliseconds: 150 and 200 become 1.5 and 0.2.
    if (!e.remove) {
        EffectUtility::DoHitBack(e.target, DBConfig::FromHundredths(e.A), DBConfig::FromMilliseconds(e.B));
    }
}

void ApplySpriteShadowTween(const EffectCall& e)
{
    EffectUtility::DoSpriteShadowTween(e.target, DBConfig::FromHundredths(e.A), DBConfig::FromMilliseconds(e.B));
}

void ApplyAttract(const EffectCall& e)
{
    // The pull needs a second entity besides the target; without one neither the effect nor its
    // removal runs. A is used as it stands, not in hundredths.
    if (!e.other.IsNull()) {
        EffectUtility::AttractEffect(e.target, e.other, static_cast<float>(e.A), e.remove);
        CombatLog::Debug("{0}效果:牵引 {1} {2} {3}", Word(e.remove), e.target.index, e.other.index, e.A);
    }
}

void ApplyIgnorHurt(const EffectCall& e)
{
    EffectUtility::DoIgnorHurt(e.target, e.remove);
    CombatLog::Debug("{0}效果:角色无敌 ", Word(e.remove));
}

void ApplyMainPlayerChangeModel(const EffectCall& e)
{
    // The target is not passed on: the change concerns the main player, whichever unit the effect
    // was aimed at.
    EffectUtility::MainPlayerChangeModel(e.A, e.B, e.C, e.remove);
    CombatLog::Debug("{0}效果:主角变身 {1} {2} {3}", Word(e.remove), e.A, e.B, e.C);
}

void ApplyFixHp(const EffectCall& e)
{
    if (e.remove) {
        return;
    }
    // The number shown is what `DoFixHp` returns, not what the row asks for: if A is 100 and 30
    // comes back, "+30" appears. A result of 0 shows nothing but is still logged.
    const float healed = EffectUtility::DoFixHp(e.target, static_cast<float>(e.A));
    if (healed > 0) {
        EffectUtility::ShowNumber("+", healed, e.target, Engine::Vector4(216.0f / 255, 1, 0, 1));
    }
    CombatLog::Debug("{0}效果:医疗 {1} -> {2}", Word(e.remove), e.A, healed);
}

void ApplyHurt(const EffectCall& e)
{
    if (!e.remove) {
        // Both amounts grow with the count: count 2, A 100 and B 5 pass 200 and 10. The log line
        // keeps the row's own numbers beside the count.
        EffectUtility::DoHurt(e.host, e.target, static_cast<float>(e.count * e.A), static_cast<float>(e.count * e.B));
        CombatLog::Debug("{0}效果:附加伤害 {1} -> {2}  count={3}", Word(e.remove), e.A, e.B, e.count);
    }
}

// A is the tables' property id, B the flat value and C the percentage.
void ApplyChangeProp(const EffectCall& e)
{
    ChangeProp(e.target, e.A, e.B, e.C, e.remove, e.count);
}

struct EffectEntry {
    SkillEffectType type;
    EffectAction action;
};

// The order is free, since each action is stored under its type's number, but a second line for
// the same type would replace the first. A new action needs a line here.
constexpr EffectEntry kEffectEntries[] = {
    {SkillEffectType::AddBuff, ApplyAddBuff},
    {SkillEffectType::PassiveSkill, ApplyPassiveSkill},
    {SkillEffectType::UseSkill, ApplyUseSkill},
    {SkillEffectType::AddSkill, ApplyAddSkill},
    {SkillEffectType::SpawnMonsterInrease, ApplySpawnMonsterInrease},
    {SkillEffectType::LimitPlayerView, ApplyLimitPlayerView},
    {SkillEffectType::SelecteSkill, ApplySelecteSkill},
    {SkillEffectType::AddSkillDamage, ApplyAddSkillDamage},
    {SkillEffectType::FixSkillCoolDown, ApplyFixSkillCoolDown},
    {SkillEffectType::FixSkillCoolDownExt, ApplyFixSkillCoolDownExt},
    {SkillEffectType::FixMissileSpeed, ApplyFixMissileSpeed},
    {SkillEffectType::Ice, ApplyIce},
    {SkillEffectType::HitBack, ApplyHitBack},
    {SkillEffectType::SpriteShadowTween, ApplySpriteShadowTween},
    {SkillEffectType::Attract, ApplyAttract},
    {SkillEffectType::IgnorHurt, ApplyIgnorHurt},
    {SkillEffectType::MainPlayerChangeModel, ApplyMainPlayerChangeModel},
    {SkillEffectType::FixHp, ApplyFixHp},
    {SkillEffectType::Hurt, ApplyHurt},
    {SkillEffectType::ChangeProp, ApplyChangeProp},
};

/// Every type up to the highest has its slot, so that an effect finds its action by its type alone.
constexpr auto kEffectActions = [] {
    // Slots without an entry stay null. The size follows `ChangeProp`, so an entry with a higher
    // type would not compile until the size names that type.
    std::array<EffectAction, static_cast<size_t>(SkillEffectType::ChangeProp) + 1> actions{};
    for (const EffectEntry& entry : kEffectEntries) {
        actions[static_cast<size_t>(entry.type)] = entry.action;
    }
    return actions;
}();

} // namespace

// Null means that the number is out of range or has no action, so test the result before calling
// it.
EffectAction EffectActionOf(int32_t type)
{
    if (type < 0 || static_cast<size_t>(type) >= kEffectActions.size()) {
        return nullptr;
    }
    return kEffectActions[static_cast<size_t>(type)];
}

} // namespace TansyGame
