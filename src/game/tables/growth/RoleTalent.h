#pragma once

#include "game/tables/columns/RoleTalentColumns.h"

namespace DBConfig {

class RoleTalent final : public RoleTalentColumns {
public:
    /// A line of talents, by ascending id.
    static const List<Row<RoleTalent>>& GetListByGroup(int32_t group);
};

} // namespace DBConfig
