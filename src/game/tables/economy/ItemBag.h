#pragma once

#include "game/tables/columns/ItemBagColumns.h"

namespace DBConfig {

class ItemBag final : public ItemBagColumns {
public:
    /// The bags that have a tab in the bag window, by ascending id.
    static const List<Row<ItemBag>>& GetBagList();
};

} // namespace DBConfig
