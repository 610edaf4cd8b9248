#pragma once

#include "devserver/game/realm/Player.h"

namespace DevServer {

/// Tells the client of every task of the event's round whose progress changed.
void RefreshLoopTasks(Player& player);

} // namespace DevServer
