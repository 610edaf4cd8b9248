#pragma once

#include "game/tables/economy/Privileges.h"

#include <cstdint>

namespace DBConfig {

/// What the tables read of the player, whose records the feature managers above them keep: a rule that needs them is
/// given the player by its caller.
class PlayerReadings {
public:
    /// The player's level.
    virtual int32_t playerLevel() const = 0;
    /// What the player's monthly cards add to one effect.
    virtual int32_t monthlyEffect(TansyGame::MonthCardAddEffect effect) const = 0;

    /// A player of level 0 without monthly cards, where none is kept.
    static const PlayerReadings& Nobody();

protected:
    ~PlayerReadings() = default;
};

} // namespace DBConfig
