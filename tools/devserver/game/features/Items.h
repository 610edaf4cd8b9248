#pragma once

#include "devserver/game/realm/Player.h"
#include "devserver/game/realm/Saved.h"
#include "devserver/wire/ItemWire.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace DevServer {

/// The player's bag as it is saved: each item counted in it, by id, to its count.
struct Bag {
    std::map<int32_t, int32_t> items;
    SAVED(Bag, items);
};

constexpr int32_t kExperience = 101;
constexpr int32_t kEnergy = 102;
constexpr int32_t kGold = 201;
constexpr int32_t kDiamonds = 202;

/// How many the bag holds. Experience and energy are the player's record, not the bag's.
int32_t Held(Player& player, int32_t cfgId);

/// A grant that would carry a count past what the wire's 32 bits hold, where it would wrap to a negative one. The
/// request that made it is refused whole: the server keeps nothing that it changed, and answers it as it answers a
/// request that it cannot serve.
class GrantPastBound : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

/// `held` and `gain` together, for a count of `cfgId` that grows; throws `GrantPastBound` past the bound.
int32_t Grown(int32_t cfgId, int32_t held, int32_t gain);

/// What a change that has no reason of its own tells the client.
constexpr Wire::ItemChangeType kNoItemReason{};

/// The (item, count) pairs that name an item and a count above 0, in their order: a price or a gift.
template <class Pairs>
std::vector<Wire::Item> ItemsOf(const Pairs& pairs)
{
    std::vector<Wire::Item> items;
    for (const auto& [item, num] : pairs) {
        if (item > 0 && num > 0) {
            items.push_back({item, num});
        }
    }
    return items;
}

inline std::vector<Wire::Item> ItemsOf(std::initializer_list<std::pair<int32_t, int32_t>> pairs)
{
    return ItemsOf<std::initializer_list<std::pair<int32_t, int32_t>>>(pairs);
}

/// Adds `num` of `cfgId` to its line in `items`, or as a new line at the end; a count not above 0 adds nothing.
void AddItem(std::vector<Wire::Item>& items, int32_t cfgId, int32_t num);

/// The items of a `Drop` row, (item, count) pairs with both above 0, in their order; none without the row.
std::vector<Wire::Item> DropItems(int32_t drop);

/// Takes all of the costs, or none when one is short. Tells the client with `reason`.
bool Pay(Player& player, const std::vector<Wire::Item>& costs, Wire::ItemChangeType reason);

/// Whether the bag has room for the items: each tab of the bag (`ItemBag`) holds at most `maxCell` kinds, or any
/// number when that is 0.
bool Fits(Player& player, const std::vector<Wire::Item>& items);

/// Adds the items, and tells the client in one change with `reason`. Experience and energy go to the record; an item
/// without a row is left out. Throws `GrantPastBound` where a count would pass its bound.
void Give(Player& player, const std::vector<Wire::Item>& items, Wire::ItemChangeType reason);

/// Tells the client again what the bag holds of these items, in one change with `reason`, for a change that it may
/// have missed. Items that the bag does not count are left out.
void Retell(Player& player, const std::vector<Wire::Item>& items, Wire::ItemChangeType reason);

} // namespace DevServer
