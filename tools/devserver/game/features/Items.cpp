/*
 * Keeps the counts of a player's bag: looks them up, checks room, takes prices, adds grants and
 * tells the client the result. The counts live in the player's saved `Bag`, which `Pay` and `Give`
 * change and the other functions only read. `Give` does not look at room, so a caller that cares
 * about it asks `Fits` first. The client gets the full list at login, and on a resumed session the
 * totals again in the form of a change.
 */
#include "devserver/game/features/Items.h"

#include "devserver/game/features/Equipment.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/realm/Feature.h"
#include "game/tables/Item.h"
#include "game/tables/ItemBag.h"
#include "game/tables/economy/Drop.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <map>

namespace DevServer {

using DBConfig::Row;
using DBConfig::TArrayView;
using DBConfig::TArrayView2D;

namespace {

// The `BagType` of an item without a stored count: `Give` writes nothing to the bag for it, and
// `Fits` lets it through.
constexpr int32_t kNotCountedInBag = 0;

/// Every reason is below 128.
int8_t OnTheWire(Wire::ItemChangeType reason)
{
    return static_cast<int8_t>(reason);
}

/// What a change says of the item: the new total, or for an item that the bag does not count, the gain.
Wire::Item Reported(Player& player, int32_t cfgId, int32_t gain)
{
    const Row<DBConfig::Item> row = DBConfig::Item::Get(cfgId);
    return {cfgId, row->BagType == kNotCountedInBag ? gain : Held(player, cfgId)};
}

void SendBag(Player& player)
{
    Wire::G2U_ItemList snapshot;
    for (const auto& [cfgId, num] : player.State<Bag>().items) {
        snapshot.list.push_back({cfgId, num});
    }
    snapshot.equipList = OwnedEquips(player);
    player.Send(snapshot);
}

} // namespace

int32_t Held(Player& player, int32_t cfgId)
{
    const auto& items = player.State<Bag>().items;
    // A lookup with `find` adds no entry for an item the player never had.
    const auto found = items.find(cfgId);
    return found == items.end() ? 0 : found->second;
}

bool Fits(Player& player, const std::vector<Wire::Item>& items)
{
    // Kinds per tab, starting from what the bag holds already; the new kinds are counted on top
    // below.
    std::map<int32_t, int32_t> kindsByTab;
    for (const auto& [cfgId, num] : player.State<Bag>().items) {
        const Row<DBConfig::Item> row = DBConfig::Item::Get(cfgId);
        // `Pay` leaves an entry at 0 when an item is used up, and such an entry takes no cell.
        if (row && num > 0) {
            ++kindsByTab[row->BagType];
        }
    }
    for (const Wire::Item& item : items) {
        const Row<DBConfig::Item> row = DBConfig::Item::Get(item.cfgId);
        // More of a kind that is already held needs no new cell.
        if (!row || row->BagType == kNotCountedInBag || Held(player, item.cfgId) > 0) {
            continue;
        }
        const Row<DBConfig::ItemBag> tab = DBConfig::ItemBag::Get(row->BagType);
        // With `MaxCell` 50 and 49 kinds held, the first new kind makes 50 and fits, and the
        // second makes 51 and fails.
        if (tab && tab->MaxCell > 0 && ++kindsByTab[row->BagType] > tab->MaxCell) {
            return false;
        }
    }
    return true;
}

int32_t Grown(int32_t cfgId, int32_t held, int32_t gain)
{
    // Added in 64 bits, so that the sum itself cannot wrap before it is compared: 2147483647 and 1
    // give 2147483648, which throws.
    const int64_t total = int64_t{held} + gain;
    if (total > std::numeric_limits<int32_t>::max()) {
        throw GrantPastBound(fmt::format("{} more of item {} on the {} held would pass {}", gain, cfgId, held,
                                         std::numeric_limits<int32_t>::max()));
    }
    return static_cast<int32_t>(total);
}

void AddItem(std::vector<Wire::Item>& items, int32_t cfgId, int32_t num)
{
    if (num <= 0) {
        return;
    }
    const auto same = std::ranges::find(items, cfgId, &Wire::Item::cfgId);
    if (same == items.end()) {
        items.push_back({cfgId, num});
    } else {
        same->num += num;
    }
}

std::vector<Wire::Item> DropItems(int32_t drop)
{
    std::vector<Wire::Item> items;
    for (const auto& row : DBConfig::Drop::GetView(drop)) {
        // The length is tested first, since a shorter row has no second element to read.
        if (row.Length() >= 2 && row[0] > 0 && row[1] > 0) {
            items.push_back({row[0], row[1]});
        }
    }
    return items;
}

bool Pay(Player& player, const std::vector<Wire::Item>& costs, Wire::ItemChangeType reason)
{
    // Every cost is checked before the first is taken, so a refusal leaves the bag as it was.
    for (const Wire::Item& cost : costs) {
        if (cost.num < 0 || Held(player, cost.cfgId) < cost.num) {
            return false;
        }
    }
    Wire::G2U_ItemChange change{.reason = OnTheWire(reason)};
    for (const Wire::Item& cost : costs) {
        player.State<Bag>().items[cost.cfgId] -= cost.num;
        // The change carries what is left, not what was taken: 10 held and a cost of 3 tell 7.
        change.changeList.push_back({cost.cfgId, Held(player, cost.cfgId)});
    }
    // An empty price is paid without a message, and still counts as paid.
    if (!change.changeList.empty()) {
        player.Send(change);
    }
    return true;
}

void Give(Player& player, const std::vector<Wire::Item>& items, Wire::ItemChangeType reason)
{
    Wire::G2U_ItemChange change{.reason = OnTheWire(reason)};
    // Summed over all lines and handed to `AddExp` once, after the change is sent.
    int32_t experience = 0;
    for (const Wire::Item& item : items) {
        const Row<DBConfig::Item> row = DBConfig::Item::Get(item.cfgId);
        if (!row || item.num <= 0) {
            continue;
        }
        if (item.cfgId == kExperience) {
            experience = Grown(kExperience, experience, item.num);
        } else if (item.cfgId == kEnergy) {
            AddEnergy(player, item.num, kNoEnergyReason);
        } else if (row->BagType != kNotCountedInBag) {
            int32_t& held = player.State<Bag>().items[item.cfgId];
            held = Grown(item.cfgId, held, item.num);
        }
        // Read after the count has grown, so that a counted item is told with its new total.
        change.changeList.push_back(Reported(player, item.cfgId, item.num));
    }
    if (!change.changeList.empty()) {
        player.Send(change);
    }
    if (experience > 0) {
        AddExp(player, experience);
    }
}

void Retell(Player& player, const std::vector<Wire::Item>& items, Wire::ItemChangeType reason)
{
    Wire::G2U_ItemChange change{.reason = OnTheWire(reason)};
    for (const Wire::Item& item : items) {
        const Row<DBConfig::Item> row = DBConfig::Item::Get(item.cfgId);
        if (row && item.cfgId != kExperience && item.cfgId != kEnergy && row->BagType != kNotCountedInBag) {
            change.changeList.push_back({item.cfgId, Held(player, item.cfgId)});
        }
    }
    if (!change.changeList.empty()) {
        player.Send(change);
    }
}

namespace {

/// The totals of the whole bag as a change, which the client takes in as it would an answer's.
void RetellBag(Player& player)
{
    std::vector<Wire::Item> items;
    for (const auto& [cfgId, num] : player.State<Bag>().items) {
        items.push_back({cfgId, num});
    }
    Retell(player, items, kNoItemReason);
}

} // namespace

DEVSERVER_FEATURE(Items)
{
    feature.OnLogin(LoginStage::Items, SendBag);
    // The client already has its list on a resume, so the totals go out as a change and not as
    // `SendBag`'s snapshot.
    feature.OnResume(RetellBag);
}

} // namespace DevServer
