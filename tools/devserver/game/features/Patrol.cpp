#include "devserver/game/features/Patrol.h"

#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Stage.h"
#include "devserver/game/realm/Feature.h"
#include "game/tables/MainMaps.h"
#include "game/tables/economy/Drop.h"
#include "game/tables/system/Global.h"

#include <algorithm>

namespace DevServer {

using DBConfig::Row;
using DBConfig::TArrayView;
using DBConfig::TArrayView2D;

namespace {

constexpr int32_t kPatrolSecondsInMinute = 60;
constexpr int8_t kWithEnergy = 0;
constexpr int8_t kPatrolAfterAdvert = 1;

/// When the patrol began, in minutes of the server's clock, and today's quick patrols of each kind.
struct PatrolState {
    int32_t start = 0;
    int32_t day = -1;
    int32_t energyPatrols = 0;
    int32_t advertPatrols = 0;
    SAVED(PatrolState, start, day, energyPatrols, advertPatrols);
};

int32_t NowInMinutes(const Player& player)
{
    return player.now() / kPatrolSecondsInMinute;
}

/// A player patrols from the first look on.
PatrolState& PatrolToday(Player& player)
{
    PatrolState& patrol = player.State<PatrolState>();
    if (patrol.start == 0) {
        patrol.start = NowInMinutes(player);
    }
    if (patrol.day != player.today()) {
        patrol.day = player.today();
        patrol.energyPatrols = 0;
        patrol.advertPatrols = 0;
    }
    return patrol;
}

int32_t UnitMinutes()
{
    return DBConfig::Global::GetIntValue("AfkTimeMin");
}

/// Complete periods since the start, up to the cap.
int32_t Units(Player& player)
{
    const int32_t unit = UnitMinutes();
    if (unit <= 0) {
        return 0;
    }
    const int32_t units = std::max(0, NowInMinutes(player) - PatrolToday(player).start) / unit;
    return std::min(units, DBConfig::Global::GetIntValue("AfkTimeMax"));
}

/// The patrol yields at the rates of the highest stage finished, or of the first one.
Row<DBConfig::MainMaps> PatrolStage(Player& player)
{
    const auto keys = DBConfig::MainMaps::GetKeys();
    if (keys.Count() == 0) {
        return nullptr;
    }
    const int32_t finished = FinishedStage(player);
    return DBConfig::MainMaps::Get(finished == 0 ? keys[0] : std::min(finished, keys[keys.Count() - 1]));
}

/// Drop k is won once in every `afk_item_k[1]` complete periods, or in every one when the row names no number.
int32_t DropRolls(TArrayView<int32_t> drop, int32_t units)
{
    if (drop.Length() == 0 || drop[0] == 0) {
        return 0;
    }
    const int32_t every = drop.Length() > 1 ? drop[1] : 1;
    return every > 0 ? units / every : 0;
}

void AddRows(std::vector<Wire::Item>& items, TArrayView2D<int32_t> rows, int32_t times)
{
    for (int32_t i = 0; i < rows.Length(); ++i) {
        if (rows[i].Length() >= 2) {
            items.push_back({rows[i][0], rows[i][1] * times});
        }
    }
}

/// What `units` periods yield at the stage's rates. Bonuses of cards, collections and rank are the client's to show:
/// this server grants none.
std::vector<Wire::Item> Yield(const DBConfig::MainMaps& stage, int32_t units)
{
    std::vector<Wire::Item> items;
    if (units > 0) {
        items.push_back({kGold, stage.AfkGold * units});
        items.push_back({kExperience, stage.AfkExp * units});
        AddRows(items, stage.AfkSpecial, units);
    }
    AddRows(items, stage.AfkCollection, units);
    return items;
}

std::vector<Wire::Item> Accrued(Player& player, const DBConfig::MainMaps& stage)
{
    const int32_t units = Units(player);
    std::vector<Wire::Item> items = Yield(stage, units);
    for (const TArrayView<int32_t> drop : {stage.AfkItem1, stage.AfkItem2, stage.AfkItem3}) {
        if (const int32_t rolls = DropRolls(drop, units); rolls > 0) {
            AddRows(items, DBConfig::Drop::GetView(drop[0]), rolls);
        }
    }
    return items;
}

void SendPatrol(Player& player, const Wire::U2G_StageMainPatrolInfo&)
{
    const int32_t units = Units(player);
    const Row<DBConfig::MainMaps> stage = PatrolStage(player);
    const auto rolls = [&](TArrayView<int32_t> drop) { return static_cast<uint8_t>(DropRolls(drop, units)); };
    Wire::G2U_StageMainPatrolInfo reply{.patrolBeginTime = PatrolToday(player).start + units * UnitMinutes(),
                                        .patrolNormalCount = static_cast<uint8_t>(units)};
    if (stage) {
        reply.patrolDrop1Count = rolls(stage->AfkItem1);
        reply.patrolDrop2Count = rolls(stage->AfkItem2);
        reply.patrolDrop3Count = rolls(stage->AfkItem3);
    }
    player.Send(reply);
}

/// The periods are paid out, and the next begins now: the part of a period already patrolled is lost, as the client
/// shows it.
void PatrolClaim(Player& player, const Wire::U2G_StageMainPatrolReward& request)
{
    const Row<DBConfig::MainMaps> stage = PatrolStage(player);
    if (!stage || Units(player) == 0) {
        player.Send(Wire::AnswerTo(request, Wire::PatrolRefusal::kNothingAccrued));
        return;
    }
    Give(player, Accrued(player, *stage), kNoItemReason);
    PatrolToday(player).start = NowInMinutes(player);
    player.Send(Wire::AnswerTo(request, 0));
}

int8_t QuickPatrol(Player& player, int8_t type)
{
    const Row<DBConfig::MainMaps> stage = PatrolStage(player);
    if (!stage || (type != kWithEnergy && type != kPatrolAfterAdvert)) {
        return Wire::QuickPatrolRefusal::kNoSuchPatrol;
    }
    PatrolState& patrol = PatrolToday(player);
    if (type == kWithEnergy) {
        if (patrol.energyPatrols >= DBConfig::Global::GetIntValue("AfkAutoEnergyNum")) {
            return Wire::QuickPatrolRefusal::kNoneLeft;
        }
        if (!SpendEnergy(player, DBConfig::Global::GetIntValue("AfkAutoEnergyCost"))) {
            return Wire::QuickPatrolRefusal::kTooLittleEnergy;
        }
        ++patrol.energyPatrols;
    } else {
        if (patrol.advertPatrols >= DBConfig::Global::GetIntValue("AfkAutoAdvNum")) {
            return Wire::QuickPatrolRefusal::kNoneLeft;
        }
        ++patrol.advertPatrols;
    }
    std::vector<Wire::Item> items = Yield(*stage, DBConfig::Global::GetIntValue("AfkQuickNum"));
    AddRows(items, DBConfig::Drop::GetView(stage->AfkAutoItem), 1);
    Give(player, items, kNoItemReason);
    return 0;
}

void Quick(Player& player, const Wire::U2G_StageMainFastPatrolReward& request)
{
    player.Send(Wire::AnswerTo(request, QuickPatrol(player, request.type)));
}

} // namespace

void FillPatrol(Player& player, Wire::StageMain& info)
{
    const int32_t units = Units(player);
    const PatrolState& patrol = PatrolToday(player);
    info.patrolBeginTime = patrol.start + units * UnitMinutes();
    info.canGetPatrolReward = units > 0;
    info.dayEnergyRewardCount = static_cast<int8_t>(patrol.energyPatrols);
    info.dayAdvRewardCount = static_cast<int8_t>(patrol.advertPatrols);
}

DEVSERVER_FEATURE(Patrol)
{
    // The lobby's badge reads the record before the patrol window asks for it.
    feature.OnLogin(LoginStage::Features, [](Player& player) { SendPatrol(player, {}); });
    feature.On(SendPatrol);
    feature.On(PatrolClaim);
    feature.On(Quick);
}

} // namespace DevServer
