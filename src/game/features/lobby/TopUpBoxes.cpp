/*
 * Works out which top-up reward boxes are waiting, claimable or claimed. The StateOf that takes a
 * row decides from a claim mask and a day count; the lookup by box number and AnyClaimable both
 * pass it the two values NetShop holds at that moment. No state is kept here, so each call follows
 * the shop.
 */
#include "game/features/lobby/TopUpBoxes.h"

#include "game/features/lobby/NetShop.h"
#include "game/tables/ShopTotal.h"

#include <algorithm>

namespace TansyGame::TopUpBoxes {

bool IsClaimed(int32_t mask, int32_t box)
{
    // Keeps the shift within 0 to 31. Box 32 tests the top bit, hence the unsigned mask.
    if (box < 1 || box > kMostBoxes) {
        return false;
    }
    return (static_cast<uint32_t>(mask) & (1U << static_cast<uint32_t>(box - 1))) != 0;
}

BoxState StateOf(const DBConfig::ShopTotal* row, int32_t mask, int32_t days)
{
    if (row == nullptr || row->id < 1 || row->id > kMostBoxes) {
        return BoxState::Waiting;
    }
    // Tested before the days, as a claimed box would otherwise still count as claimable.
    if (IsClaimed(mask, row->id)) {
        return BoxState::Claimed;
    }
    return days >= row->Days ? BoxState::Claimable : BoxState::Waiting;
}

int32_t FirstUnclaimed(int32_t mask, int32_t count)
{
    for (int32_t place = 0; place < std::min(count, kMostBoxes); ++place) {
        if (!IsClaimed(mask, place + 1)) {
            return place;
        }
    }
    return 0;
}

OrvenKit::List<Row<DBConfig::ShopTotal>> Boxes()
{
    OrvenKit::List<Row<DBConfig::ShopTotal>> boxes = DBConfig::ShopTotal::All();
    boxes.Sort([](const Row<DBConfig::ShopTotal>& a, const Row<DBConfig::ShopTotal>& b) { return a->id < b->id; });
    return boxes;
}

BoxState StateOf(int32_t box)
{
    const NetShop& shop = NetShop::sharedInstance();
    const Row<DBConfig::ShopTotal> row = DBConfig::ShopTotal::Get(box);
    return StateOf(row.get(), shop.dayRechargeReward(), shop.dayRechargeNum());
}

bool AnyClaimable()
{
    const NetShop& shop = NetShop::sharedInstance();
    const auto boxes = Boxes();
    return std::ranges::any_of(boxes, [&](const Row<DBConfig::ShopTotal>& row) {
        return StateOf(row.get(), shop.dayRechargeReward(), shop.dayRechargeNum()) == BoxState::Claimable;
    });
}

} // namespace TansyGame::TopUpBoxes
