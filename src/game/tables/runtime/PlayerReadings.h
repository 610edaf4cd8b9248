#pragma once

#include "engine/core/Service.h"
#include "game/tables/economy/Privileges.h"

#include <cstdint>
#include <functional>

namespace DBConfig {

/// What the tables read of the player, whose records are kept by the feature managers above them. Each
/// fills its slots when it starts and empties them when it ends; a rule that reads an empty slot reads 0, or false.
struct PlayerReadings {
    static PlayerReadings& Get() { return Engine::Service<PlayerReadings>(); }

    /// The player's level.
    std::function<int32_t()> level;
    /// What the player's monthly cards add to one effect.
    std::function<int32_t(TansyGame::MonthCardAddEffect)> monthlyEffect;
    /// How far the player has come towards a collection's condition.
    std::function<int32_t(int32_t collectionId)> collectionConditions;
};

/// The slot's answer, or 0 while it is empty.
template <class... Args>
int32_t ReadOrZero(const std::function<int32_t(Args...)>& slot, Args... args)
{
    return slot ? slot(args...) : 0;
}

} // namespace DBConfig
