#include "game/tables/WarGame.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Served.h"
#include "devserver/game/features/Stage.h"
#include "devserver/game/features/Standings.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/WarGameWire.h"
#include "game/tables/MainMaps.h"
#include "game/tables/Maps.h"
#include "game/tables/WarGameEffect.h"
#include "game/tables/WarGameRank.h"
#include "game/tables/system/Global.h"

#include <algorithm>
#include <utility>

namespace DevServer {

using DBConfig::Row;

namespace {

constexpr int32_t kWavesOfGroup = 1000;
constexpr int32_t kPlacesOfGroup = 100;

/// One week's run: the stage whose waves it plays, fixed at the week's first look, how far it has come and the effects
/// picked on the way. The day's counts start again each day. The place that the week before's run took in its ranking
/// waits to be paid until the player next looks at the war game.
struct WarRun {
    int32_t week = -1;
    int32_t stage = 0;
    int32_t nowWave = 0;
    std::vector<int32_t> effects;
    int32_t day = -1;
    int32_t challenges = 0;
    int32_t sweeps = 0;
    /// When the battle that has begun and not ended began; 0 when none has.
    int32_t begunAt = 0;
    /// The answer to the last end, given again when an end comes with no battle begun; its result is 0 before the
    /// first.
    Wire::G2U_WarChallengeEndResult lastEnd;
    /// The `WarGameRank` row of that place, or 0.
    int32_t rankReward = 0;
    SAVED(WarRun, week, stage, nowWave, effects, day, challenges, sweeps, begunAt, lastEnd, rankReward);
};

/// The furthest wave and the seconds it took.
using Reached = std::pair<int32_t, int32_t>;
using WeekRanks = Standings<int64_t, Reached>;

/// The week's best of every account, for the ranking, and the week before's, which its places are paid from.
struct WarRanks {
    WeekRanks weeks;
    SAVED(WarRanks, weeks);
};

/// Further waves first, then quicker times.
bool IsBetter(const Reached& a, const Reached& b)
{
    return a.first != b.first ? a.first > b.first : a.second < b.second;
}

/// The stage the player has reached: the last one finished, or the first.
int32_t ReachedStage(Player& player)
{
    const int32_t finished = FinishedStage(player);
    if (DBConfig::MainMaps::Get(finished)) {
        return finished;
    }
    const auto keys = DBConfig::MainMaps::GetKeys();
    return keys.Count() > 0 ? keys[0] : 0;
}

WeekRanks& Ranks(Player& player);
int32_t PlaceReward(Player& player, int32_t week, int32_t stage);

WarRun& Run(Player& player)
{
    WarRun& run = player.State<WarRun>();
    if (run.week != player.thisWeek()) {
        const int32_t reward = PlaceReward(player, run.week, run.stage);
        run = WarRun{.week = player.thisWeek(), .stage = ReachedStage(player), .rankReward = reward};
    }
    if (run.day != player.today()) {
        run.day = player.today();
        run.challenges = 0;
        run.sweeps = 0;
    }
    return run;
}

WeekRanks& Ranks(Player& player)
{
    WeekRanks& weeks = player.World().State<WarRanks>().weeks;
    weeks.Reach(player.thisWeek());
    return weeks;
}

/// The `WarGameRank` row of the place that the player's run of `week` took, when that week was the last one and the
/// place is one that pays; else 0.
int32_t PlaceReward(Player& player, int32_t week, int32_t stage)
{
    const Row<DBConfig::MainMaps> main = DBConfig::MainMaps::Get(stage);
    const int32_t place = Ranks(player).PlaceOf(player.userId(), week, IsBetter);
    if (place == 0 || !main) {
        return 0;
    }
    const Row<DBConfig::WarGameRank> row = DBConfig::WarGameRank::Get(main->RankGroup * kPlacesOfGroup + place);
    return row ? row->id : 0;
}

int32_t GroupBase(const WarRun& run)
{
    const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(run.stage);
    return stage ? stage->RankGroup * kWavesOfGroup : 0;
}

Row<DBConfig::WarGame> Wave(const WarRun& run, int32_t wave)
{
    return DBConfig::MainMaps::Get(run.stage) ? DBConfig::WarGame::Get(GroupBase(run) + wave) : nullptr;
}

bool IsOneOfTheWarMaps(int32_t mapId)
{
    const auto maps = DBConfig::Global::GetIntArrayValue("WarGameMaps");
    return std::ranges::find(maps, mapId) != maps.end() && DBConfig::Maps::Get(mapId) != nullptr;
}

void SendRun(Player& player)
{
    const WarRun& run = Run(player);
    player.Send(Wire::G2U_WarInfo{.nowWave = static_cast<uint16_t>(run.nowWave),
                                  .effectId = run.effects,
                                  .rankRewardId = run.rankReward,
                                  .dayChallengeCount = static_cast<int8_t>(run.challenges),
                                  .dayRewardCount = static_cast<int8_t>(run.sweeps)});
}

template <class Entry>
std::vector<Entry> WarGameRanking(Player& player, auto&& entry)
{
    std::vector<Entry> ranks;
    for (const auto& [userId, reached] : WeekRanks::Ordered(Ranks(player).scores, IsBetter)) {
        ranks.push_back(entry(userId, static_cast<uint16_t>(reached.first), reached.second));
    }
    return ranks;
}

/// The place of the week before is paid, and told, as the player opens the war game.
void PayPlace(Player& player, WarRun& run)
{
    const Row<DBConfig::WarGameRank> row = DBConfig::WarGameRank::Get(std::exchange(run.rankReward, 0));
    if (!row) {
        return;
    }
    const Wire::G2U_WarRankRewardShow shown{.rankRewardId = row->id, .rewardList = DropItems(row->Drop)};
    Give(player, shown.rewardList, Wire::ItemChangeType::WarGameRankReward);
    player.Send(shown);
}

void MainUi(Player& player, const Wire::U2G_WarMainUi&)
{
    WarRun& run = Run(player);
    PayPlace(player, run);
    player.Send(Wire::G2U_WarMainUi{
        .rank = WarGameRanking<Wire::WarBase>(player,
                                              [](int64_t userId, uint16_t wave, int32_t time) {
                                                  return Wire::WarBase{.userId = userId, .wave = wave, .time = time};
                                              }),
        .mainStageId = run.stage});
}

int8_t Begin(Player& player, int32_t mapId)
{
    WarRun& run = Run(player);
    if (!IsOneOfTheWarMaps(mapId)) {
        return Wire::WarBeginRefusal::kNoSuchMap;
    }
    // A begin whose answer was lost comes again: it is the battle already counted.
    if (run.begunAt != 0) {
        return 0;
    }
    // Every wave of the week is behind the player once no wave is left to fight.
    if (run.challenges >= DBConfig::Global::GetIntValue("WarGameNum") ||
        (!Wave(run, run.nowWave + 1) && run.nowWave > 0)) {
        return Wire::WarBeginRefusal::kNoChallengesLeft;
    }
    run.begunAt = std::max(player.now(), 1);
    return 0;
}

void BeginChallenge(Player& player, const Wire::U2G_WarChallengeBegin& request)
{
    const int8_t result = Begin(player, request.mapsCfgId);
    if (result == 0) {
        ForgetRevive(player);
    }
    player.Send(Wire::AnswerTo(request, result));
}

/// An effect may be picked after a wave that offers them, up to its cap and from its first wave on.
bool MayPick(const WarRun& run, const DBConfig::WarGame& wave, int32_t effectId)
{
    if (effectId == 0) {
        return true;
    }
    const Row<DBConfig::WarGameEffect> effect = DBConfig::WarGameEffect::Get(effectId);
    return wave.ExtraSkill != 0 && effect && wave.Order >= effect->Wava &&
           std::ranges::count(run.effects, effectId) < effect->Max;
}

std::vector<Wire::Item> WaveRewards(const DBConfig::WarGame& wave)
{
    std::vector<Wire::Item> rewards{{wave.Item1, wave.Item1Num},
                                    {wave.Item2, wave.Item2Num},
                                    {wave.Item3, wave.Item3Num},
                                    {wave.Item4, wave.Item4Num}};
    std::erase_if(rewards, [](const Wire::Item& item) { return item.cfgId <= 0 || item.num <= 0; });
    return rewards;
}

int8_t WinWave(Player& player, const Wire::U2G_WarWaveSuccess& request)
{
    WarRun& run = Run(player);
    if (run.begunAt == 0) {
        return Wire::WarWaveRefusal::kNotBegun;
    }
    const Row<DBConfig::WarGame> wave = Wave(run, request.nowWave);
    // A wave whose answer was lost comes again after the reconnect: it is won already, and grants nothing more. The
    // bag's totals go with the answer.
    if (wave && request.nowWave == run.nowWave && run.nowWave > 0) {
        Retell(player, WaveRewards(*wave), Wire::ItemChangeType::WarGameWave);
        return 0;
    }
    if (request.nowWave != run.nowWave + 1 || !wave) {
        return Wire::WarWaveRefusal::kNotTheNextWave;
    }
    if (!MayPick(run, *wave, request.effectId)) {
        return Wire::WarWaveRefusal::kNotOnOffer;
    }
    run.nowWave = request.nowWave;
    if (request.effectId != 0) {
        run.effects.push_back(request.effectId);
    }
    Reached& best = Ranks(player).scores[player.userId()];
    if (const Reached reached{run.nowWave, player.now() - run.begunAt}; IsBetter(reached, best)) {
        best = reached;
    }
    Give(player, WaveRewards(*wave), Wire::ItemChangeType::WarGameWave);
    return 0;
}

void WaveWon(Player& player, const Wire::U2G_WarWaveSuccess& request)
{
    player.Send(Wire::AnswerTo(request, WinWave(player, request)));
}

/// The client always reports an end as finished, however the battle went: how far it came is in the waves won.
void EndChallenge(Player& player, const Wire::U2G_WarChallengeEnd& request)
{
    WarRun& run = Run(player);
    // An end whose answer was lost comes again after the reconnect, and is answered as before.
    if (run.begunAt == 0 && run.lastEnd.result != 0) {
        player.Send(run.lastEnd);
        return;
    }
    if (run.begunAt == 0) {
        player.Send(Wire::G2U_WarChallengeEndResult{.result = Wire::WarEndRefusal::kNotBegun});
        return;
    }
    run.begunAt = 0;
    ++run.challenges;
    run.lastEnd = {.result = request.result};
    player.Send(run.lastEnd);
}

/// A sweep grants the drop of the furthest wave won without a battle; the first ones of a day are free.
int8_t WarGameSweep(Player& player)
{
    WarRun& run = Run(player);
    const int32_t free = DBConfig::Global::GetIntValue("WarGameQuickNum");
    const int32_t paid = static_cast<int32_t>(DBConfig::Global::GetIntArrayValue("WarGameBuyQuickNum").Length());
    if (run.sweeps >= free + paid) {
        return Wire::WarSweepRefusal::kNoSweepsLeft;
    }
    const Row<DBConfig::WarGame> wave = Wave(run, run.nowWave);
    if (!wave) {
        return Wire::WarSweepRefusal::kNothingToSweep;
    }
    if (run.sweeps >= free && !Pay(player, {{kDiamonds, DBConfig::Global::GetWarGameQucikCost(run.sweeps - free)}},
                                   Wire::ItemChangeType::WarGameWave)) {
        return Wire::WarSweepRefusal::kTooLittleToSweep;
    }
    Give(player, DropItems(wave->QuickDrop), Wire::ItemChangeType::WarGameWave);
    ++run.sweeps;
    return 0;
}

/// A sweep names nothing: what it asks for is the day's sweeps that it leaves behind, which any sweep since moves on.
int64_t SweepKey(Player& player)
{
    return ServedKey({player.today(), Run(player).sweeps});
}

void WarGameTakeSweep(Player& player, const Wire::U2G_WarDayReward& request)
{
    // A sweep whose answer was lost comes again after the reconnect, as the next sweep: it is answered as before, and
    // sweeps no more.
    if (Repeats<Wire::U2G_WarDayReward>(player, SweepKey(player), ResendWindow::UntilTheNext)) {
        player.Send(Wire::AnswerTo(request, 0));
        return;
    }
    const int8_t result = WarGameSweep(player);
    if (result == 0) {
        KeepServed<Wire::U2G_WarDayReward>(player, SweepKey(player));
    }
    player.Send(Wire::AnswerTo(request, result));
}

/// A resume, as a login does, turns the run over to a new week or day, so that the place of the week before is taken
/// while its ranking is still kept.
void ResumeRun(Player& player)
{
    Run(player);
}

void ShowRanking(Player& player, const Wire::U2G_WarRank&)
{
    player.Send(Wire::G2U_WarRank{
        .rank = WarGameRanking<Wire::WarUserRank>(player, [&player](int64_t userId, uint16_t wave, int32_t time) {
            Player& other = player.Other(userId);
            return Wire::WarUserRank{
                .code = PlayerCode(other), .name = other.State<PlayerRecord>().name, .wave = wave, .time = time};
        })});
}

} // namespace

DEVSERVER_FEATURE(WarGame)
{
    feature.OnLogin(LoginStage::Features, SendRun);
    feature.OnResume(ResumeRun);
    feature.On(MainUi);
    feature.On(BeginChallenge);
    feature.On(WaveWon);
    feature.On(EndChallenge);
    feature.On(WarGameTakeSweep);
    feature.On(ShowRanking);
}

} // namespace DevServer
