/*
 * Inverts the offers' lists of lacking items into a cached map from item to offer, which the
 * lookup reads.
 */
#include "game/tables/economy/Push.h"

#include "game/tables/runtime/Indexes.h"

namespace DBConfig {

namespace {

Dictionary<int32_t, Row<Push>> MapItemsToOffers()
{
    Dictionary<int32_t, Row<Push>> offers;
    for (const Row<Push> offer : Push::All()) {
        for (const int32_t item : offer->ItmeLack) {
            if (item > 0) {
                // An item named by several offers keeps the first one in table order.
                offers.TryAdd(item, offer);
            }
        }
    }
    return offers;
}

} // namespace

Row<Push> Push::GetPushByItem(int32_t itemId)
{
    return Indexed<MapItemsToOffers>().GetValueOrDefault(itemId);
}

} // namespace DBConfig
