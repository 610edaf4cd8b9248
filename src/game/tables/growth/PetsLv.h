#pragma once

#include "game/tables/columns/PetsLvColumns.h"

namespace DBConfig {

class PetsLv final : public PetsLvColumns {
public:
    static Row<PetsLv> GetByGroupIdAndLv(int32_t group, int32_t lv);
    /// Null for a group without levels.
    static Row<PetsLv> GetMaxLevelCfg(int32_t group);

    /// A level's id is its group's times this, plus the level.
    static constexpr int32_t kIdsPerGroup = 1000;
};

} // namespace DBConfig
