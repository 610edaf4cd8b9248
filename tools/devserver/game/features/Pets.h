#pragma once

#include "devserver/game/realm/Player.h"

namespace DevServer {

/// Whether the player has activated the pet.
bool OwnsPet(Player& player, int32_t petId);

} // namespace DevServer
