#pragma once

#include "devserver/game/realm/Player.h"

namespace DevServer {

/// Tells the client of every task of the event's round whose progress changed.
void RefreshLoopTasks(Player& player);

/// Counts the items of a draw toward the milestones of a gacha of the event's round; any other gacha counts nothing.
void CountLoopDraws(Player& player, int32_t gachaId, int32_t items);

} // namespace DevServer
