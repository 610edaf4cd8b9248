#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Stage.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/StageWire.h"
#include "devserver/wire/TowerWire.h"
#include "game/tables/TowerMaps.h"
#include "game/tables/economy/Drop.h"
#include "game/tables/runtime/PlayerReadings.h"
#include "game/tables/system/Global.h"

#include <algorithm>
#include <map>

namespace DevServer {

using DBConfig::Row;

namespace {

/// What an end answers of its battle, as every mode's end does: the floor cleared, or the climb lost.
constexpr auto kCleared = static_cast<int8_t>(Wire::BattleOutcome::Win);
constexpr auto kNotCleared = static_cast<int8_t>(Wire::BattleOutcome::Lose);

struct TowerClimb {
    /// The highest floor cleared; 0 before the first.
    int32_t cleared = 0;
    /// The floor whose battle has begun and not ended; 0 when none has.
    int32_t climbing = 0;
    int32_t day = -1;
    int32_t climbs = 0;
    int32_t sweeps = 0;
    /// The answer to the last end and what it granted, given again when that end comes again.
    Wire::G2U_TowerStageEndResult lastEnd;
    std::vector<Wire::Item> lastItems;
    SAVED(TowerClimb, cleared, climbing, day, climbs, sweeps, lastEnd, lastItems);
};

/// Every account's highest floor and when it was cleared, for the ranking.
struct TowerRanks {
    std::map<int64_t, std::pair<int32_t, int32_t>> best;
    SAVED(TowerRanks, best);
};

TowerClimb& Climb(Player& player)
{
    TowerClimb& climb = player.State<TowerClimb>();
    if (climb.day != player.today()) {
        climb.day = player.today();
        climb.climbs = 0;
        climb.sweeps = 0;
    }
    return climb;
}

void TowerSendInfo(Player& player)
{
    const TowerClimb& climb = Climb(player);
    player.Send(Wire::G2U_TowerInfo{.id = climb.cleared,
                                    .challengeCount = static_cast<uint8_t>(climb.climbs),
                                    .sweepCount = static_cast<uint8_t>(climb.sweeps)});
}

int8_t TowerBegin(Player& player, int32_t floor)
{
    TowerClimb& climb = Climb(player);
    if (!DBConfig::TowerMaps::Get(floor)) {
        return Wire::TowerBeginRefusal::kNoSuchFloor;
    }
    if (floor != climb.cleared + 1) {
        return Wire::TowerBeginRefusal::kNotTheNextFloor;
    }
    // A begin whose answer was lost comes again: that climb is counted already.
    if (climb.climbing == floor) {
        return 0;
    }
    if (climb.climbs >= DBConfig::Global::GetIntValue("TowerNum")) {
        return Wire::TowerBeginRefusal::kNoClimbsLeft;
    }
    ++climb.climbs;
    climb.climbing = floor;
    return 0;
}

void BeginClimb(Player& player, const Wire::U2G_TowerStageBegin& request)
{
    const int8_t result = TowerBegin(player, request.cfgId);
    if (result == 0) {
        ForgetRevive(player);
    }
    player.Send(Wire::AnswerTo(request, result));
}

/// A won floor becomes the one cleared and pays its items, once.
void EndClimb(Player& player, const Wire::U2G_TowerStageEnd& request)
{
    TowerClimb& climb = Climb(player);
    // An end whose answer was lost comes again after the reconnect: it is answered as before, with the bag's totals of
    // what it granted, and grants nothing more.
    if (climb.climbing == 0 && climb.lastEnd.cfgId == request.cfgId && request.cfgId != 0) {
        Retell(player, climb.lastItems, Wire::ItemChangeType::TowerChallenge);
        player.Send(climb.lastEnd);
        return;
    }
    if (climb.climbing == 0 || climb.climbing != request.cfgId) {
        player.Send(Wire::G2U_TowerStageEndResult{.cfgId = request.cfgId, .result = Wire::TowerEndRefusal::kNotBegun});
        return;
    }
    climb.climbing = 0;
    climb.lastItems.clear();
    const Row<DBConfig::TowerMaps> floor = DBConfig::TowerMaps::Get(request.cfgId);
    if (static_cast<Wire::BattleOutcome>(request.result) != Wire::BattleOutcome::Win || !floor) {
        climb.lastEnd = {.cfgId = request.cfgId, .result = kNotCleared};
        player.Send(climb.lastEnd);
        return;
    }
    climb.cleared = request.cfgId;
    player.World().State<TowerRanks>().best[player.userId()] = {climb.cleared, player.now()};
    std::vector<Wire::Item> items{{floor->Item1, floor->Item1Num},
                                  {floor->Item2, floor->Item2Num},
                                  {floor->Item3, floor->Item3Num},
                                  {floor->Item4, floor->Item4Num}};
    std::erase_if(items, [](const Wire::Item& item) { return item.cfgId <= 0 || item.num <= 0; });
    Give(player, items, Wire::ItemChangeType::TowerChallenge);
    climb.lastItems = items;
    climb.lastEnd = {.cfgId = request.cfgId, .result = kCleared};
    player.Send(climb.lastEnd);
}

/// A sweep pays the cleared floor's drop without a battle; the first ones of a day are free, the next cost
/// "TowerBuyQuickNum" by the number bought, the last price repeating.
int8_t TowerSweep(Player& player)
{
    TowerClimb& climb = Climb(player);
    const Row<DBConfig::TowerMaps> floor = DBConfig::TowerMaps::Get(climb.cleared);
    // The server counts the free sweeps and the VIP level's, not the monthly cards'.
    if (!floor || climb.sweeps >= DBConfig::Global::GetTowerQuickNum(DBConfig::PlayerReadings::Nobody())) {
        return Wire::TowerSweepRefusal::kNothingToSweep;
    }
    const int32_t free = DBConfig::Global::GetTowerQuickFreeNum();
    if (climb.sweeps >= free && !Pay(player, {{kDiamonds, DBConfig::Global::GetTowerQucikCost(climb.sweeps - free)}},
                                     Wire::ItemChangeType::TowerChallenge)) {
        return Wire::TowerSweepRefusal::kTooFewDiamonds;
    }
    std::vector<Wire::Item> items;
    for (const auto& row : DBConfig::Drop::GetView(floor->QuickDrop)) {
        if (row.Length() >= 2) {
            items.push_back({row[0], row[1]});
        }
    }
    Give(player, items, Wire::ItemChangeType::TowerChallenge);
    ++climb.sweeps;
    return 0;
}

void TowerTakeSweep(Player& player, const Wire::U2G_TowerSweep& request)
{
    player.Send(Wire::AnswerTo(request, TowerSweep(player)));
}

/// Highest floor first, then the earlier clear.
void SendRankPage(Player& player, const Wire::U2G_TowerStageRank& request)
{
    std::vector<std::pair<int64_t, std::pair<int32_t, int32_t>>> best;
    for (const auto& entry : player.World().State<TowerRanks>().best) {
        best.push_back(entry);
    }
    std::ranges::stable_sort(best, [](const auto& a, const auto& b) {
        return a.second.first != b.second.first ? a.second.first > b.second.first : a.second.second < b.second.second;
    });
    const int32_t shown =
        std::min<int32_t>(static_cast<int32_t>(best.size()), DBConfig::Global::GetIntValue("TowerRankNum"));
    const int32_t rows = std::max(1, DBConfig::Global::GetIntValue("TowerRankPageNum"));
    const int32_t page = std::max<int32_t>(request.page, 1);
    Wire::AnswerRest<Wire::U2G_TowerStageRank> ranking{.allNum = shown};
    for (int32_t i = 0; i < shown; ++i) {
        if (best[i].first == player.userId()) {
            ranking.ownTop = static_cast<uint16_t>(i + 1);
        }
        if (i >= (page - 1) * rows && i < page * rows) {
            Player& other = player.Other(best[i].first);
            ranking.rankList.push_back({.code = PlayerCode(other),
                                        .name = other.State<PlayerRecord>().name,
                                        .value = best[i].second.first,
                                        .time = best[i].second.second});
        }
    }
    player.Send(Wire::AnswerTo(request, std::move(ranking)));
}

} // namespace

DEVSERVER_FEATURE(Tower)
{
    feature.OnLogin(LoginStage::Progress, TowerSendInfo);
    feature.On(BeginClimb);
    feature.On(EndClimb);
    feature.On(TowerTakeSweep);
    feature.On(SendRankPage);
}

} // namespace DevServer
