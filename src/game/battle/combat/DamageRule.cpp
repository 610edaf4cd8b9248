/*
 * Turns the attacker's `SkillPropComponent` and the target's property buffer into one damage
 * number and a critical flag. It builds three separate multipliers, the summed bonus rate, the
 * critical one and the arena one, and joins them in the last step of `CaculatHurt`. The helpers
 * above it pick the attacker's bonus for the monster's type and race, and set the target's
 * matching defence against it. Nothing in the world is written, so applying the damage is left to
 * the caller.
 */
#include "game/battle/combat/DamageRule.h"

#include "engine/entities/EntityWorld.h"

#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/features/stages/BattleArgs.h"
#include "game/tools/RandomHelper.h"

#include <algorithm>
#include <optional>

namespace TansyGame {

using namespace ECS;
using Engine::Entity;
using Engine::EntityBuffer;

namespace {

/// Rates and shares are in 1/10000.
constexpr float B = 10000;
/// The summed bonus never cuts a hit below a tenth, nor the arena's rate.
constexpr float kLeastRate = 1000;

/// The attacker's bonus against a monster of this type; none for a type that takes none.
std::optional<float> TypeHurt(const SkillPropComponent& prop, MonsterType type)
{
    // Both kinds of boss share one bonus. Objects, map events and traps reach the default and take
    // no type bonus.
    switch (type) {
    case MonsterType::Normal:
        return prop.monster_normal_hurt;
    case MonsterType::Elite:
        return prop.monster_elite_hurt;
    case MonsterType::Boss:
    case MonsterType::UnitBoss:
        return prop.monster_master_hurt;
    default:
        return std::nullopt;
    }
}

std::optional<float> RaceHurt(const SkillPropComponent& prop, MonsterRace race)
{
    switch (race) {
    case MonsterRace::Human:
        return prop.race_human_hurt;
    case MonsterRace::Corpse:
        return prop.race_corpse_hurt;
    case MonsterRace::Insect:
        return prop.race_insect_hurt;
    case MonsterRace::Animal:
        return prop.race_animal_hurt;
    case MonsterRace::Ghost:
        return prop.race_ghost_hurt;
    case MonsterRace::Machinery:
        return prop.race_machinery_hurt;
    default:
        return std::nullopt;
    }
}

/// What is left of a bonus over the target's defence against it, never below 0; 0 without a bonus.
float Over(std::optional<float> bonus, float defence)
{
    // A bonus of 3000 against a defence of 1000 leaves 2000; against 4000 it leaves 0, so a high
    // defence never becomes a penalty.
    return bonus ? std::max(*bonus - defence, 0.0f) : 0;
}

} // namespace

DamageRule::Hurt DamageRule::CaculatHurt(Engine::EntityWorld& world, Entity skill, Entity target, float maxHp,
                                         float skillHurt)
{
    if (!world.Exists(target) || !world.Has<EntityBuffer<PropElementData>>(target)) {
        return {};
    }
    // A skill entity that is gone still gives a hit: `prop` keeps its default values and `pvpBase`
    // stays at B.
    SkillPropComponent prop;
    float pvpBase = B;
    if (world.Exists(skill) && world.Has<SkillPropComponent>(skill)) {
        prop = world.Get<SkillPropComponent>(skill);
        pvpBase = B + prop.pvp_damage;
    }
    const auto& props = world.Read<EntityBuffer<PropElementData>>(target);
    const auto value = [&](UnitPropTypeIndex type) { return PropElementData::GetPropValue(props, type); };
    const float DEF = value(UnitPropTypeIndex::DEF);
    const float HURT_DOWN = value(UnitPropTypeIndex::HURT_DOWN);
    const float CRIT_DEF = value(UnitPropTypeIndex::CRIT_DEF);

    float typeBonus = 0;
    float raceBonus = 0;
    // A target that lacks one of the three monster components, such as a hero, keeps both bonuses
    // at 0.
    if (world.Has<MonsterComponent>(target) && world.Has<MonsterTypeComponent>(target) &&
        world.Has<MonsterRaceComponent>(target)) {
        const auto type = static_cast<MonsterType>(world.Get<MonsterTypeComponent>(target).value);
        const auto race = static_cast<MonsterRace>(world.Get<MonsterRaceComponent>(target).value);
        typeBonus = Over(TypeHurt(prop, type), value(UnitPropTypeIndex::TYPE_DEF));
        raceBonus = Over(RaceHurt(prop, race), value(UnitPropTypeIndex::RACE_TYPE_DEF));
    }

    // A `critValue` of 2500 against a CRIT_DEF of 500 gives 2000, so a draw below 0.2 passes the
    // test.
    const float chance = std::min(std::max(prop.critValue - CRIT_DEF, 0.0f), B);
    float critMul = 1;
    bool crit = false;
    // The number is drawn even when the chance is 0, so each computed hit uses up the same count.
    // Passing is not enough: `crithurt` must also exceed the target's defence against it, or the
    // hit stays an ordinary one. 5000 against 1000 gives a multiplier of 1.4.
    if (RandomHelper::random().NextFloat() * B < chance) {
        const float crDelta = (prop.crithurt - value(UnitPropTypeIndex::CRIT_HURT_DEF)) / B;
        if (crDelta > 0) {
            crit = true;
            critMul = 1 + crDelta;
        }
    }

    float pvp = 1;
    const Ref<BattleScene> scene = BattleScene::Current();
    if (scene && scene->battleType() == static_cast<int32_t>(BattleArgs::Type::Arena)) {
        pvp = std::max(pvpBase - value(UnitPropTypeIndex::PVP_REDUCE), kLeastRate) / B;
    }

    const float bonus = std::max(typeBonus + ((prop.hurtUp - HURT_DOWN) + raceBonus) + B, kLeastRate) / B;
    // The share of `maxHp` stands outside the product, so defence, critical hits and the arena do
    // not change it. With atk 150, DEF 50, `skillHurt` 2, bonus 1.2 and `critMul` 1.5 outside the
    // arena, the product is 100 * 2 * 1.2 * 1.5 = 360.
    const float hurt = prop.damagePre * maxHp + critMul * (std::max(prop.atk - DEF, 1.0f) * skillHurt * bonus * pvp);
    return {hurt, crit};
}

} // namespace TansyGame
