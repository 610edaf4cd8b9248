#pragma once

#include "devserver/game/realm/Player.h"
#include "devserver/game/realm/Saved.h"
#include "devserver/wire/GuildWire.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DevServer {

// The parts of a saved guild, named for the guild since they are seen by the whole server.

/// A member of a guild. Computer players have negative ids, and no account.
struct GuildMemberRecord {
    int64_t userId = 0;
    int32_t code = 0;
    std::string name;
    int32_t head = 0;
    int32_t headBox = 0;
    int8_t memberType = 0;
    int32_t contribution = 0;
    int32_t help = 0;
    int32_t mainStageId = 0;
    /// When a computer player went away; 0 while online.
    int32_t lastOffLine = 0;
    /// A computer player who answers a request for energy with a gift at once.
    bool gifts = false;
    SAVED(GuildMemberRecord, userId, code, name, head, headBox, memberType, contribution, help, mainStageId,
          lastOffLine, gifts);
};

/// A member's open request for energy.
struct GuildEnergyRequest {
    int64_t userId = 0;
    std::string name;
    int32_t head = 0;
    int32_t headBox = 0;
    SAVED(GuildEnergyRequest, userId, name, head, headBox);
};

/// A guild, with its members, its chat and its members' open requests for energy. Its task points are the day's.
struct GuildRecord {
    int32_t code = 0;
    std::string name;
    int32_t icon = 1;
    int32_t exp = 0;
    int32_t taskTotal = 0;
    int32_t taskDay = -1;
    Wire::GuildSetInfo setInfo{.label = 0, .type = 1, .joinLevel = 1};
    std::vector<GuildMemberRecord> members;
    std::vector<Wire::GuildChat> chat;
    std::vector<GuildEnergyRequest> requests;
    SAVED(GuildRecord, code, name, icon, exp, taskTotal, taskDay, setInfo, members, chat, requests);
};

/// Every guild of the server, with two of computer players to find and join.
struct Guilds {
    std::vector<GuildRecord> all;
    int32_t lastCode = 0;
    bool seeded = false;
    SAVED(Guilds, all, lastCode, seeded);
};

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
