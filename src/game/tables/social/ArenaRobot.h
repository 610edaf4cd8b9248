#pragma once

#include "game/tables/columns/ArenaRobotColumns.h"

namespace DBConfig {

class ArenaRobot final : public ArenaRobotColumns {
public:
    /// By ascending id.
    static const List<Row<ArenaRobot>>& GetListWithGroup(int32_t group);
};

} // namespace DBConfig
