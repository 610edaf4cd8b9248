#pragma once

#include "devserver/game/realm/Player.h"

namespace DevServer {

/// Tells the client when the current main task has come further.
void RefreshMainTask(Player& player);

} // namespace DevServer
