#include "game/tables/Arena.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Partners.h"
#include "devserver/game/features/Pets.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Role.h"
#include "devserver/game/features/Served.h"
#include "devserver/game/features/Stage.h"
#include "devserver/game/realm/BitWords.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/game/realm/Language.h"
#include "devserver/wire/ArenaWire.h"
#include "devserver/wire/StageWire.h"
#include "game/tables/ArenaGroup.h"
#include "game/tables/ArenaMate.h"
#include "game/tables/ArenaRank.h"
#include "game/tables/ArenaSupport.h"
#include "game/tables/ArenaTask.h"
#include "game/tables/Cond.h"
#include "game/tables/social/ArenaFund.h"
#include "game/tables/social/ArenaRobot.h"
#include "game/tables/system/Global.h"
#include "game/tables/system/Language.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace DevServer {

using DBConfig::Row;

namespace {

/// Everybody starts on the first level of the first season; the ladder's places are held by robots until players take
/// them.
constexpr int32_t kSeason = 1;
constexpr int32_t kLadderLevel = 1;
constexpr int32_t kRankRewardUnit = 10000;
constexpr size_t kRecordsKept = 20;
constexpr int32_t kRivalsOffered = 4;

/// What the arena's conditions count, for its tasks and its fund.
constexpr int32_t kCondArenaFights = 120;
constexpr int32_t kCondArenaWins = 121;

struct ArenaPlace {
    /// The player's place on the ladder; 0 until a fight has been won.
    int32_t top = 0;
    /// The place being fought for; 0 when no fight has begun.
    int32_t challenged = 0;
    int32_t fights = 0;
    int32_t wins = 0;
    /// Today's fights: the first ones are free, the next ones bought.
    int32_t day = -1;
    int32_t fightsToday = 0;
    Wire::ArenaDefendInfo defence;
    /// Newest first.
    std::vector<Wire::ArenaChallengeHistory> records;
    /// By record, the place of the robot that was fought, or 0 for a player; named as the history is sent, in the
    /// language that the player reads then.
    std::vector<int32_t> robotPlaces;
    std::set<int32_t> claimedTasks;
    /// By fund: the bits of the steps claimed, step `index` at bit index - 1.
    std::map<int32_t, int64_t> claimedSteps;
    /// The server day, week and month of the last ranking rewards; -1 before the first base info.
    int32_t rewardDay = -1;
    int32_t rewardWeek = -1;
    int32_t rewardMonth = -1;
    /// The answer to the last end and what it granted, given again when an end comes with no fight begun; its result
    /// is 0 before the first.
    Wire::G2U_ArenaChallengeEndResult lastEnd;
    std::vector<Wire::Item> lastItems;
    SAVED(ArenaPlace, top, challenged, fights, wins, day, fightsToday, defence, records, robotPlaces, claimedTasks,
          claimedSteps, rewardDay, rewardWeek, rewardMonth, lastEnd, lastItems);
};

/// Which account holds each place that a player has taken.
struct ArenaLadder {
    std::map<int32_t, int64_t> holders;
    SAVED(ArenaLadder, holders);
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

ArenaLadder& Ladder(Player& player)
{
    return player.World().State<ArenaLadder>();
}

int32_t Places()
{
    const Row<DBConfig::ArenaGroup> ladder = DBConfig::ArenaGroup::Get(kLadderLevel);
    return ladder ? ladder->GroupNum : 0;
}

/// One past the ladder's last place for a player who holds none.
int32_t ShownTop(const ArenaPlace& place)
{
    return place.top > 0 ? place.top : Places() + 1;
}

int32_t FreeFights()
{
    return DBConfig::Global::ArenaChllengeFreeCountMax();
}

int32_t FightsToBuy()
{
    return DBConfig::Global::GetIntValue("ArenaBuyNum");
}

/// The settlement after the server's midnight, both ends included, when no fight may begin.
bool IsSettling(const Player& player)
{
    return player.secondOfDay() <= DBConfig::Global::ArenaEndProtection() * 60;
}

Wire::ArenaTopInfo TopOf(Player& holder, int32_t top)
{
    return Wire::ArenaTopInfo{.code = PlayerCode(holder),
                              .name = holder.State<PlayerRecord>().name,
                              .top = static_cast<uint16_t>(top),
                              .roleLeader = holder.State<ArenaPlace>().defence.roleLeader};
}

const int64_t* HolderOf(Player& player, int32_t top)
{
    const std::map<int32_t, int64_t>& holders = Ladder(player).holders;
    const auto found = holders.find(top);
    return found != holders.end() ? &found->second : nullptr;
}

int32_t ArenaProgress(const ArenaPlace& place, int32_t condId)
{
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(condId);
    if (!cond) {
        return 0;
    }
    switch (cond->Type) {
    case kCondArenaFights:
        return place.fights;
    case kCondArenaWins:
        return place.wins;
    default:
        return 0;
    }
}

bool ArenaIsDone(const ArenaPlace& place, int32_t condId)
{
    const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(condId);
    return cond && ArenaProgress(place, condId) >= cond->Count;
}

std::vector<Wire::Item> ArenaPairs(std::initializer_list<Wire::Item> items)
{
    std::vector<Wire::Item> kept(items);
    std::erase_if(kept, [](const Wire::Item& item) { return item.cfgId < 1 || item.num < 1; });
    return kept;
}

// -- Tasks and fund ---------------------------------------------------------------------------------------------------

Wire::ArenaTaskInfo TaskOf(const ArenaPlace& place, int32_t cfgId, int32_t condId)
{
    return {.cfgId = cfgId, .count = place.claimedTasks.contains(cfgId) ? -1 : ArenaProgress(place, condId)};
}

void SendTasks(Player& player)
{
    const ArenaPlace& place = Place(player);
    Wire::G2U_ArenaTaskInfo info;
    for (const Row<DBConfig::ArenaTask> task : DBConfig::ArenaTask::All()) {
        if (task->GroupId == kSeason) {
            info.list.push_back(TaskOf(place, task->id, task->CondId));
        }
    }
    player.Send(info);
}

/// The steps of the season's fund.
std::vector<Row<DBConfig::ArenaFundList>> FundSteps()
{
    std::vector<Row<DBConfig::ArenaFundList>> steps;
    const Row<DBConfig::Arena> season = DBConfig::Arena::Get(kSeason);
    if (!season) {
        return steps;
    }
    if (const auto* rungs = DBConfig::ArenaFund::GetFundList().Find(season->SeasonFund)) {
        for (const auto& rung : *rungs) {
            for (const Row<DBConfig::ArenaFundList> step : {rung.Free, rung.Pay}) {
                if (step) {
                    steps.push_back(step);
                }
            }
        }
    }
    return steps;
}

/// The fund's free track is everybody's, and its paid tracks too: the development server sells nothing.
void SendFund(Player& player)
{
    const ArenaPlace& place = Place(player);
    Wire::G2U_ArenaFundInfo info;
    for (const Row<DBConfig::ArenaFund> fund : DBConfig::ArenaFund::All()) {
        const auto claimed = place.claimedSteps.find(fund->id);
        info.list.push_back({.cfgId = fund->id, .reward = claimed != place.claimedSteps.end() ? claimed->second : 0});
    }
    for (const Row<DBConfig::ArenaFundList> step : FundSteps()) {
        info.cond.push_back({.cfgId = step->id, .count = ArenaProgress(place, step->CondId)});
    }
    player.Send(info);
}

/// After a fight: the tasks and the fund steps whose conditions it moved.
void TellProgress(Player& player)
{
    const ArenaPlace& place = Place(player);
    for (const Row<DBConfig::ArenaTask> task : DBConfig::ArenaTask::All()) {
        if (task->GroupId == kSeason && !place.claimedTasks.contains(task->id)) {
            player.Send(Wire::G2U_ArenaTaskChange{.task = TaskOf(place, task->id, task->CondId)});
        }
    }
    for (const Row<DBConfig::ArenaFundList> step : FundSteps()) {
        player.Send(Wire::G2U_ArenaFundCondInfoChange{
            .value = {.cfgId = step->id, .count = ArenaProgress(place, step->CondId)}});
    }
}

int8_t ArenaClaimTask(Player& player, int32_t cfgId)
{
    const Row<DBConfig::ArenaTask> task = DBConfig::ArenaTask::Get(cfgId);
    if (!task) {
        return Wire::ArenaTaskRefusal::kNoSuchTask;
    }
    if (task->GroupId != kSeason) {
        return Wire::ArenaTaskRefusal::kNotThisSeason;
    }
    ArenaPlace& place = Place(player);
    if (place.claimedTasks.contains(cfgId)) {
        return Wire::ArenaTaskRefusal::kTaskClaimed;
    }
    if (!ArenaIsDone(place, task->CondId)) {
        return Wire::ArenaTaskRefusal::kTaskNotDone;
    }
    place.claimedTasks.insert(cfgId);
    Give(player, ArenaPairs({{task->Item, task->ItemNum}}), Wire::ItemChangeType::Arena);
    return 0;
}

void ClaimTaskReward(Player& player, const Wire::U2G_ArenaTaskReward& request)
{
    // A claim whose answer was lost comes again after the reconnect, as the next claim: it is answered as before, and
    // gives no more.
    const int8_t result = ServeOnce<Wire::U2G_ArenaTaskReward>(
        player, request.cfgId, [&] { return ArenaClaimTask(player, request.cfgId); }, ResendWindow::UntilTheNext);
    player.Send(Wire::AnswerTo(request, result));
}

int8_t ClaimStep(Player& player, int32_t cfgId)
{
    const Row<DBConfig::ArenaFundList> step = DBConfig::ArenaFundList::Get(cfgId);
    if (!step || !DBConfig::ArenaFund::Get(step->FundId) || step->Index < 1 ||
        step->Index > BitWords::kWidth<int64_t>) {
        return Wire::ArenaFundRefusal::kNoSuchStep;
    }
    ArenaPlace& place = Place(player);
    int64_t& claimed = place.claimedSteps[step->FundId];
    if (BitWords::Has(claimed, step->Index - 1)) {
        return Wire::ArenaFundRefusal::kStepClaimed;
    }
    if (!ArenaIsDone(place, step->CondId)) {
        return Wire::ArenaFundRefusal::kStepNotReached;
    }
    claimed = BitWords::With(claimed, step->Index - 1);
    Give(player, ArenaPairs({{step->Item, step->ItemNum}, {step->Item2, step->ItemNum2}}), Wire::ItemChangeType::Arena);
    return 0;
}

void ClaimFundReward(Player& player, const Wire::U2G_ArenaFundReward& request)
{
    player.Send(Wire::AnswerTo(request, ClaimStep(player, request.cfgId)));
}

// -- The ranking ------------------------------------------------------------------------------------------------------

/// The ranking reward of a period: the row of the season's group whose band holds the place, as row × 10000 + place.
int32_t RankReward(int32_t group, int32_t top)
{
    for (const Row<DBConfig::ArenaRank> row : DBConfig::ArenaRank::All()) {
        if (row->GroupId == group && row->RankMin <= top && top <= row->RankMax) {
            return row->id * kRankRewardUnit + top;
        }
    }
    return 0;
}

std::vector<Wire::Item> RankItems(int32_t reward)
{
    const Row<DBConfig::ArenaRank> row = DBConfig::ArenaRank::Get(reward / kRankRewardUnit);
    if (reward < 1 || !row) {
        return {};
    }
    return ArenaPairs({{row->Item1, row->Item1Num},
                       {row->Item2, row->Item2Num},
                       {row->Item3, row->Item3Num},
                       {row->Item4, row->Item4Num}});
}

/// The first base info of a day pays the ranking's rewards for the place the player holds: the day's at every new
/// day, the week's and the season's when those have turned too. A player without a place gets none.
void PayRankRewards(Player& player)
{
    ArenaPlace& place = Place(player);
    const int32_t today = player.today();
    if (place.rewardDay == today) {
        return;
    }
    const bool first = place.rewardDay == -1;
    const bool newWeek = place.rewardWeek != player.thisWeek();
    const bool newMonth = place.rewardMonth != player.monthOf(player.now());
    place.rewardDay = today;
    place.rewardWeek = player.thisWeek();
    place.rewardMonth = player.monthOf(player.now());
    const Row<DBConfig::Arena> season = DBConfig::Arena::Get(kSeason);
    if (first || place.top == 0 || !season) {
        return;
    }
    const Wire::G2U_ArenaTopReward reward{.dayReward = RankReward(season->RankDay, place.top),
                                          .weekReward = newWeek ? RankReward(season->RankWeek, place.top) : 0,
                                          .seasonReward = newMonth ? RankReward(season->RankSeason, place.top) : 0};
    std::vector<Wire::Item> items;
    for (const int32_t value : {reward.dayReward, reward.weekReward, reward.seasonReward}) {
        std::ranges::copy(RankItems(value), std::back_inserter(items));
    }
    if (items.empty()) {
        return;
    }
    Give(player, items, Wire::ItemChangeType::ArenaRankReward);
    player.Send(reward);
}

void SendBaseInfo(Player& player, const Wire::U2G_ArenaBaseInfo&)
{
    const ArenaPlace& place = Place(player);
    const int32_t free = FreeFights();
    player.Send(
        Wire::G2U_ArenaBaseInfo{.info = {.seasonId = kSeason,
                                         .level = kLadderLevel,
                                         .challengeCount = static_cast<uint8_t>(std::max(free - place.fightsToday, 0)),
                                         .buyCount = static_cast<uint8_t>(std::max(place.fightsToday - free, 0)),
                                         .allFightCount = place.fights}});
    PayRankRewards(player);
}

/// A page of the ranking; places that no player holds are the robots'. The shown part of the ranking ends at
/// "ArenaRankShowNum", or at the ladder's end.
void SendTopPage(Player& player, const Wire::U2G_ArenaTopInfo& request)
{
    const int32_t rows = DBConfig::Global::ArenaRankPushNum();
    const int32_t page = std::max<int32_t>(request.page, 1);
    const int32_t last = std::min({page * rows, DBConfig::Global::ArenaRankShowNum(), Places()});
    Wire::AnswerRest<Wire::U2G_ArenaTopInfo> places{.ownTop = static_cast<uint16_t>(ShownTop(Place(player)))};
    for (int32_t top = (page - 1) * rows + 1; top <= last; ++top) {
        if (const int64_t* holder = HolderOf(player, top)) {
            places.topList.push_back(TopOf(player.Other(*holder), top));
        } else {
            places.robotList.push_back(static_cast<int16_t>(top));
        }
    }
    player.Send(Wire::AnswerTo(request, std::move(places)));
}

/// The band of `ArenaMate` rows of the season that holds the player's place.
Row<DBConfig::ArenaMate> MatesOf(int32_t own)
{
    const Row<DBConfig::Arena> season = DBConfig::Arena::Get(kSeason);
    if (!season) {
        return {};
    }
    for (const Row<DBConfig::ArenaMate> row : DBConfig::ArenaMate::All()) {
        if (row->GroupId == season->SeasonMate && row->RankMin <= own && own <= row->RankMax) {
            return row;
        }
    }
    return {};
}

/// The robot that stands for a place of the ladder, as the game builds it: the first of its group whose band holds
/// the place.
Row<DBConfig::ArenaRobot> RobotAt(int32_t top)
{
    const Row<DBConfig::ArenaGroup> ladder = DBConfig::ArenaGroup::Get(kLadderLevel);
    if (!ladder) {
        return {};
    }
    for (const Row<DBConfig::ArenaRobot> robot : DBConfig::ArenaRobot::GetListWithGroup(ladder->RobotGroup)) {
        if (robot->RankMin <= top && top <= robot->RankMax) {
            return robot;
        }
    }
    return {};
}

bool MayOffer(int32_t top, int32_t own, const std::vector<int32_t>& offered)
{
    return top >= 1 && top <= Places() && top != own && std::ranges::find(offered, top) == offered.end();
}

/// Whether the place would bring a face not yet among those offered: a player's, or a robot other than theirs.
bool IsNewFace(Player& player, int32_t top, const std::vector<int32_t>& offered)
{
    if (HolderOf(player, top) != nullptr) {
        return true;
    }
    const Row<DBConfig::ArenaRobot> robot = RobotAt(top);
    return std::ranges::none_of(
        offered, [&](int32_t other) { return HolderOf(player, other) == nullptr && RobotAt(other) == robot; });
}

/// One rival from each of the band's four ranges, drawn afresh at every asking: a range is the nearest and the
/// farthest number of places above the player's own, below where they are negative. A range with no place left to
/// offer gives none, and the nearest places above the player's, then below, make up the four. A place whose robot is
/// offered already is drawn only where no other is left, so that one list does not show one robot twice.
std::vector<int32_t> RivalPlaces(Player& player, int32_t own)
{
    std::vector<int32_t> places;
    if (const Row<DBConfig::ArenaMate> mates = MatesOf(own)) {
        for (const DBConfig::TArrayView<int32_t> range :
             {mates->OpponentRank1, mates->OpponentRank2, mates->OpponentRank3, mates->OpponentRank4}) {
            if (range.Length() != 2) {
                continue;
            }
            std::vector<int32_t> free;
            std::vector<int32_t> fresh;
            for (int32_t above = std::min(range[0], range[1]); above <= std::max(range[0], range[1]); ++above) {
                if (MayOffer(own - above, own, places)) {
                    free.push_back(own - above);
                    if (IsNewFace(player, own - above, places)) {
                        fresh.push_back(own - above);
                    }
                }
            }
            const std::vector<int32_t>& drawn = fresh.empty() ? free : fresh;
            if (!drawn.empty()) {
                places.push_back(
                    drawn[static_cast<size_t>(player.random().Range(0, static_cast<int32_t>(drawn.size())))]);
            }
        }
    }
    for (const bool onlyNewFaces : {true, false}) {
        for (int32_t top = own - 1; top >= 1 && static_cast<int32_t>(places.size()) < kRivalsOffered; --top) {
            if (MayOffer(top, own, places) && (!onlyNewFaces || IsNewFace(player, top, places))) {
                places.push_back(top);
            }
        }
        for (int32_t top = own + 1; top <= Places() && static_cast<int32_t>(places.size()) < kRivalsOffered; ++top) {
            if (MayOffer(top, own, places) && (!onlyNewFaces || IsNewFace(player, top, places))) {
                places.push_back(top);
            }
        }
    }
    return places;
}

void SendRivals(Player& player, const Wire::U2G_ArenaSelectRival&)
{
    Wire::G2U_ArenaSelectRival reply;
    for (const int32_t top : RivalPlaces(player, ShownTop(Place(player)))) {
        if (const int64_t* holder = HolderOf(player, top)) {
            Player& other = player.Other(*holder);
            reply.list.push_back({.topInfo = TopOf(other, top), .defendInfo = other.State<ArenaPlace>().defence});
        } else {
            reply.robotList.push_back(static_cast<int16_t>(top));
        }
    }
    player.Send(reply);
}

// -- The defence ------------------------------------------------------------------------------------------------------

void SendDefence(Player& player, const Wire::U2G_ArenaDefendInfo&)
{
    player.Send(Wire::G2U_ArenaDefendInfo{.info = Place(player).defence});
}

/// Every pick must be the player's own: a leader obtained, partners that have joined, each in one place only, an
/// activated pet, a support whose fights are done.
bool MayDefend(Player& player, const Wire::ArenaDefendInfo& info)
{
    if (info.roleLeader != 0 && !OwnsLeader(player, info.roleLeader)) {
        return false;
    }
    std::set<int32_t> partners;
    for (const int32_t partner : {info.rolePartner1, info.rolePartner2, info.rolePartner3}) {
        if (partner != 0 && (!OwnsPartner(player, partner) || !partners.insert(partner).second)) {
            return false;
        }
    }
    if (info.pet != 0 && !OwnsPet(player, info.pet)) {
        return false;
    }
    if (info.support != 0) {
        const Row<DBConfig::ArenaSupport> support = DBConfig::ArenaSupport::Get(info.support);
        const Row<DBConfig::Arena> season = DBConfig::Arena::Get(kSeason);
        if (!support || !season || support->GroupId != season->SeasonSupport ||
            Place(player).fights < support->Unlock) {
            return false;
        }
    }
    return true;
}

void SetDefence(Player& player, const Wire::U2G_ArenaDefendInfoSet& request)
{
    ArenaPlace& place = Place(player);
    if (!MayDefend(player, request.info)) {
        player.Send(
            Wire::G2U_ArenaSetInfoSet{.result = Wire::ArenaDefenceRefusal::kUnownedPick, .info = place.defence});
        return;
    }
    place.defence = request.info;
    player.Send(Wire::G2U_ArenaSetInfoSet{.result = 0, .info = place.defence});
}

// -- The fight --------------------------------------------------------------------------------------------------------

/// The price of the next bought fight, from "ArenaBuyCost" by the number bought today, the last price repeating.
int32_t PriceOfFight(int32_t bought)
{
    const auto costs = DBConfig::Global::ArenaChllengeBuyArry();
    if (costs.Length() == 0) {
        return 0;
    }
    return costs[std::min(bought, static_cast<int32_t>(costs.Length()) - 1)];
}

int8_t ArenaBegin(Player& player, int32_t top)
{
    ArenaPlace& place = Place(player);
    if (IsSettling(player)) {
        return Wire::ArenaBeginRefusal::kSettling;
    }
    if (top < 1 || top > Places() || top == place.top) {
        return Wire::ArenaBeginRefusal::kNoSuchPlace;
    }
    if (!DBConfig::Arena::Get(kSeason)) {
        return Wire::ArenaBeginRefusal::kNoSeason;
    }
    // A begin whose answer was lost comes again: that fight is paid for already.
    if (place.challenged != 0) {
        place.challenged = top;
        return 0;
    }
    const int32_t free = FreeFights();
    if (place.fightsToday >= free + FightsToBuy()) {
        return Wire::ArenaBeginRefusal::kNoChallengesLeft;
    }
    if (place.fightsToday >= free &&
        !Pay(player, {{kDiamonds, PriceOfFight(place.fightsToday - free)}}, Wire::ItemChangeType::Arena)) {
        return Wire::ArenaBeginRefusal::kTooFewDiamonds;
    }
    place.challenged = top;
    return 0;
}

void ArenaBeginChallenge(Player& player, const Wire::U2G_ArenaChallengeBegin& request)
{
    if (const int8_t refused = ArenaBegin(player, request.top); refused != 0) {
        player.Send(Wire::G2U_ArenaChallengeBeginFailed{.result = refused});
        return;
    }
    ForgetRevive(player);
    if (const int64_t* holder = HolderOf(player, request.top)) {
        Player& rival = player.Other(*holder);
        player.Send(Wire::G2U_ArenaChallengeBeginPlayer{
            .info = {.defendInfo = rival.State<ArenaPlace>().defence,
                     .leaderLv = static_cast<uint16_t>(std::max(1, rival.State<PlayerRecord>().level))}});
        return;
    }
    player.Send(Wire::G2U_ArenaChallengeBeginRobot{.top = request.top});
}

void Remember(ArenaPlace& place, Wire::ArenaChallengeHistory record, int32_t robotPlace = 0)
{
    // Saves from before the robots were remembered have no places: they count as players' records.
    place.robotPlaces.resize(place.records.size());
    place.records.insert(place.records.begin(), std::move(record));
    place.robotPlaces.insert(place.robotPlaces.begin(), robotPlace);
    if (place.records.size() > kRecordsKept) {
        place.records.resize(kRecordsKept);
        place.robotPlaces.resize(kRecordsKept);
    }
}

std::string TextFor(Player& player, int32_t id)
{
    const Row<DBConfig::Language> text = DBConfig::Language::Get(id);
    if (!text) {
        return {};
    }
    return std::string(ReadsChinese(player) ? text->Cn : text->Eng);
}

/// A won fight takes the rival's place when it is better than the player's own, and a player rival takes the place
/// left; either way the season's items for a win or a loss are granted, and both sides remember the fight.
void ArenaEndChallenge(Player& player, const Wire::U2G_ArenaChallengeEnd& request)
{
    ArenaPlace& place = Place(player);
    const int32_t challenged = std::exchange(place.challenged, 0);
    // An end whose answer was lost comes again after the reconnect: it is answered as before, with the bag's totals of
    // what it granted, and grants nothing more.
    if (challenged == 0 && place.lastEnd.result != 0) {
        Retell(player, place.lastItems, Wire::ItemChangeType::Arena);
        player.Send(place.lastEnd);
        return;
    }
    // An end that began no fight is answered as a lost one, at the place that the ladder shows.
    if (challenged == 0) {
        player.Send(Wire::G2U_ArenaChallengeEndResult{.result = static_cast<int8_t>(Wire::BattleOutcome::Lose),
                                                      .top = static_cast<uint16_t>(ShownTop(place))});
        return;
    }
    ++place.fights;
    ++place.fightsToday;
    const bool won = static_cast<Wire::BattleOutcome>(request.result) == Wire::BattleOutcome::Win;
    place.wins += won ? 1 : 0;
    const int32_t before = ShownTop(place);
    const int64_t* holder = HolderOf(player, challenged);
    const int64_t rivalId = holder != nullptr ? *holder : 0;
    if (won && challenged < before) {
        std::map<int32_t, int64_t>& holders = Ladder(player).holders;
        holders.erase(place.top);
        if (rivalId != 0) {
            ArenaPlace& rival = player.Other(rivalId).State<ArenaPlace>();
            rival.top = place.top;
            if (place.top > 0) {
                holders[place.top] = rivalId;
            }
        }
        place.top = challenged;
        holders[challenged] = player.userId();
    }
    Wire::ArenaChallengeHistory record{.beginTop = static_cast<int16_t>(before),
                                       .endTop = static_cast<int16_t>(ShownTop(place)),
                                       .time = player.now()};
    if (rivalId != 0) {
        Player& rival = player.Other(rivalId);
        record.code = PlayerCode(rival);
        record.name = rival.State<PlayerRecord>().name;
        ArenaPlace& defender = rival.State<ArenaPlace>();
        Remember(defender, {.beginTop = static_cast<int16_t>(challenged),
                            .endTop = static_cast<int16_t>(ShownTop(defender)),
                            .time = player.now(),
                            .code = PlayerCode(player),
                            .name = player.State<PlayerRecord>().name});
    }
    Remember(place, record, rivalId == 0 ? challenged : 0);
    place.lastItems.clear();
    if (const Row<DBConfig::Arena> season = DBConfig::Arena::Get(kSeason)) {
        place.lastItems = won ? ArenaPairs({{season->WinItem1, season->WinItem1Num},
                                            {season->WinItem2, season->WinItem2Num},
                                            {season->WinItem3, season->WinItem3Num}})
                              : ArenaPairs({{season->LoseItem1, season->LoseItem1Num},
                                            {season->LoseItem2, season->LoseItem2Num},
                                            {season->LoseItem3, season->LoseItem3Num}});
        Give(player, place.lastItems, Wire::ItemChangeType::Arena);
    }
    place.lastEnd = {.result = request.result, .top = static_cast<uint16_t>(ShownTop(place))};
    player.Send(place.lastEnd);
    TellProgress(player);
}

/// A robot that was fought is named as the ranking names it, with its portrait and frame.
void SendHistory(Player& player, const Wire::U2G_ArenaChallengeHistory&)
{
    const ArenaPlace& place = Place(player);
    Wire::G2U_ArenaChallengeHistory history{.list = place.records};
    for (size_t i = 0; i < history.list.size() && i < place.robotPlaces.size(); ++i) {
        const Row<DBConfig::ArenaRobot> robot = RobotAt(place.robotPlaces[i]);
        if (place.robotPlaces[i] > 0 && robot) {
            history.list[i].name = TextFor(player, robot->RobotName);
            history.list[i].head = robot->RobotHead;
            history.list[i].headBox = robot->RobotFrame;
        }
    }
    player.Send(history);
}

void SendAtLogin(Player& player)
{
    SendTasks(player);
    SendFund(player);
}

} // namespace

DEVSERVER_FEATURE(Arena)
{
    feature.OnLogin(LoginStage::Goals, SendAtLogin);
    // Answers lost with the link leave the tasks and the fund as the game last knew them: they are told again.
    feature.OnResume(SendAtLogin);
    feature.On(SendBaseInfo);
    feature.On(SendDefence);
    feature.On(SetDefence);
    feature.On(SendTopPage);
    feature.On(SendRivals);
    feature.On(ArenaBeginChallenge);
    feature.On(ArenaEndChallenge);
    feature.On(SendHistory);
    feature.On(ClaimTaskReward);
    feature.On(ClaimFundReward);
}

} // namespace DevServer
