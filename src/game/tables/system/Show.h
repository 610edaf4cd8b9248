#pragma once

#include "game/tables/columns/ShowColumns.h"

namespace DBConfig {

class Show final : public ShowColumns {
public:
    /// The lines of a scene, in the order in which they are spoken.
    static const List<Row<Show>>& GetListWithGroup(int32_t group);
};

} // namespace DBConfig
