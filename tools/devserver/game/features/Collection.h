#pragma once

#include "devserver/game/realm/Player.h"

namespace DevServer {

/// Counts a main stage won toward the collections whose condition counts them, and tells the client of those owned.
void CountStageWon(Player& player);

} // namespace DevServer
