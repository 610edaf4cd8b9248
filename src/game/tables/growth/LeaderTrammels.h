#pragma once

#include "game/tables/columns/LeaderTrammelsColumns.h"

namespace DBConfig {

class LeaderTrammels final : public LeaderTrammelsColumns {
public:
    /// A bond's leaders, without its empty places.
    static const List<int32_t>& GetMasterList(int32_t id);
};

} // namespace DBConfig
