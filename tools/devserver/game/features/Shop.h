#pragma once

#include "devserver/game/realm/Player.h"

namespace DevServer {

/// The gold that a drop of a gold pack is worth to the player: the pack's factor, in hundredths, times its count times
/// the gold of the furthest stage's patrol. 0 for a drop of anything else.
int32_t GoldOfDrop(Player& player, int32_t dropId);

/// The days on which the player topped up, which open the welfare shop's boxes; nothing here sells for money.
void SetTopUpDays(Player& player, int32_t days);

} // namespace DevServer
