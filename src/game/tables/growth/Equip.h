#pragma once

#include "game/tables/columns/EquipColumns.h"
#include "game/tables/combat/PropertySums.h"
#include "game/tables/growth/LevelledProperties.h"

#include <string_view>

namespace DBConfig {

class Equip final : public EquipColumns {
public:
    /// The error of properties asked for at a level below 1.
    static constexpr std::string_view kBadLevelLine = "装备等级传入异常";
    /// The error of properties asked for of a piece without a row, with its id.
    static constexpr std::string_view kNoRowLine = "找不到装备配置 id:{0}";
    /// The error of a quality's bonuses asked for of a piece without a row here or among the items, with its id.
    static constexpr std::string_view kNoItemLine = "装备不存在{0}";

    /// A piece's properties at a level. A wrong level or id is logged, and gives none.
    static List<PropertyValue> GetBaseProperty(int32_t id, int32_t lv);
    /// Replaces what the three hold with the passive groups that a piece's quality unlocks, and the sums of their
    /// bonuses.
    static void GetQualityProperty(int32_t id, PropertySums& addProps, PropertySums& percents,
                                   List<int32_t>& passiveSkills);
};

} // namespace DBConfig
