#pragma once

#include "game/tables/columns/ShopColumns.h"

namespace DBConfig {

class Shop final : public ShopColumns {
public:
    /// The listed goods of a type, in the order in which they are shown.
    static const List<Row<Shop>>& GetShopGoodsByType(int32_t type);
};

} // namespace DBConfig
