#pragma once

#include "devserver/game/realm/Player.h"

#include <array>
#include <cstdint>

namespace DevServer {

/// What the medal's three tasks of the next level show: progress, or claimed.
using MedalConds = std::array<int32_t, 3>;

MedalConds MedalProgress(Player& player);

/// Tells the client of each task whose progress has moved since `before`.
void TellMedalChanges(Player& player, const MedalConds& before);

} // namespace DevServer
