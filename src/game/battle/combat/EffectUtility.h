#pragma once

#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "game/units/UnitPropType.h"

#include <cstdint>
#include <string_view>

namespace Engine {
class EntityWorld;
}

namespace TansyGame {

using Engine::Entity;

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
    /// Gives the hero the group of the skill from the battle's skill pool `count` times, or takes the group away.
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

    /// Shows `prefix` and the value over the unit, as the battle's damage and healing numbers are shown.
    static void ShowNumber(std::string_view prefix, float value, Entity at, Engine::Vector4 color);

    template <class T>
    static void SetOrAddComponentData(Engine::EntityWorld& entityManager, Entity entity, T value);
};

} // namespace TansyGame
