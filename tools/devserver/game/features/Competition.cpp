#include "game/tables/Competition.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Stage.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/CompetitionWire.h"
#include "game/tables/CompetitionReward.h"
#include "game/tables/CompetitionType.h"
#include "game/tables/MainMaps.h"
#include "game/tables/economy/Drop.h"

#include <algorithm>
#include <array>
#include <map>

namespace DevServer {

/// The competition that a group runs for the account.
struct CompetitionEntry {
    int32_t cfgId = 0;
    /// When its sign-up opened; from the sign-up on, when the race began; once claimed, when it was claimed.
    int32_t beginTime = 0;
    int32_t rankGroup = 0;
    bool join = false;
    bool reward = false;
    SAVED(CompetitionEntry, cfgId, beginTime, rankGroup, join, reward);
};

namespace {

using DBConfig::Row;

constexpr int32_t kFirstRankGroup = 1;
/// Below 100 000, where the players' codes begin.
constexpr int32_t kFirstRobotCode = 900;
constexpr int32_t kRobotHeads = 3;
constexpr int32_t kRobotLag = 3600;

/// The types whose score counts the stages of the rank group cleared, those whose score is the number of the furthest
/// stage cleared, and those whose score is that stage itself.
constexpr int32_t kStageRangeTypes = 100;
constexpr int32_t kFurthestNumberTypes = 200;
constexpr int32_t kFurthestStageTypes = 300;
constexpr int32_t kTypesABlock = 100;
constexpr int32_t kFirstStage = 1001;

/// The other racers, the same in every competition: their names and the stages that they have cleared.
struct Robot {
    std::string_view name;
    int32_t progress;
};
constexpr std::array<Robot, 24> kRobots{{
    {"Ada", 5},   {"Brann", 4}, {"Cora", 2},  {"Dunstan", 2}, {"Elsa", 2}, {"Finch", 1}, {"Greta", 1}, {"Hob", 1},
    {"Ivo", 1},   {"Juno", 1},  {"Kit", 1},   {"Lark", 1},    {"Moss", 0}, {"Nell", 0},  {"Orrin", 0}, {"Pip", 0},
    {"Quill", 0}, {"Rook", 0},  {"Sable", 0}, {"Tamsin", 0},  {"Ulla", 0}, {"Vance", 0}, {"Wren", 0},  {"Yew", 0},
}};

struct Competitions {
    /// Group → its competition.
    std::map<int32_t, CompetitionEntry> groups;
    SAVED(Competitions, groups);
};

Row<DBConfig::CompetitionType> PhasesOf(const CompetitionEntry& entry)
{
    const Row<DBConfig::Competition> row = DBConfig::Competition::Get(entry.cfgId);
    return row ? DBConfig::CompetitionType::Get(row->Competitiontype) : nullptr;
}

/// The first competition of each group, by id.
std::map<int32_t, int32_t> FirstOfEachGroup()
{
    std::map<int32_t, int32_t> first;
    for (const Row<DBConfig::Competition> row : DBConfig::Competition::All()) {
        first.try_emplace(row->Group, row->id);
    }
    return first;
}

/// Moves each group on from a competition that is over: one not signed up for once its sign-up closes, one claimed once
/// its follow-up is due. Gives the groups that end without a follow-up.
std::vector<int32_t> MoveOn(Player& player)
{
    std::map<int32_t, CompetitionEntry>& groups = player.State<Competitions>().groups;
    for (const auto& [group, first] : FirstOfEachGroup()) {
        if (!groups.contains(group)) {
            groups[group] = CompetitionEntry{.cfgId = first, .beginTime = player.now()};
        }
    }
    std::vector<int32_t> ended;
    for (auto& [group, entry] : groups) {
        const Row<DBConfig::Competition> row = DBConfig::Competition::Get(entry.cfgId);
        const Row<DBConfig::CompetitionType> phases = PhasesOf(entry);
        if (!row || !phases) {
            continue;
        }
        int32_t next = -1;
        int32_t from = 0;
        if (!entry.join && player.now() >= entry.beginTime + phases->JoinTime) {
            next = row->TimeOutNextID;
            from = entry.beginTime + phases->JoinTime;
        } else if (entry.join && entry.reward && player.now() >= entry.beginTime + row->NextTime) {
            next = row->NextId;
            from = entry.beginTime + row->NextTime;
        }
        if (next == 0) {
            ended.push_back(group);
        } else if (next > 0 && DBConfig::Competition::Get(next)) {
            entry = CompetitionEntry{.cfgId = next, .beginTime = from};
        }
    }
    for (const int32_t group : ended) {
        groups.erase(group);
    }
    return ended;
}

void SendCompetitions(Player& player)
{
    const std::vector<int32_t> ended = MoveOn(player);
    Wire::G2U_Competition snapshot;
    for (const auto& [group, entry] : player.State<Competitions>().groups) {
        snapshot.list.push_back({.cfgId = entry.cfgId,
                                 .beginTime = entry.beginTime,
                                 .rankGroup = entry.rankGroup,
                                 .reward = entry.reward,
                                 .join = entry.join});
    }
    player.Send(snapshot);
    for (const int32_t group : ended) {
        player.Send(Wire::G2U_CompetitionRemove{.groupId = group});
    }
}

void AnswerCompetitions(Player& player, const Wire::U2G_Competition&)
{
    SendCompetitions(player);
}

/// The group's entry when it runs this competition, or null.
CompetitionEntry* CompetitionCurrent(Player& player, int32_t cfgId)
{
    const Row<DBConfig::Competition> row = DBConfig::Competition::Get(cfgId);
    if (!row) {
        return nullptr;
    }
    std::map<int32_t, CompetitionEntry>& groups = player.State<Competitions>().groups;
    const auto found = groups.find(row->Group);
    return found != groups.end() && found->second.cfgId == cfgId ? &found->second : nullptr;
}

void SignUp(Player& player, const Wire::U2G_CompetitionSignUp& request)
{
    const auto answer = [&](int8_t result, const CompetitionEntry* entry) {
        player.Send(Wire::AnswerTo(
            request,
            {.result = result, .beginTime = entry ? entry->beginTime : 0, .rankGroup = entry ? entry->rankGroup : 0}));
    };
    if (!DBConfig::Competition::Get(request.cfgId)) {
        answer(Wire::CompetitionSignUpRefusal::kNoCompetition, nullptr);
        return;
    }
    CompetitionEntry* entry = CompetitionCurrent(player, request.cfgId);
    if (!entry) {
        answer(Wire::CompetitionSignUpRefusal::kNotCurrent, nullptr);
        return;
    }
    if (entry->join) {
        answer(Wire::CompetitionSignUpRefusal::kJoinedAlready, nullptr);
        return;
    }
    const Row<DBConfig::CompetitionType> phases = PhasesOf(*entry);
    if (!phases || player.now() >= entry->beginTime + phases->JoinTime) {
        answer(Wire::CompetitionSignUpRefusal::kSignUpClosed, nullptr);
        return;
    }
    *entry =
        CompetitionEntry{.cfgId = request.cfgId, .beginTime = player.now(), .rankGroup = kFirstRankGroup, .join = true};
    answer(0, entry);
}

int32_t TypeBlock(const DBConfig::Competition& row)
{
    return row.Competitiontype / kTypesABlock * kTypesABlock;
}

/// A robot's score for its progress: the stages it has cleared, or the furthest of them.
int32_t RobotScore(const DBConfig::Competition& row, int32_t progress)
{
    return TypeBlock(row) == kFurthestStageTypes && progress > 0 ? kFirstStage - 1 + progress : progress;
}

/// The player's score: the stages of the rank group cleared, or the furthest stage cleared, by its number or itself.
int32_t ScoreOf(Player& player, const CompetitionEntry& entry)
{
    const Row<DBConfig::Competition> row = DBConfig::Competition::Get(entry.cfgId);
    const int32_t finished = FinishedStage(player);
    if (!row || finished <= 0) {
        return 0;
    }
    switch (TypeBlock(*row)) {
    case kStageRangeTypes: {
        int32_t cleared = 0;
        for (const Row<DBConfig::MainMaps> stage : DBConfig::MainMaps::All()) {
            cleared += stage->RankGroup == entry.rankGroup && stage->id <= finished ? 1 : 0;
        }
        return cleared;
    }
    case kFurthestNumberTypes: {
        const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(finished);
        return stage ? stage->MapsTitle : 0;
    }
    case kFurthestStageTypes:
        return finished;
    default:
        return 0;
    }
}

/// Everybody in the race, best first: the higher score, and of equal scores the earlier.
std::vector<Wire::CompetitionRankInfo> CompetitionRanking(Player& player, const CompetitionEntry& entry)
{
    std::vector<Wire::CompetitionRankInfo> ranking;
    const Row<DBConfig::Competition> row = DBConfig::Competition::Get(entry.cfgId);
    if (!row) {
        return ranking;
    }
    const PlayerRecord& record = player.State<PlayerRecord>();
    ranking.push_back(
        {.code = PlayerCode(player), .name = record.name, .value = ScoreOf(player, entry), .time = entry.beginTime});
    for (size_t i = 0; i < kRobots.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        ranking.push_back({.code = kFirstRobotCode + index,
                           .name = std::string(kRobots[i].name),
                           .head = 1 + index % kRobotHeads,
                           .value = RobotScore(*row, kRobots[i].progress),
                           .time = entry.beginTime + kRobotLag * (index + 1)});
    }
    std::ranges::stable_sort(ranking, [](const Wire::CompetitionRankInfo& a, const Wire::CompetitionRankInfo& b) {
        return a.value != b.value ? a.value > b.value : a.time < b.time;
    });
    return ranking;
}

void SendRanking(Player& player, const Wire::U2G_CompetitionRankInfo& request)
{
    std::vector<Wire::CompetitionRankInfo> ranking;
    if (const CompetitionEntry* entry = CompetitionCurrent(player, request.cfgId); entry && entry->join) {
        ranking = CompetitionRanking(player, *entry);
    }
    player.Send(Wire::AnswerTo(request, std::move(ranking)));
}

/// The drop of the player's bracket, or 0 when the rank wins nothing.
int32_t DropOfRank(const CompetitionEntry& entry, int32_t rank)
{
    const Row<DBConfig::Competition> row = DBConfig::Competition::Get(entry.cfgId);
    if (!row) {
        return 0;
    }
    for (const Row<DBConfig::CompetitionReward> reward : DBConfig::CompetitionReward::All()) {
        if (reward->RewardGroup != row->RewardGroup || reward->RankGroup != entry.rankGroup) {
            continue;
        }
        for (int32_t i = 0; i < reward->Reward.Length(); ++i) {
            const auto bracket = reward->Reward[i];
            if (bracket.Length() >= 3 && bracket[0] <= rank && rank <= bracket[1]) {
                return bracket[2];
            }
        }
        return 0;
    }
    return 0;
}

/// In the reward time, the rewards of the rank that the server gives the player. A rank that wins nothing still ends
/// the player's wait for the competition.
int8_t CompetitionClaim(Player& player, const Wire::U2G_CompetitionRankReward& request)
{
    if (!DBConfig::Competition::Get(request.cfgId)) {
        return Wire::CompetitionRewardRefusal::kNoCompetition;
    }
    CompetitionEntry* entry = CompetitionCurrent(player, request.cfgId);
    if (!entry || !entry->join) {
        return Wire::CompetitionRewardRefusal::kNotJoined;
    }
    if (entry->reward) {
        return Wire::CompetitionRewardRefusal::kClaimedAlready;
    }
    const Row<DBConfig::CompetitionType> phases = PhasesOf(*entry);
    const int32_t now = player.now();
    if (!phases || now < entry->beginTime + phases->ContinueTime || now >= entry->beginTime + phases->EndTime) {
        return Wire::CompetitionRewardRefusal::kNotRewardTime;
    }
    const std::vector<Wire::CompetitionRankInfo> ranking = CompetitionRanking(player, *entry);
    const auto own = std::ranges::find(ranking, PlayerCode(player), &Wire::CompetitionRankInfo::code);
    const auto rank = static_cast<int32_t>(own - ranking.begin()) + 1;
    std::vector<Wire::Item> rewards;
    const OrvenKit::TArrayView2D<int32_t> rows = DBConfig::Drop::GetView(DropOfRank(*entry, rank));
    for (int32_t i = 0; i < rows.Length(); ++i) {
        if (rows[i].Length() >= 2) {
            rewards.push_back({rows[i][0], rows[i][1]});
        }
    }
    if (!Fits(player, rewards)) {
        return Wire::CompetitionRewardRefusal::kBagFull;
    }
    entry->reward = true;
    entry->beginTime = now;
    if (!rewards.empty()) {
        Give(player, rewards, kNoItemReason);
    }
    return 0;
}

void CompetitionClaimReward(Player& player, const Wire::U2G_CompetitionRankReward& request)
{
    player.Send(Wire::AnswerTo(request, CompetitionClaim(player, request)));
}

} // namespace

DEVSERVER_FEATURE(Competition)
{
    feature.OnLogin(LoginStage::Features, SendCompetitions);
    feature.OnResume(SendCompetitions);
    feature.On(AnswerCompetitions);
    feature.On(SignUp);
    feature.On(SendRanking);
    feature.On(CompetitionClaimReward);
}

} // namespace DevServer
