#pragma once

#include "devserver/game/realm/Player.h"

namespace DevServer {

/// Spends the player's latest begun advert of that type and id, for the one reward it earns. False when there is
/// none left unspent.
bool TakeAdvert(Player& player, int8_t type, int32_t id);

} // namespace DevServer
