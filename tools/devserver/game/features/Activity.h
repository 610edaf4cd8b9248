#pragma once

#include "devserver/game/realm/Player.h"

namespace DevServer {

/// Tells the client of every task of a running activity whose progress changed.
void RefreshActivityTasks(Player& player);

/// Whether the activity of that row runs now, for the player.
bool IsActivityRunning(Player& player, int32_t activityId);

} // namespace DevServer
