#include "game/tables/BossRush.h"
#include "devserver/game/features/Guild.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Stage.h"
#include "devserver/game/features/Standings.h"
#include "devserver/game/features/Tasks.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/BossRushWire.h"
#include "game/tables/BossRushAward.h"
#include "game/tables/BossRushGuild.h"
#include "game/tables/BossRushMaps.h"
#include "game/tables/BossRushRank.h"
#include "game/tables/PartnerMain.h"
#include "game/tables/runtime/PlayerReadings.h"
#include "game/tables/system/Global.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <utility>

namespace DevServer {

using DBConfig::Row;

namespace {

constexpr int32_t kMinute = 60;
constexpr int32_t kRanksOfBoss = 1000;
constexpr float kDamageUnit = 1000.0F;
constexpr size_t kMostPartners = 3;
constexpr int8_t kFought = 1;

/// The player's day of the boss rush: the attempts on each boss, those bought over all of them, the partners that have
/// fought and the day rewards claimed. It starts again each day, with the place that the player's guild took the day
/// before, paid as the player next opens the boss rush.
struct BossRushDay {
    int32_t day = -1;
    std::map<int32_t, int32_t> attempts;
    int32_t bought = 0;
    std::map<int32_t, int32_t> partners;
    std::vector<int32_t> claimed;
    /// The boss whose battle has begun and not ended, or 0.
    int32_t fighting = 0;
    /// That battle began on a day before: it may still end, but a begin again is a new attempt of this day's, not
    /// the same attempt asked again.
    bool begunBeforeToday = false;
    /// The answer to the last end, given again when that end comes again.
    Wire::G2U_BossRushStageEndResult lastEnd;
    /// The `BossRushGuild` row of that place, or 0.
    int32_t guildPlace = 0;
    SAVED(BossRushDay, day, attempts, bought, partners, claimed, fighting, begunBeforeToday, lastEnd, guildPlace);
};

/// The day's best damage of every account on each boss, for the rankings.
struct BossRushScores {
    int32_t day = -1;
    std::map<int32_t, std::map<int64_t, int64_t>> best;
    SAVED(BossRushScores, day, best);
};

/// By guild: the sum of its members' best damage on each boss.
using GuildDamage = Standings<int32_t, int64_t>;

/// The day's damage of each guild, for its ranking, and the day before's, which its places are paid from; and, by
/// guild, member and boss, the member's best damage of the day that the guild's score counts.
struct BossRushGuilds {
    GuildDamage days;
    int32_t day = -1;
    std::map<int32_t, std::map<int64_t, std::map<int32_t, int64_t>>> counted;
    SAVED(BossRushGuilds, days, day, counted);
};

GuildDamage& GuildDays(Player& player)
{
    GuildDamage& days = player.World().State<BossRushGuilds>().days;
    days.Reach(player.today());
    return days;
}

/// The place that the player's guild took yesterday, when one of its rows pays it; else 0.
int32_t YesterdaysGuildPlace(Player& player)
{
    const std::optional<GuildBadge> guild = GuildOf(player);
    const int32_t place = guild ? GuildDays(player).PlaceOf(guild->code, player.today() - 1, std::greater<>()) : 0;
    return DBConfig::BossRushGuild::Get(place) ? place : 0;
}

/// A fight begun before midnight ends in the new day, and its damage counts there: its attempt was counted as it began.
BossRushDay& BossRushToday(Player& player)
{
    BossRushDay& day = player.State<BossRushDay>();
    if (day.day != player.today()) {
        day = BossRushDay{.day = player.today(),
                          .fighting = day.fighting,
                          .begunBeforeToday = day.fighting != 0,
                          .lastEnd = day.lastEnd,
                          .guildPlace = YesterdaysGuildPlace(player)};
    }
    return day;
}

std::map<int64_t, int64_t>& Scores(Player& player, int32_t type)
{
    BossRushScores& scores = player.World().State<BossRushScores>();
    if (scores.day != player.today()) {
        scores = BossRushScores{.day = player.today()};
    }
    return scores.best[type];
}

enum class Window { NotBegun, Open, Over };

/// Where the server's day stands in the boss's hours.
Window WindowOf(Player& player, const DBConfig::BossRush& boss)
{
    const int32_t now = player.secondOfDay();
    if (now < boss.TimeStart * kMinute) {
        return Window::NotBegun;
    }
    return now < (boss.TimeStart + boss.Duration) * kMinute ? Window::Open : Window::Over;
}

/// Highest damage first; a tie goes to the lower account.
std::vector<std::pair<int64_t, int64_t>> BossRushRanking(Player& player, int32_t type)
{
    const std::map<int64_t, int64_t>& scores = Scores(player, type);
    std::vector<std::pair<int64_t, int64_t>> ranking(scores.begin(), scores.end());
    std::ranges::stable_sort(ranking, [](const auto& a, const auto& b) { return a.second > b.second; });
    return ranking;
}

/// The player's place on the boss today, from 1, or 0.
int32_t PlaceOf(Player& player, int32_t type)
{
    const auto ranking = BossRushRanking(player, type);
    const auto own = std::ranges::find(ranking, player.userId(), &std::pair<int64_t, int64_t>::first);
    return own == ranking.end() ? 0 : static_cast<int32_t>(own - ranking.begin()) + 1;
}

/// The reward row of the player's place on a boss whose hours are over: that of the place, or the last row of the
/// boss's places for one further down. Null while the boss fights or without a score.
Row<DBConfig::BossRushRank> DayRewardRow(Player& player, const DBConfig::BossRush& boss)
{
    const int32_t place = PlaceOf(player, boss.id);
    if (place == 0 || WindowOf(player, boss) != Window::Over) {
        return nullptr;
    }
    Row<DBConfig::BossRushRank> reward;
    for (const Row<DBConfig::BossRushRank>& row : DBConfig::BossRushRank::All()) {
        if (row->id / kRanksOfBoss == boss.id && row->id % kRanksOfBoss <= place) {
            reward = row;
        }
    }
    return reward;
}

int32_t DayReward(Player& player, const DBConfig::BossRush& boss)
{
    if (std::ranges::find(BossRushToday(player).claimed, boss.id) != BossRushToday(player).claimed.end()) {
        return kClaimedProgress;
    }
    const Row<DBConfig::BossRushRank> reward = DayRewardRow(player, boss);
    return reward ? reward->id : 0;
}

/// The attempts on a boss that the player has had. A fight begun and not ended, which the game killed or cut off, is
/// not one of them: the player starts it again without paying, so it shows as a free attempt left, a bought one too,
/// which the game would otherwise offer to buy again, or refuse once the day's purchases are used.
int32_t AttemptsSpent(const BossRushDay& day, const DBConfig::BossRush& boss)
{
    const auto attempts = day.attempts.find(boss.id);
    const int32_t counted = attempts == day.attempts.end() ? 0 : attempts->second;
    if (day.fighting != boss.id || day.begunBeforeToday) {
        return counted;
    }
    return std::clamp(counted - 1, 0, std::max(0, boss.ChallengeNum - 1));
}

/// The guild's place of the day before is paid, and told, as the player opens the boss rush.
void PayGuildPlace(Player& player, BossRushDay& day)
{
    const Row<DBConfig::BossRushGuild> row = DBConfig::BossRushGuild::Get(std::exchange(day.guildPlace, 0));
    if (!row) {
        return;
    }
    const Wire::G2U_BossRushGuildRewardShow shown{.guildReward = row->id, .rewardList = DropItems(row->Drop)};
    Give(player, shown.rewardList, Wire::ItemChangeType::BossRush);
    player.Send(shown);
}

void BossRushSendInfo(Player& player, const Wire::U2G_BossRushInfo&)
{
    BossRushDay& day = BossRushToday(player);
    PayGuildPlace(player, day);
    Wire::G2U_BossRushInfo info{.buyCount = static_cast<uint8_t>(day.bought)};
    for (const Row<DBConfig::BossRush>& boss : DBConfig::BossRush::All()) {
        // Each boss appears as the row of its own number.
        info.boss.push_back({.type = static_cast<uint8_t>(boss->id),
                             .mapCfgId = boss->id,
                             .count = static_cast<uint8_t>(AttemptsSpent(day, *boss)),
                             .dayReward = DayReward(player, *boss)});
    }
    for (const auto& [role, count] : day.partners) {
        info.role.push_back({.roleId = role, .count = static_cast<uint8_t>(count)});
    }
    // As in the guilds' ranking, one that has gone is left out: the game counts its guild's place from this list.
    for (const auto& [code, score] : GuildDays(player).scores) {
        if (GuildByCode(player, code)) {
            info.guildRank.push_back({.guildCode = code, .score = score});
        }
    }
    player.Send(info);
}

/// The summary behind the red dots, at login.
void SendSummary(Player& player)
{
    const BossRushDay& day = BossRushToday(player);
    Wire::G2U_BossRushInfoRead summary{.guildReward = day.guildPlace > 0};
    for (const Row<DBConfig::BossRush>& boss : DBConfig::BossRush::All()) {
        summary.boss.push_back({.type = static_cast<uint8_t>(boss->id),
                                .count = static_cast<uint8_t>(AttemptsSpent(day, *boss)),
                                .dayReward = DayReward(player, *boss)});
    }
    player.Send(summary);
}

void SendBaseRank(Player& player, const Wire::U2G_BossRushBaseRankInfo& request)
{
    Wire::AnswerRest<Wire::U2G_BossRushBaseRankInfo> ranking;
    for (const auto& [userId, score] : BossRushRanking(player, request.type)) {
        ranking.userRank.push_back({.userId = userId, .score = score});
    }
    const std::map<int64_t, int64_t>& scores = Scores(player, request.type);
    const auto own = scores.find(player.userId());
    ranking.score = own == scores.end() ? 0 : own->second;
    player.Send(Wire::AnswerTo(request, std::move(ranking)));
}

int8_t CheckPartners(const BossRushDay& day, const std::vector<int32_t>& roles)
{
    if (roles.size() > kMostPartners) {
        return Wire::BossRushBeginRefusal::kTooManyPartners;
    }
    for (const int32_t role : roles) {
        if (!DBConfig::PartnerMain::Get(role)) {
            return Wire::BossRushBeginRefusal::kNoSuchPartner;
        }
        if (day.partners.contains(role)) {
            return Wire::BossRushBeginRefusal::kPartnerUsed;
        }
    }
    return 0;
}

/// A boss is fought in its hours: free while its attempts last, then for an attempt bought, one at a time, up to the
/// day's purchases over all bosses.
int8_t BossRushBegin(Player& player, const Wire::U2G_BossRushStageBegin& request)
{
    BossRushDay& day = BossRushToday(player);
    const Row<DBConfig::BossRush> boss = DBConfig::BossRush::Get(request.type);
    if (!boss || request.cfgId != request.type || !DBConfig::BossRushMaps::Get(request.cfgId)) {
        return Wire::BossRushBeginRefusal::kNoSuchBoss;
    }
    // A begin whose answer was lost comes again: that attempt is counted already.
    if (day.fighting == boss->id && !day.begunBeforeToday) {
        return 0;
    }
    if (WindowOf(player, *boss) != Window::Open) {
        return Wire::BossRushBeginRefusal::kNotItsTime;
    }
    if (const int8_t refused = CheckPartners(day, request.role); refused != 0) {
        return refused;
    }
    int32_t& attempts = day.attempts[boss->id];
    if (attempts >= boss->ChallengeNum) {
        const auto prices = DBConfig::Global::GetIntArrayValue("BossRushBuyCost");
        // The server counts the table's purchases and the VIP level's, not the monthly cards'.
        if (day.bought >= DBConfig::Global::GetBossRushBuyNum(DBConfig::PlayerReadings::Nobody()) ||
            prices.Length() == 0) {
            return Wire::BossRushBeginRefusal::kNoPurchaseLeft;
        }
        const int32_t price = prices[std::min(day.bought, prices.Length() - 1)];
        if (!Pay(player, {{kDiamonds, price}}, Wire::ItemChangeType::BossRushChallenge)) {
            return Wire::BossRushBeginRefusal::kTooFewDiamonds;
        }
        ++day.bought;
    }
    ++attempts;
    for (const int32_t role : request.role) {
        ++day.partners[role];
    }
    day.fighting = boss->id;
    day.begunBeforeToday = false;
    return 0;
}

void BeginFight(Player& player, const Wire::U2G_BossRushStageBegin& request)
{
    const int8_t result = BossRushBegin(player, request);
    if (result == 0) {
        ForgetRevive(player);
    }
    player.Send(Wire::AnswerTo(request, result));
}

/// The band of the boss's award group that the damage reaches, or null.
Row<DBConfig::BossRushAward> Band(const DBConfig::BossRush& boss, int64_t harm)
{
    Row<DBConfig::BossRushAward> reached;
    for (const Row<DBConfig::BossRushAward>& band : DBConfig::BossRushAward::All()) {
        if (band->GroupId == boss.AwardGroup &&
            static_cast<float>(band->Damage) * kDamageUnit <= static_cast<float>(harm)) {
            reached = band;
        }
    }
    return reached;
}

/// Every fight ends as fought: its damage is kept when it beats the day's best, and the band it reaches pays its drop.
void EndFight(Player& player, const Wire::U2G_BossRushStageEnd& request)
{
    BossRushDay& day = BossRushToday(player);
    const Row<DBConfig::BossRush> boss = DBConfig::BossRush::Get(request.type);
    Wire::G2U_BossRushStageEndResult reply{.type = request.type, .cfgId = request.cfgId};
    // An end whose answer was lost comes again after the reconnect: it is answered as before, with the bag's totals of
    // what it granted, and grants nothing more.
    if (boss && day.fighting == 0 && day.lastEnd.result == kFought && day.lastEnd.type == request.type &&
        day.lastEnd.cfgId == request.cfgId) {
        Retell(player, day.lastEnd.rewardList, Wire::ItemChangeType::BossRushChallenge);
        player.Send(day.lastEnd);
        return;
    }
    if (!boss || day.fighting != boss->id) {
        reply.result = Wire::BossRushEndRefusal::kNotBegun;
        player.Send(reply);
        return;
    }
    day.fighting = 0;
    day.begunBeforeToday = false;
    const int64_t harm = std::max<int64_t>(request.harm, 0);
    int64_t& best = Scores(player, boss->id)[player.userId()];
    best = std::max(best, harm);
    // A guild's score is the sum of its members' best damage of the day on each boss, fought as its members, as the
    // players' own rankings count a best: a fight adds what it beats that best by.
    if (const std::optional<GuildBadge> guild = GuildOf(player)) {
        BossRushGuilds& guilds = player.World().State<BossRushGuilds>();
        if (guilds.day != player.today()) {
            guilds.day = player.today();
            guilds.counted.clear();
        }
        int64_t& counted = guilds.counted[guild->code][player.userId()][boss->id];
        const int64_t raised = std::max<int64_t>(harm - counted, 0);
        counted += raised;
        int64_t& guildScore = GuildDays(player).scores[guild->code];
        guildScore = raised > std::numeric_limits<int64_t>::max() - guildScore ? std::numeric_limits<int64_t>::max()
                                                                               : guildScore + raised;
    }
    if (const Row<DBConfig::BossRushAward> band = Band(*boss, harm)) {
        reply.rewardCfgId = band->id;
        reply.rewardList = DropItems(band->Drop);
        Give(player, reply.rewardList, Wire::ItemChangeType::BossRushChallenge);
    }
    reply.result = kFought;
    day.lastEnd = reply;
    player.Send(reply);
}

void SendBossRank(Player& player, const Wire::U2G_BossRushBossRank& request)
{
    std::vector<Wire::BossRushUserRank> rank;
    for (const auto& [userId, score] : BossRushRanking(player, request.type)) {
        Player& other = player.Other(userId);
        rank.push_back({.code = PlayerCode(other), .name = other.State<PlayerRecord>().name, .score = score});
    }
    player.Send(Wire::AnswerTo(request, std::move(rank)));
}

/// The day's guilds, most damage first; a guild that has gone since is left out.
void SendGuildRank(Player& player, const Wire::U2G_BossRushGuildRank&)
{
    Wire::G2U_BossRushGuildRank reply;
    for (const auto& [code, score] : GuildDamage::Ordered(GuildDays(player).scores, std::greater<>())) {
        if (const std::optional<GuildBadge> guild = GuildByCode(player, code)) {
            reply.rank.push_back(
                {.guildCode = code, .name = guild->name, .icon = static_cast<uint8_t>(guild->icon), .score = score});
        }
    }
    player.Send(reply);
}

int8_t BossRushClaim(Player& player, int32_t type)
{
    const Row<DBConfig::BossRush> boss = DBConfig::BossRush::Get(type);
    if (!boss) {
        return Wire::BossRushRewardRefusal::kNoSuchBoss;
    }
    BossRushDay& day = BossRushToday(player);
    if (std::ranges::find(day.claimed, boss->id) != day.claimed.end()) {
        return Wire::BossRushRewardRefusal::kAlreadyClaimed;
    }
    const Row<DBConfig::BossRushRank> reward = DayRewardRow(player, *boss);
    if (!reward) {
        return Wire::BossRushRewardRefusal::kNothingEarned;
    }
    day.claimed.push_back(boss->id);
    Give(player, DropItems(reward->Drop), Wire::ItemChangeType::BossRush);
    return 0;
}

void ClaimDayReward(Player& player, const Wire::U2G_BossRushBossReward& request)
{
    player.Send(Wire::AnswerTo(request, BossRushClaim(player, request.type)));
}

} // namespace

DEVSERVER_FEATURE(BossRush)
{
    feature.OnLogin(LoginStage::Features, SendSummary);
    // A place paid as the link went down leaves no reward waiting behind the red dots.
    feature.OnResume(SendSummary);
    feature.On(BossRushSendInfo);
    feature.On(SendBaseRank);
    feature.On(BeginFight);
    feature.On(EndFight);
    feature.On(SendBossRank);
    feature.On(SendGuildRank);
    feature.On(ClaimDayReward);
}

} // namespace DevServer
