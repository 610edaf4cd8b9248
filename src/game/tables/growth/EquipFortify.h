#pragma once

#include "game/tables/columns/EquipFortifyColumns.h"

namespace DBConfig {

class EquipFortify final : public EquipFortifyColumns {
public:
    static Row<EquipFortify> GetCurCfg(int32_t slot, int32_t lv);
    /// Null at the top level.
    static Row<EquipFortify> GetNextLvCfg(int32_t slot, int32_t lv);
    /// The first level of a higher stage, or else the top level; null at the top level.
    static Row<EquipFortify> GetNextStageCfg(int32_t slot, int32_t lv);
};

} // namespace DBConfig
