#pragma once

#include "devserver/game/realm/Player.h"

namespace DevServer {

/// The highest campaign stage finished, or 0.
int32_t FinishedStage(Player& player);

/// A battle of any mode has begun: the revives of the one before it are over, whether or not its skill report came.
void ForgetRevive(Player& player);

} // namespace DevServer
