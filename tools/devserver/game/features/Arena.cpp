#include "game/tables/Arena.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/ArenaWire.h"
#include "game/tables/ArenaGroup.h"
#include "game/tables/system/Global.h"

#include <algorithm>

namespace DevServer {

using DBConfig::Row;

namespace {

/// Everybody starts on the first level of the first season; the ladder's places are held by robots.
constexpr int32_t kSeason = 1;
constexpr int32_t kLevel = 1;
constexpr int8_t kWon = 1;
constexpr int8_t kNoSuchPlace = -1;
constexpr int8_t kNoSeason = -2;
constexpr int8_t kNoChallengesLeft = -3;
constexpr int8_t kNotBegun = -1;

struct ArenaPlace {
    /// The player's place on the ladder; 0 until a fight has been won.
    int32_t top = 0;
    /// The place being fought for; 0 when no fight has begun.
    int32_t challenged = 0;
    int32_t fights = 0;
    /// Today's fights: the first ones are free, the next ones bought.
    int32_t day = -1;
    int32_t fightsToday = 0;
    SAVED(ArenaPlace, top, challenged, fights, day, fightsToday);
};

ArenaPlace& Place(Player& player)
{
    ArenaPlace& place = player.State<ArenaPlace>();
    if (place.day != player.today()) {
        place.day = player.today();
        place.fightsToday = 0;
    }
    return place;
}

void SendBaseInfo(Player& player, const Wire::U2G_ArenaBaseInfo&)
{
    const ArenaPlace& place = Place(player);
    const int32_t free = DBConfig::Global::ArenaChllengeFreeCountMax();
    player.Send(
        Wire::G2U_ArenaBaseInfo{.info = {.seasonId = kSeason,
                                         .level = kLevel,
                                         .challengeCount = static_cast<uint8_t>(std::max(free - place.fightsToday, 0)),
                                         .buyCount = static_cast<uint8_t>(std::max(place.fightsToday - free, 0)),
                                         .allFightCount = place.fights}});
}

int8_t Begin(Player& player, int32_t top)
{
    const Row<DBConfig::ArenaGroup> ladder = DBConfig::ArenaGroup::Get(kLevel);
    if (!ladder || top < 1 || top > ladder->GroupNum) {
        return kNoSuchPlace;
    }
    if (!DBConfig::Arena::Get(kSeason)) {
        return kNoSeason;
    }
    ArenaPlace& place = Place(player);
    const int32_t allowed =
        DBConfig::Global::ArenaChllengeFreeCountMax() + DBConfig::Global::GetIntValue("ArenaBuyNum");
    if (place.challenged == 0 && place.fightsToday >= allowed) {
        return kNoChallengesLeft;
    }
    place.challenged = top;
    return 0;
}

void BeginChallenge(Player& player, const Wire::U2G_ArenaChallengeBegin& request)
{
    if (const int8_t refused = Begin(player, request.top); refused != 0) {
        player.Send(Wire::G2U_ArenaChallengeBeginFailed{.result = refused});
        return;
    }
    player.Send(Wire::G2U_ArenaChallengeBeginRobot{.top = request.top});
}

/// A won fight takes the rival's place when it is better than the player's own; either way the season's items for a
/// win or a loss are granted.
void EndChallenge(Player& player, const Wire::U2G_ArenaChallengeEnd& request)
{
    ArenaPlace& place = Place(player);
    const int32_t challenged = std::exchange(place.challenged, 0);
    if (challenged == 0) {
        player.Send(Wire::G2U_ArenaChallengeEndResult{.result = kNotBegun, .top = static_cast<uint16_t>(place.top)});
        return;
    }
    ++place.fights;
    ++place.fightsToday;
    const bool won = request.result == kWon;
    if (won && (place.top == 0 || challenged < place.top)) {
        place.top = challenged;
    }
    if (const Row<DBConfig::Arena> season = DBConfig::Arena::Get(kSeason)) {
        std::vector<Wire::Item> items = won ? std::vector<Wire::Item>{{season->WinItem1, season->WinItem1Num},
                                                                      {season->WinItem2, season->WinItem2Num},
                                                                      {season->WinItem3, season->WinItem3Num}}
                                            : std::vector<Wire::Item>{{season->LoseItem1, season->LoseItem1Num},
                                                                      {season->LoseItem2, season->LoseItem2Num},
                                                                      {season->LoseItem3, season->LoseItem3Num}};
        std::erase_if(items, [](const Wire::Item& item) { return item.cfgId < 1 || item.num < 1; });
        Give(player, items, Wire::ItemChangeType::Arena);
    }
    player.Send(Wire::G2U_ArenaChallengeEndResult{.result = request.result, .top = static_cast<uint16_t>(place.top)});
}

} // namespace

DEVSERVER_FEATURE(Arena)
{
    feature.On(SendBaseInfo);
    feature.On(BeginChallenge);
    feature.On(EndChallenge);
}

} // namespace DevServer
