#pragma once

#include "devserver/game/realm/Player.h"

namespace DevServer {

/// Tells the client of every task of a running activity whose progress changed.
void RefreshActivityTasks(Player& player);

} // namespace DevServer
