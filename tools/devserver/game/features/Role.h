#pragma once

#include "devserver/game/realm/Player.h"

namespace DevServer {

/// Whether the player has the leader: one owned from the start, or one obtained.
bool OwnsLeader(Player& player, int32_t leaderId);

} // namespace DevServer
