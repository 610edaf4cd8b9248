/*
 * Groups the goods by type, sorted by Order, and serves each type's list from a cached index.
 */
#include "game/tables/economy/Shop.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

namespace {

// Hide reads contrary to its name: 1 keeps the goods in the list, and another value drops them.
constexpr int32_t kListed = 1;

Dictionary<int32_t, List<Row<Shop>>> GroupListedGoods()
{
    auto types = GroupRows<Shop, &Shop::Type, &Shop::Order>();
    for (auto& [type, list] : types) {
        list.RemoveAll([](Row<Shop> goods) { return goods->Hide != kListed; });
    }
    return types;
}

} // namespace

const List<Row<Shop>>& Shop::GetShopGoodsByType(int32_t type)
{
    return EntryOrEmpty(Indexed<GroupListedGoods>(), type);
}

} // namespace DBConfig
