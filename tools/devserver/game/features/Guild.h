#pragma once

#include "devserver/game/realm/Player.h"

#include <cstdint>
#include <optional>
#include <string>

namespace DevServer {

/// How a guild shows in another feature's ranking.
struct GuildBadge {
    int32_t code = 0;
    std::string name;
    int32_t icon = 0;
};

/// The player's guild; none outside one.
std::optional<GuildBadge> GuildOf(Player& player);

/// A guild of the server by its code; none when it has gone.
std::optional<GuildBadge> GuildByCode(Player& player, int32_t code);

} // namespace DevServer
