#pragma once

#include "devserver/game/realm/Player.h"

namespace DevServer {

/// The highest campaign stage finished, or 0.
int32_t FinishedStage(Player& player);

} // namespace DevServer
