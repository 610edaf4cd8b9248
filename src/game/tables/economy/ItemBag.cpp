/*
 * Filters the bag table down to the shown bags and serves the cached result.
 */
#include "game/tables/economy/ItemBag.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

namespace {

List<Row<ItemBag>> FindShownBags()
{
    // This is a copy, so removing rows leaves the table's own list whole.
    List<Row<ItemBag>> bags = ItemBag::All();
    bags.RemoveAll([](Row<ItemBag> bag) { return bag->ShowUI <= 0; });
    return bags;
}

} // namespace

const List<Row<ItemBag>>& ItemBag::GetBagList()
{
    return Indexed<FindShownBags>();
}

} // namespace DBConfig
