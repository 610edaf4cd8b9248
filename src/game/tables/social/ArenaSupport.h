#pragma once

#include "game/tables/columns/ArenaSupportColumns.h"

namespace DBConfig {

class ArenaSupport final : public ArenaSupportColumns {
public:
    /// By ascending id.
    static const List<Row<ArenaSupport>>& GetWithGroup(int32_t group);
};

} // namespace DBConfig
