#pragma once

#include "engine/core/Shared.h"
#include "game/Game.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace TansyGame::Msg {
struct Item;
} // namespace TansyGame::Msg

/// The common helpers that count what the player holds, and offer what is lacking.
namespace TansyGame::CommonUtils {

/// An item row's `UseType` of a box, which the player opens.
constexpr int32_t kUseTypeBox = 3;

/// The item that stands for the player's energy: its count is the player's energy, not a count in the bag.
constexpr int32_t kItemEnergy = 102;
/// The items that stand for task points, gold and diamonds.
constexpr int32_t kItemTaskPoints = 103;
constexpr int32_t kItemGold = 201;
constexpr int32_t kItemDiamonds = 202;

int32_t GetItemNum(int32_t itemId);
std::string SetTextColorByCount(int32_t itemId, int32_t needCount);
/// Whether the player has that many. If not, and with `showGetWay`, offers to buy them or shows where to get them, or
/// else shows `tips`.
bool CheckResEnough(int32_t itemId, int32_t needCount, bool showGetWay = true, std::string_view tips = {});
/// A reward that stands for a leader unlocks that leader or, if the player has it, becomes what a duplicate is worth.
void ReplaceMaster(Msg::Item& item);
/// A record of `num` of the item `id`, as a bag, a list of rewards or a list of costs holds it.
Engine::Shared<Msg::Item> MakeItem(int32_t id, int32_t num);

} // namespace TansyGame::CommonUtils
