#pragma once

#include "game/tables/columns/BattlefieldItemColumns.h"

namespace DBConfig {

class BattlefieldItem final : public BattlefieldItemColumns {
public:
    /// By ascending id.
    static const List<Row<BattlefieldItem>>& GetAll();
};

} // namespace DBConfig
