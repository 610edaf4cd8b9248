/*
 * Turns held items into other items: a box opens into a fixed drop, and a choice chest gives the
 * options that the player picks. In both, the checks come first, then Pay takes the items, and
 * Give follows only when Pay has succeeded. An opened box gets no reply from here, while a choice
 * is answered either way.
 */
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Served.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/ItemWire.h"
#include "game/tables/Item.h"
#include "game/tables/OptionalDrop.h"
#include "game/tables/economy/Drop.h"

#include <algorithm>
#include <cstdint>

namespace DevServer {

using DBConfig::Row;

namespace {

constexpr int32_t kUseTypeBox = 3;
constexpr int32_t kTypeChoiceChest = 10;

/// A box opens into its drop, as many times as boxes are used.
int8_t Use(Player& player, int32_t cfgId, int32_t num)
{
    const Row<DBConfig::Item> row = DBConfig::Item::Get(cfgId);
    if (!row) {
        return Wire::ItemUseRefusal::kNoSuchItem;
    }
    // Another use type, an empty UseValue and an unknown drop id all end as null, and so as not
    // usable.
    const Row<DBConfig::Drop> drop =
        row->UseType == kUseTypeBox && row->UseValue.Length() > 0 ? DBConfig::Drop::Get(row->UseValue[0]) : nullptr;
    if (!drop) {
        return Wire::ItemUseRefusal::kNotUsable;
    }
    if (num < 1 || !Pay(player, {{cfgId, num}}, kNoItemReason)) {
        return Wire::ItemUseRefusal::kTooFew;
    }
    std::vector<Wire::Item> gained;
    for (const DBConfig::TArrayView<int32_t> entry : drop->Show) {
        // An entry is an item id and a count per box: {7, 10} with num 3 gives 30 of item 7.
        // Shorter entries are skipped.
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

/// A chest for each pick goes, and the picked options come, each as often as it was picked.
int8_t ItemUseChoose(Player& player, const Wire::U2G_ItemSelect& request)
{
    const Row<DBConfig::Item> row = DBConfig::Item::Get(request.cfgId);
    if (!row || row->Type != kTypeChoiceChest || row->UseValue.Length() == 0) {
        return Wire::ItemSelectRefusal::kNotAChoiceChest;
    }
    // This pass only checks and adds up, so one bad pick refuses the whole request before a chest
    // is taken. Picks of 2 and 3 cost 5 chests; an empty list sums to 0 and is refused below.
    int64_t picks = 0;
    for (const Wire::ItemSelect& pick : request.list) {
        const Row<DBConfig::OptionalDrop> option = DBConfig::OptionalDrop::Get(pick.optionalCfgId);
        if (!option || option->Group != row->UseValue[0] || pick.num < 1) {
            return Wire::ItemSelectRefusal::kNotAnOption;
        }
        picks += pick.num;
    }
    // Sums are wide, so that picks that would wrap are too many rather than few.
    if (picks < 1 || picks > Held(player, request.cfgId) ||
        !Pay(player, {{request.cfgId, static_cast<int32_t>(picks)}}, kNoItemReason)) {
        return Wire::ItemSelectRefusal::kTooManyPicks;
    }
    std::vector<Wire::Item> gained;
    for (const Wire::ItemSelect& pick : request.list) {
        // The first pass found each of these rows, so there is no null check here.
        const Row<DBConfig::OptionalDrop> option = DBConfig::OptionalDrop::Get(pick.optionalCfgId);
        // Multiplied in 64 bits and then capped: 100000 times 30000 gives INT32_MAX and does not
        // wrap.
        const int64_t num = int64_t{option->ObjectNum} * pick.num;
        gained.push_back({option->ObjectId, static_cast<int32_t>(std::min<int64_t>(num, INT32_MAX))});
    }
    Give(player, gained, Wire::ItemChangeType::ItemUse);
    return 0;
}

void ChooseItems(Player& player, const Wire::U2G_ItemSelect& request)
{
    // The key takes in the chest and each pick with its count, in list order.
    int64_t key = request.cfgId;
    for (const Wire::ItemSelect& pick : request.list) {
        key = ServedKey({key, pick.optionalCfgId, pick.num});
    }
    const int8_t result = ServeOnce<Wire::U2G_ItemSelect>(player, key, [&] { return ItemUseChoose(player, request); });
    player.Send(Wire::AnswerTo(request, result));
}

} // namespace

DEVSERVER_FEATURE(ItemUse)
{
    feature.On(UseItem);
    feature.On(ChooseItems);
}

} // namespace DevServer
