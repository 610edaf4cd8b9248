#pragma once

#include "devserver/game/realm/Player.h"

namespace DevServer {

/// Whether the player has the partner: one owned from the start, or one that a finished stage has brought.
bool OwnsPartner(Player& player, int32_t partnerId);

} // namespace DevServer
