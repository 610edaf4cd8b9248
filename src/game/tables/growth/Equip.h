#pragma once

#include "game/tables/columns/EquipColumns.h"
#include "game/tables/combat/PropertySums.h"
#include "game/tables/growth/LevelledProperties.h"

namespace DBConfig {

class Equip final : public EquipColumns {
public:
    /// A piece's properties at a level. A wrong level or id is logged, and gives none.
    static List<PropertyValue> GetBaseProperty(int32_t id, int32_t lv);
    /// Replaces what the three hold with the passive groups that a piece's quality unlocks, and the sums of their
    /// bonuses.
    static void GetQualityProperty(int32_t id, PropertySums& addProps, PropertySums& percents,
                                   List<int32_t>& passiveSkills);
};

} // namespace DBConfig
