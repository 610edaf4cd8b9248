#pragma once

#include "devserver/game/realm/Player.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/PlayerWire.h"

#include <cstdint>
#include <vector>

namespace DevServer {

/// The pieces of equipment that the account owns, each under an id of its own, and which of them it wears.
std::vector<Wire::Equip> OwnedEquips(Player& player);
/// Positions 1 to 8 that hold a piece, in order.
std::vector<Wire::EquipWepaon> WornEquips(Player& player);

/// A new piece at `level`, under the next id; the client hears of it with the next snapshot or change.
int64_t AddEquip(Player& player, int32_t cfgId, int32_t level);

} // namespace DevServer
