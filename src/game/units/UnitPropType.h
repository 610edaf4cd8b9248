#pragma once

#include <cstdint>

namespace TansyGame {

/// A property's place in a unit's store, and in the property buffer of its entity. Rates count ten-thousandths.
enum class UnitPropTypeIndex : int32_t {
    None = -1,
    CUR_HP,
    MAX_HP,
    ATK,
    DEF,
    SPEED,
    ATTRACT,
    CRIT,
    CRIT_DEF,
    CRIT_HURT,
    CRIT_HURT_DEF,
    HURT_UP,
    HURT_DOWN,
    PVP_DAMAGE,
    PVP_REDUCE,
    TYPE_DEF,
    MONSTER_TYPE_NORMAL_HURT,
    MONSTER_TYPE_ELITE_HURT,
    MONSTER_TYPE_MASTER_HURT,
    RACE_TYPE_DEF,
    RACE_TYPE_HUMAN_HURT,
    RACE_TYPE_CORPSE_HURT,
    RACE_TYPE_INSECT_HURT,
    RACE_TYPE_ANIMAL_HURT,
    RACE_TYPE_GHOST_HURT,
    RACE_TYPE_MACHINERY_HURT,
    RECOVERY_NORMAL,
    RECOVERY_CARE,
    SKILL_COOL,
    SKILL_LASTS,
    SKILL_RANGE,
    MISSILE_DIS,
    MISSILE_SPEED,
    REVIVE_HP,
    SKILL_DAMAGE,
    EXP_GOT,
    GOLD_GOT,
    /// Their number.
    PROPT_MAX,
};

/// The same properties as the tables and the server name them.
enum class UnitPropTypeCfgId : int32_t {
    CUR_HP = 101,
    MAX_HP = 102,
    ATK = 103,
    DEF = 104,
    SPEED = 105,
    ATTRACT = 106,
    CRIT = 107,
    CRIT_DEF = 108,
    CRIT_HURT = 109,
    CRIT_HURT_DEF = 110,
    HURT_UP = 111,
    HURT_DOWN = 112,
    PVP_DAMAGE = 113,
    PVP_REDUCE = 114,
    TYPE_DEF = 130,
    MONSTER_TYPE_NORMAL_HURT = 131,
    MONSTER_TYPE_ELITE_HURT = 132,
    MONSTER_TYPE_MASTER_HURT = 133,
    RACE_TYPE_DEF = 140,
    RACE_TYPE_HUMAN_HURT = 141,
    RACE_TYPE_CORPSE_HURT = 142,
    RACE_TYPE_INSECT_HURT = 143,
    RACE_TYPE_ANIMAL_HURT = 144,
    RACE_TYPE_GHOST_HURT = 145,
    RACE_TYPE_MACHINERY_HURT = 146,
    RECOVERY_NORMAL = 201,
    RECOVERY_CARE = 202,
    SKILL_COOL = 203,
    SKILL_LASTS = 204,
    SKILL_RANGE = 205,
    MISSILE_DIS = 206,
    MISSILE_SPEED = 207,
    REVIVE_HP = 208,
    SKILL_DAMAGE = 209,
    EXP_GOT = 301,
    GOLD_GOT = 302,
};

namespace UnitPropTypeMapping {

/// `None` for an id that names no property.
UnitPropTypeIndex ToIndex(UnitPropTypeCfgId cfgId);
UnitPropTypeIndex ToIndex(int32_t cfgId);

} // namespace UnitPropTypeMapping
} // namespace TansyGame
