#pragma once

#include "engine/core/math/Vector.h"
#include "game/Game.h"
#include "game/units/UnitCampType.h"
#include "kit/base/collections/Dictionary.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TansyGame {

using Engine::Vector2;

/// A change of one property of the monsters a time-line spawns: `value` is added, `percent` (ten-thousandths) scales.
struct MonsterPropData {
    float value = 0;
    float percent = 0;
};

/// Property changes by `UnitPropTypeIndex`, applied in the order they were added.
using MonsterProps = OrvenKit::Dictionary<int32_t, MonsterPropData>;

/// Everything needed to spawn one monster: built from its `Monster` row by `MonsterFactory::CreateMonsterInfo` and
/// handed to the spawning operations. Times are seconds, lengths world units, as the row's integers scaled.
struct MonsterEntityInfo {
    /// The time-line row that spawned it; 0 for none.
    int32_t timeLineId = 0;
    /// The monster row.
    int32_t id = 0;
    Vector2 position;
    Vector2 dir;
    float scale = 0;
    /// 0 or less: it lives until killed.
    float lifeTime = 0;
    float moveSpeed = 0;
    float speedMin = 0;
    bool speedLimit = false;
    float hp = 0;
    float atk = 0;
    /// Property indexes and their values, of equal length: the entity's property buffer. Empty for none.
    std::vector<int32_t> propIndices;
    std::vector<float> propValues;
    std::vector<int32_t> skills;
    float hitBackCoolDown = 0;
    /// The battle is won when this boss dies.
    bool gameEnd = false;
    bool lockFaceDir = false;
    /// The body's inverse mass.
    float mass = 0;
    int32_t monsterType = 0;
    /// Above 0: a screen-edge arrow points at it, at most this many for its kind.
    int32_t arrowNum = 0;
    std::string ringPath;
    float ringScale = 0;
    Vector2 ringOffeset;
    bool isReflection = false;
    float shadowHight = 0;
    float shadowOffsetX = 0;
    float shadowScaleX = 0;
    UnitCampType campType = UnitCampType::unkown;
    /// Between two hits by its body.
    float damageCoolDown = 0;
    /// Above 0: it kills itself this near the player.
    float skillRange = 0;
    float bornTime = 0;
    bool hpInfinite = false;
    int32_t raceType = 0;
};

} // namespace TansyGame
