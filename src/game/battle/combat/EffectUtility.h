#pragma once

#include "engine/entities/Entity.h"
#include "game/units/UnitPropType.h"

#include <cstdint>

namespace Engine {
class EntityWorld;
}

namespace TansyGame {

using Engine::Entity;

/// What an effect does: the `type` of a "skill_effect" row. A, B and C are the row's `value_1` to `value_3`; n is the
/// stack count.
enum class SkillEffectType : int32_t {
    /// Buff A, n times; only triggers.
    AddBuff = 1,
    /// The group of passive skill A, n times; removal deletes the group.
    PassiveSkill = 2,
    /// The target uses skill A; only triggers.
    UseSkill = 4,
    /// Skill A, n times: B 1 on the target as a skill that casts by itself, B 0 to the hero through the skill pool.
    AddSkill = 5,
    /// The map's time-line of type A spawns B times its monsters, until removed.
    SpawnMonsterInrease = 6,
    /// The hero sees A hundredths of the view, until removed.
    LimitPlayerView = 7,
    /// The hero picks a skill; only triggers.
    SelecteSkill = 8,
    /// The damage of skill group A, by B and C per cent.
    AddSkillDamage = 9,
    /// The cool-down of skill group A, by B milliseconds and C per cent.
    FixSkillCoolDown = 10,
    /// The cool-down speed of skill group A, by B ten-thousandths.
    FixSkillCoolDownExt = 11,
    /// The speed of missile B of skill group A, by C ten-thousandths.
    FixMissileSpeed = 12,
    /// Frozen until removed.
    Ice = 100,
    /// Knocked back A hundredths in B milliseconds; only triggers.
    HitBack = 110,
    /// The sprite hops A hundredths off its shadow in B milliseconds.
    SpriteShadowTween = 111,
    /// Pulled toward the effect's other unit with power A, until removed.
    Attract = 112,
    /// Takes no damage until removed.
    IgnorHurt = 113,
    /// The hero takes body A, with property option B and skill option C, until removed.
    MainPlayerChangeModel = 114,
    /// Healed by A ten-thousandths of the maximum hit points; only triggers.
    FixHp = 200,
    /// A damage of n A plus n B ten-thousandths of the host's attack; only triggers.
    Hurt = 210,
    /// The property of the tables' id A, by n B and n C ten-thousandths.
    ChangeProp = 220,
};

/// Carries out one effect of the "skill_effect" table on a unit, by the row's `type`, and undoes it when the buff that
/// applied it ends. Values come from the row's `value_1` to `value_3`; `count` multiplies those that stack. A unit is
/// an entity of the battle's world, with or without a character object (the hero, followers, unit monsters); plain
/// monsters have only their entity's components. Unknown ids and missing targets or components do nothing. Main
/// thread only.
class EffectUtility {
public:
    /// Performs the effect, or undoes it with `remove`; an effect that only triggers does nothing when removed.
    static void DoEffect(Entity host, Entity target, int32_t effectId, Entity other, bool remove, int32_t count);

    /// The target-type test of effects: bits 1 players, 2 normal monsters, 4 elites, 8 bosses, 16 objects.
    static bool CheckCanAddEffect(Entity target, int32_t targetType);
    /// The same test; for a buff, bit 16 accepts only monsters of type 4, for an effect types 4 to 6.
    static bool MatchesTargetType(Entity target, int32_t targetType, bool forEffect);

    /// Gives the unit's character the group of a passive-skill row `count` times, or takes it away.
    static void DoPassiveSkill(Entity target, int32_t passiveId, bool remove, int32_t count);
    /// The target casts the skill, as a character or, without one, with a monster's skill of that id.
    static void DoUseSkill(Entity target, int32_t skillId);
    /// Gives the hero `count` draws of the skill from the battle's skill pool, or takes its group from the hero.
    static void DoAddSkill(int32_t skillId, bool remove, int32_t count);
    /// Gives the target's character the skill `count` times as a sub-skill that casts by itself, or takes its group.
    static void DoAddAutoTickSkill(Entity target, int32_t skillId, bool remove, int32_t count);
    /// The map's time-line of `timeLineType` spawns `factor` times its monsters; 0 ends the increase.
    static void DoSpawnMonsterInrease(int32_t timeLineType, int32_t factor);
    /// Narrows the hero's view to `limit` of it, or gives it back.
    static void DoLimitPlayerView(float limit, bool remove);
    /// Offers the hero the choice of a skill.
    static void DoSelecteSkill();
    static void DoIce(Entity target, bool remove);
    static void DoHitBack(Entity target, float distance, float time);
    static void DoSpriteShadowTween(Entity target, float distance, float time);
    static void AttractEffect(Entity target, Entity puller, float power, bool remove);
    static void DoIgnorHurt(Entity target, bool remove);
    static void MainPlayerChangeModel(int32_t modelId, int32_t propOpt, int32_t skillOpt, bool remove);
    /// Heals by `rate` ten-thousandths of the maximum hit points, never above it; returns what it healed.
    static float DoFixHp(Entity target, float rate);
    /// `extraValue` plus `extraPercent` ten-thousandths of the host's attack, raised by its hurt bonus over the
    /// target's hurt reduction.
    static void DoHurt(Entity host, Entity target, float extraValue, float extraPercent);
    static void DoChangeProp(Entity target, UnitPropTypeIndex index, float value, float percent);
    static void DoAddSkillDamage(Entity target, int32_t group, int32_t effectId, float value, float percent,
                                 bool remove, int32_t count);
    static void FixSkillCoolDown(Entity target, int32_t group, int32_t effectId, float value, float percent,
                                 bool remove, int32_t count);
    static void FixSkillCoolDownExt(Entity target, int32_t group, int32_t effectId, float speed, bool remove,
                                    int32_t count);
    static void FixMissileSpeed(Entity target, int32_t group, int32_t effectId, int32_t missileId, float factor,
                                bool remove, int32_t count);

    /// `SKILL_COOL` to `MISSILE_SPEED`, `EXP_GOT` and `GOLD_GOT`: shares that a removal takes back only in part.
    static bool IsSpecialProp(UnitPropTypeIndex index);
    /// `SKILL_COOL` to `MISSILE_SPEED` and `SKILL_DAMAGE`: properties of the skills rather than of the unit.
    static bool IsSkillProp(UnitPropTypeIndex index);

    template <class T>
    static void SetOrAddComponentData(Engine::EntityWorld& entityManager, Entity entity, T value);
};

} // namespace TansyGame
