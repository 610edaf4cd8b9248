#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Stage.h"
#include "devserver/game/realm/BitWords.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/SideStageWire.h"
#include "devserver/wire/StageWire.h"
#include "game/tables/ChallengeDayMaps.h"
#include "game/tables/MapsEffect.h"
#include "game/tables/economy/Drop.h"
#include "game/tables/system/Global.h"

#include <algorithm>
#include <set>

namespace DevServer {

using DBConfig::Row;
using DBConfig::TArrayView2D;

namespace {

constexpr int32_t kKindStride = 10000;
constexpr int32_t kBoxes = 3;

/// Effects of types 1 to 3 help the player; 4 to 7 strengthen the monsters.
constexpr int32_t kLastPlayerEffect = 3;
constexpr int32_t kLastMonsterEffect = 7;

/// Today's challenge: the bosses beaten, the boxes claimed as bits, the resets paid, and the battle begun.
struct DailyChallengeState {
    int32_t day = -1;
    int32_t bossKill = 0;
    int32_t boxes = 0;
    int32_t resets = 0;
    int32_t begun = 0;
    /// The answer to the last end, given again when that end comes again.
    Wire::G2U_StageChallengeDayEndResult lastEnd;
    SAVED(DailyChallengeState, day, bossKill, boxes, resets, begun, lastEnd);
};

DailyChallengeState& DailyChallengeToday(Player& player)
{
    DailyChallengeState& state = player.State<DailyChallengeState>();
    if (state.day != player.today()) {
        state = DailyChallengeState{.day = player.today(), .lastEnd = state.lastEnd};
    }
    return state;
}

/// The kinds of challenge take turns by the day.
int32_t TodaysKind(const Player& player)
{
    std::set<int32_t> kinds;
    for (const Row<DBConfig::ChallengeDayMaps>& row : DBConfig::ChallengeDayMaps::All()) {
        kinds.insert(row->Type);
    }
    if (kinds.empty()) {
        return 0;
    }
    return *std::next(kinds.begin(), static_cast<ptrdiff_t>(player.today() % static_cast<int32_t>(kinds.size())));
}

/// Today's row for the campaign's progress, or the kind's first row while the campaign has none of its own.
Row<DBConfig::ChallengeDayMaps> TodaysChallenge(Player& player)
{
    const int32_t kind = TodaysKind(player);
    if (const Row<DBConfig::ChallengeDayMaps> own =
            DBConfig::ChallengeDayMaps::Get(kind * kKindStride + FinishedStage(player))) {
        return own;
    }
    for (const Row<DBConfig::ChallengeDayMaps>& row : DBConfig::ChallengeDayMaps::All()) {
        if (row->Type == kind) {
            return row;
        }
    }
    return nullptr;
}

/// One of the effects whose types lie in [first, last], by the day; 0 when there is none.
int32_t TodaysEffect(const Player& player, int32_t first, int32_t last)
{
    std::vector<int32_t> effects;
    for (const Row<DBConfig::MapsEffect>& row : DBConfig::MapsEffect::All()) {
        if (row->Type >= first && row->Type <= last) {
            effects.push_back(row->id);
        }
    }
    if (effects.empty()) {
        return 0;
    }
    return effects[static_cast<size_t>(player.today()) % effects.size()];
}

void SendDay(Player& player)
{
    const DailyChallengeState& state = DailyChallengeToday(player);
    const Row<DBConfig::ChallengeDayMaps> challenge = TodaysChallenge(player);
    player.Send(Wire::G2U_StageChallengeDayInfo{
        .rewardCfgId = challenge ? challenge->id : 0,
        .gainBuffId = TodaysEffect(player, 1, kLastPlayerEffect),
        .deBuffId = TodaysEffect(player, kLastPlayerEffect + 1, kLastMonsterEffect),
        .resetCount = static_cast<int8_t>(state.resets),
        .bossKill = static_cast<int8_t>(state.bossKill),
        .bossKillReward = static_cast<int8_t>(state.boxes),
    });
}

void DailyChallengeInfo(Player& player, const Wire::U2G_StageChallengeDayInfo&)
{
    SendDay(player);
}

int8_t DailyChallengeBegin(Player& player, int32_t cfgId)
{
    const Row<DBConfig::ChallengeDayMaps> challenge = DBConfig::ChallengeDayMaps::Get(cfgId);
    if (!challenge) {
        return Wire::DailyChallengeBeginRefusal::kNoSuchChallenge;
    }
    if (challenge->Type != TodaysKind(player)) {
        return Wire::DailyChallengeBeginRefusal::kNotToday;
    }
    DailyChallengeState& state = DailyChallengeToday(player);
    if (state.bossKill >= kBoxes) {
        return Wire::DailyChallengeBeginRefusal::kAllBeaten;
    }
    // A begin whose answer was lost comes again, or the player starts the battle again: it is the one paid for.
    if (state.begun == cfgId) {
        return 0;
    }
    if (!SpendEnergy(player, DBConfig::Global::GetIntValue("ChallengeDay_costEnergy"))) {
        return Wire::DailyChallengeBeginRefusal::kTooLittleEnergy;
    }
    state.begun = cfgId;
    return 0;
}

void DailyChallengeBeginChallenge(Player& player, const Wire::U2G_StageChallengeDayBegin& request)
{
    const int8_t result = DailyChallengeBegin(player, request.cfgId);
    if (result == 0) {
        ForgetRevive(player);
    }
    player.Send(Wire::AnswerTo(request, result));
}

/// The day keeps the most bosses that one of its battles beat; the boxes are the challenge's reward.
void DailyChallengeEndChallenge(Player& player, const Wire::U2G_StageChallengeDayEnd& request)
{
    DailyChallengeState& state = DailyChallengeToday(player);
    Wire::G2U_StageChallengeDayEndResult reply{.cfgId = request.cfgId, .result = request.result};
    // An end whose answer was lost comes again after the reconnect, and is answered as before.
    if (state.begun == 0 && state.lastEnd.cfgId == request.cfgId && request.cfgId != 0) {
        player.Send(state.lastEnd);
        return;
    }
    using enum Wire::BattleOutcome;
    const auto outcome = static_cast<Wire::BattleOutcome>(request.result);
    if (state.begun == 0 || state.begun != request.cfgId || (outcome != Win && outcome != Lose && outcome != Waive)) {
        reply.result = Wire::DailyChallengeEndRefusal::kNotBegun;
        player.Send(reply);
        return;
    }
    state.begun = 0;
    // A battle given up counts no bosses.
    if (outcome != Waive) {
        state.bossKill = std::clamp<int32_t>(request.cheatValue.bossKill, state.bossKill, kBoxes);
    }
    state.lastEnd = reply;
    player.Send(reply);
}

int32_t DailyChallengeClaimBox(Player& player, int32_t num)
{
    DailyChallengeState& state = DailyChallengeToday(player);
    if (num < 1 || num > kBoxes) {
        return Wire::DailyChallengeBoxRefusal::kNoSuchBox;
    }
    if (state.bossKill < num) {
        return Wire::DailyChallengeBoxRefusal::kBossNotBeaten;
    }
    if (BitWords::Has(state.boxes, num - 1)) {
        return Wire::DailyChallengeBoxRefusal::kBoxClaimed;
    }
    const Row<DBConfig::ChallengeDayMaps> challenge = TodaysChallenge(player);
    if (!challenge) {
        return Wire::DailyChallengeBoxRefusal::kBoxEmpty;
    }
    const int32_t drops[kBoxes] = {challenge->Drop1, challenge->Drop2, challenge->Drop3};
    std::vector<Wire::Item> rewards;
    const TArrayView2D<int32_t> rows = DBConfig::Drop::GetView(drops[num - 1]);
    for (int32_t i = 0; i < rows.Length(); ++i) {
        if (rows[i].Length() >= 2) {
            rewards.push_back({rows[i][0], rows[i][1]});
        }
    }
    if (rewards.empty()) {
        return Wire::DailyChallengeBoxRefusal::kBoxEmpty;
    }
    if (!Fits(player, rewards)) {
        return Wire::DailyChallengeBoxRefusal::kBagFull;
    }
    state.boxes = BitWords::With(state.boxes, num - 1);
    Give(player, rewards, kNoItemReason);
    return 0;
}

void DailyChallengeClaim(Player& player, const Wire::U2G_StageChallengeDayReward& request)
{
    player.Send(Wire::AnswerTo(request, DailyChallengeClaimBox(player, request.num)));
}

/// A reset, once the three boxes are claimed, pays the row of the resets made so far (the last row beyond the
/// table) and brings the bosses and the boxes back.
int32_t ResetDay(Player& player)
{
    DailyChallengeState& state = DailyChallengeToday(player);
    if (!BitWords::HasFirst(state.boxes, kBoxes)) {
        return Wire::DailyChallengeResetRefusal::kBoxesUnclaimed;
    }
    const TArrayView2D<int32_t> prices = DBConfig::Global::GetIntArray2Value("ChallengeDay_resetting");
    if (prices.Length() == 0 || state.resets >= prices.Length()) {
        return Wire::DailyChallengeResetRefusal::kNoResetLeft;
    }
    const auto price = prices[std::min(state.resets, prices.Length() - 1)];
    if (price.Length() < 3 || !Pay(player, {{price[1], price[2]}}, kNoItemReason)) {
        return Wire::DailyChallengeResetRefusal::kCannotPay;
    }
    ++state.resets;
    state.bossKill = 0;
    state.boxes = 0;
    return 0;
}

void DailyChallengeReset(Player& player, const Wire::U2G_StageChallengeDayReset& request)
{
    const int32_t result = ResetDay(player);
    player.Send(Wire::AnswerTo(request, result));
    if (result == 0) {
        SendDay(player);
    }
}

} // namespace

DEVSERVER_FEATURE(DailyChallenge)
{
    // A box claimed or a reset paid as the link went down left the game showing the day as it was.
    feature.OnResume(SendDay);
    feature.On(DailyChallengeInfo);
    feature.On(DailyChallengeBeginChallenge);
    feature.On(DailyChallengeEndChallenge);
    feature.On(DailyChallengeClaim);
    feature.On(DailyChallengeReset);
}

} // namespace DevServer
