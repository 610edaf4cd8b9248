#include "game/units/UnitPropType.h"

#include <algorithm>
#include <array>

namespace TansyGame::UnitPropTypeMapping {

namespace {

using enum UnitPropTypeCfgId;

constexpr std::array kIdsByIndex{CUR_HP,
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
                                 GOLD_GOT};
static_assert(kIdsByIndex.size() == static_cast<size_t>(UnitPropTypeIndex::PROPT_MAX));
static_assert(std::ranges::is_sorted(kIdsByIndex), "both enumerations list the properties in one order");

} // namespace

UnitPropTypeIndex ToIndex(UnitPropTypeCfgId cfgId)
{
    const auto found = std::ranges::find(kIdsByIndex, cfgId);
    return found == kIdsByIndex.end() ? UnitPropTypeIndex::None
                                      : static_cast<UnitPropTypeIndex>(found - kIdsByIndex.begin());
}

UnitPropTypeIndex ToIndex(int32_t cfgId)
{
    return ToIndex(UnitPropTypeCfgId{cfgId});
}

} // namespace TansyGame::UnitPropTypeMapping
