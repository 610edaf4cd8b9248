#pragma once

#include "devserver/game/realm/Player.h"
#include "devserver/wire/PlayerWire.h"

#include <cstdint>

namespace DevServer {

/// The account's level, experience and energy, which other features spend and give.
struct PlayerRecord {
    std::string name;
    int32_t level = 1;
    int32_t exp = 0;
    int32_t energy = 0;
    /// When the energy last recovered a point, or last stood at its cap.
    int32_t lastRecoverTime = 0;
    /// Today's purchases of energy, for currency and after adverts.
    int32_t purchaseDay = 0;
    int32_t purchases = 0;
    int32_t adverts = 0;
    bool isNew = true;
    /// When the player last chose a name; 0 while the player has none.
    int32_t renameTime = 0;
    SAVED(PlayerRecord, name, level, exp, energy, lastRecoverTime, purchaseDay, purchases, adverts, isNew, renameTime);
};

/// The number by which other players know the account.
int32_t PlayerCode(const Player& player);

/// The record, with the energy recovered up to now. A point that has come back is told to the client.
PlayerRecord& Record(Player& player);

/// What a change of energy for any other reason tells the client.
constexpr Wire::EnergyChangeReason kNoEnergyReason{};

/// Both tell the client.
void AddEnergy(Player& player, int32_t amount, Wire::EnergyChangeReason reason);
/// False, and nothing changes, when there is too little.
bool SpendEnergy(Player& player, int32_t amount);

/// Sends the record as it stands, as at a login.
void SendRecord(Player& player);

/// Levels up as far as the experience reaches; each level gives what its row says.
void AddExp(Player& player, int32_t amount);

} // namespace DevServer
