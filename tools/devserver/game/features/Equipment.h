#pragma once

#include "devserver/game/realm/Player.h"
#include "devserver/game/realm/Saved.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/PlayerWire.h"

#include <cstdint>
#include <map>
#include <vector>

namespace DevServer {

/// The pieces of equipment that the account owns, each under an id of its own, and which of them it wears.
std::vector<Wire::Equip> OwnedEquips(Player& player);
/// Positions 1 to 8 that hold a piece, in order.
std::vector<Wire::EquipWepaon> WornEquips(Player& player);

/// A new piece at `level`, under the next id; the client hears of it with the next snapshot or change.
int64_t AddEquip(Player& player, int32_t cfgId, int32_t level);

/// A piece as the account keeps it; its id is its key.
struct OwnedPiece {
    int32_t cfgId = 0;
    int32_t level = 1;
    SAVED(OwnedPiece, cfgId, level);
};

/// Null for a piece the account does not have.
OwnedPiece* FindEquip(Player& player, int64_t id);
/// Position to the id of the piece worn there.
std::map<int32_t, int64_t>& WornPositions(Player& player);
/// The piece goes, and the place where it was worn is left empty.
void RemoveEquip(Player& player, int64_t id);

} // namespace DevServer
