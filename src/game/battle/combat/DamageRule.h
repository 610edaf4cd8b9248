#pragma once

#include "engine/entities/Entity.h"

#include <cstdint>

namespace Engine {
class EntityWorld;
}

namespace TansyGame {

/// The kinds of monster, as the monster table's type column gives them.
enum class MonsterType : int32_t {
    Normal = 0,
    Elite = 1,
    /// A boss drawn as a sprite.
    Boss = 2,
    /// A boss made as a unit.
    UnitBoss = 3,
    /// Takes no pushes and deals no harm.
    Object = 4,
    /// Opens its map event when the hero touches it.
    MapEvent = 5,
    MapTrap = 6,
    UnitMapTrap = 7,
};

/// The races of monster, each with an attacker's bonus of its own. Any other value takes no race bonus.
enum class MonsterRace : int32_t {
    Human = 1,
    Corpse = 2,
    Insect = 3,
    Animal = 4,
    Ghost = 5,
    Machinery = 6,
};

/// How much a hit takes: from the attacker's skill properties (`SkillPropComponent`) and the target's unit
/// properties, with the bonuses against the target's kind and race, a critical test, the arena's rates and a share of
/// the target's maximum hit points. All in 32-bit floats; rates and shares are in 1/10000.
class DamageRule {
public:
    struct Hurt {
        float hurt = 0;
        bool crit = false;
    };

    /// The damage that `skill` deals to `target`; `maxHp` is the target's, for the share of it that the skill adds,
    /// and `skillHurt` the skill's own multiplier. A target without properties takes nothing. Otherwise it draws once
    /// from the battle's generator, for the critical test. The result is not clamped: callers ignore one of 0 or less.
    static Hurt CaculatHurt(Engine::EntityWorld& world, Engine::Entity skill, Engine::Entity target, float maxHp,
                            float skillHurt);
};

} // namespace TansyGame
