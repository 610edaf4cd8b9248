#pragma once

#include "game/tables/runtime/Row.h"
#include "kit/base/collections/List.h"

#include <cstdint>

namespace DBConfig {
class ShopTotal;
}

namespace TansyGame::TopUpBoxes {

/// Box k stands for `days` days on which the player topped up; the server's claim mask has bit k - 1 set once box k is
/// claimed, so there are at most 32 boxes, numbered from 1.
inline constexpr int32_t kMostBoxes = 32;

enum class BoxState : uint8_t {
    /// Too few days with a top-up yet.
    Waiting,
    Claimable,
    Claimed,
};

/// False for a number that has no bit in the mask.
bool IsClaimed(int32_t mask, int32_t box);
/// Without a row there is no box, which is never claimable.
BoxState StateOf(const DBConfig::ShopTotal* row, int32_t mask, int32_t days);
/// The first of `count` places, from 0, whose bit is clear; the first place when every one is claimed.
int32_t FirstUnclaimed(int32_t mask, int32_t count);

/// The boxes in ascending order of their numbers.
OrvenKit::List<Row<DBConfig::ShopTotal>> Boxes();
/// Box `box` as the player's shop state has it.
BoxState StateOf(int32_t box);
bool AnyClaimable();

} // namespace TansyGame::TopUpBoxes
