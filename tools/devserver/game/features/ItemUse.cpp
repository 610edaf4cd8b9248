#include "devserver/game/features/Items.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/ItemWire.h"
#include "game/tables/Item.h"
#include "game/tables/economy/Drop.h"

namespace DevServer {

using DBConfig::Row;

namespace {

constexpr int32_t kUseTypeBox = 3;

// Refusals.
constexpr int8_t kNoSuchItem = -1;
constexpr int8_t kNotUsable = -2;
constexpr int8_t kTooFew = -3;

/// A box opens into its drop, as many times as boxes are used.
int8_t Use(Player& player, int32_t cfgId, int32_t num)
{
    const Row<DBConfig::Item> row = DBConfig::Item::Get(cfgId);
    if (!row) {
        return kNoSuchItem;
    }
    const Row<DBConfig::Drop> drop =
        row->UseType == kUseTypeBox && row->UseValue.Length() > 0 ? DBConfig::Drop::Get(row->UseValue[0]) : nullptr;
    if (!drop) {
        return kNotUsable;
    }
    if (num < 1 || !Pay(player, {{cfgId, num}}, kNoItemReason)) {
        return kTooFew;
    }
    std::vector<Wire::Item> gained;
    for (const DBConfig::TArrayView<int32_t> entry : drop->Show) {
        if (entry.Length() >= 2) {
            gained.push_back({entry[0], entry[1] * num});
        }
    }
    Give(player, gained, Wire::ItemChangeType::ItemUse);
    return 0;
}

void UseItem(Player& player, const Wire::U2G_UseItem& request)
{
    if (const int8_t refusal = Use(player, request.cfgId, request.num); refusal != 0) {
        player.Send(Wire::G2U_UseItemFailed{.reason = refusal});
    }
}

} // namespace

DEVSERVER_FEATURE(ItemUse)
{
    feature.On(UseItem);
}

} // namespace DevServer
