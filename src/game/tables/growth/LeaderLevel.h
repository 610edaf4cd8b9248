#pragma once

#include "game/tables/columns/LeaderLevelColumns.h"

namespace DBConfig {

class LeaderLevel final : public LeaderLevelColumns {
public:
    /// Null beyond the top level.
    static Row<LeaderLevel> GetCfgByLv(int32_t lv);
};

} // namespace DBConfig
