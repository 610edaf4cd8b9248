#include "devserver/game/features/Items.h"
#include "devserver/game/features/Stage.h"
#include "devserver/game/realm/BitWords.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/SideStageWire.h"
#include "devserver/wire/StageWire.h"
#include "game/tables/ChallengeMaps.h"

#include <set>

namespace DevServer {

using DBConfig::Row;

namespace {

/// What an end answers of its battle: cleared or not.
constexpr int8_t kStageChallengeCleared = 1;
constexpr int8_t kStageChallengeNotCleared = 0;

/// The challenge stages cleared and rewarded, and the one begun and not ended.
struct Challenges {
    std::set<int32_t> finished;
    std::set<int32_t> rewarded;
    int32_t begun = 0;
    /// The answer to the last end, given again when that end comes again.
    Wire::G2U_StageChallengeEndResult lastEnd;
    SAVED(Challenges, finished, rewarded, begun, lastEnd);
};

/// Bit p, from the lowest of the first word, stands for the stage at position p of the table's keys.
std::vector<int64_t> Bits(const std::set<int32_t>& stages)
{
    std::vector<int64_t> words;
    const auto keys = DBConfig::ChallengeMaps::GetKeys();
    for (int32_t position = 0; position < keys.Count(); ++position) {
        if (stages.contains(keys[position])) {
            BitWords::Set(words, position);
        }
    }
    return words;
}

void SendChallenges(Player& player)
{
    const Challenges& challenges = player.State<Challenges>();
    player.Send(
        Wire::G2U_StageChallengeInfo{.finished = Bits(challenges.finished), .rewarded = Bits(challenges.rewarded)});
}

void StageChallengeInfo(Player& player, const Wire::U2G_StageChallengeInfo&)
{
    SendChallenges(player);
}

/// A chapter's stages open in their order, once the campaign has reached them.
bool StageChallengeIsOpen(Player& player, const DBConfig::ChallengeMaps& stage)
{
    if (stage.MainId > FinishedStage(player)) {
        return false;
    }
    if (stage.Order <= 1) {
        return true;
    }
    for (const Row<DBConfig::ChallengeMaps>& other : DBConfig::ChallengeMaps::All()) {
        if (other->GroupId == stage.GroupId && other->Order == stage.Order - 1) {
            return player.State<Challenges>().finished.contains(other->id);
        }
    }
    return false;
}

int8_t StageChallengeBegin(Player& player, int32_t cfgId)
{
    const Row<DBConfig::ChallengeMaps> stage = DBConfig::ChallengeMaps::Get(cfgId);
    if (!stage) {
        return Wire::StageChallengeBeginRefusal::kNoSuchStage;
    }
    if (!StageChallengeIsOpen(player, *stage)) {
        return Wire::StageChallengeBeginRefusal::kLocked;
    }
    player.State<Challenges>().begun = cfgId;
    return 0;
}

void StageChallengeBeginStage(Player& player, const Wire::U2G_StageChallengeBegin& request)
{
    const int8_t result = StageChallengeBegin(player, request.cfgId);
    if (result == 0) {
        ForgetRevive(player);
    }
    player.Send(Wire::AnswerTo(request, result));
}

/// A won battle clears the stage; any other end clears nothing.
void StageChallengeEndStage(Player& player, const Wire::U2G_StageChallengeEnd& request)
{
    Challenges& challenges = player.State<Challenges>();
    // An end whose answer was lost comes again after the reconnect, and is answered as before.
    if (challenges.begun == 0 && challenges.lastEnd.cfgId == request.cfgId && request.cfgId != 0) {
        player.Send(challenges.lastEnd);
        return;
    }
    if (challenges.begun == 0 || challenges.begun != request.cfgId) {
        player.Send(Wire::G2U_StageChallengeEndResult{.cfgId = request.cfgId,
                                                      .result = Wire::StageChallengeEndRefusal::kNotBegun});
        return;
    }
    challenges.begun = 0;
    const bool won = static_cast<Wire::BattleOutcome>(request.result) == Wire::BattleOutcome::Win;
    if (won) {
        challenges.finished.insert(request.cfgId);
    }
    challenges.lastEnd = {.cfgId = request.cfgId, .result = won ? kStageChallengeCleared : kStageChallengeNotCleared};
    player.Send(challenges.lastEnd);
}

int8_t StageChallengeClaim(Player& player, int32_t cfgId)
{
    const Row<DBConfig::ChallengeMaps> stage = DBConfig::ChallengeMaps::Get(cfgId);
    if (!stage) {
        return Wire::StageChallengeRewardRefusal::kNoSuchStage;
    }
    Challenges& challenges = player.State<Challenges>();
    if (!challenges.finished.contains(cfgId)) {
        return Wire::StageChallengeRewardRefusal::kUnfinished;
    }
    if (challenges.rewarded.contains(cfgId)) {
        return Wire::StageChallengeRewardRefusal::kClaimed;
    }
    std::vector<Wire::Item> rewards;
    for (const auto [item, num] :
         {std::pair{stage->Item1, stage->Item1Num}, std::pair{stage->Item2, stage->Item2Num}}) {
        if (item > 0 && num > 0) {
            rewards.push_back({item, num});
        }
    }
    if (!Fits(player, rewards)) {
        return Wire::StageChallengeRewardRefusal::kBagFull;
    }
    challenges.rewarded.insert(cfgId);
    Give(player, rewards, kNoItemReason);
    return 0;
}

void ClaimStage(Player& player, const Wire::U2G_StageChallengeReward& request)
{
    player.Send(Wire::AnswerTo(request, StageChallengeClaim(player, request.cfgId)));
}

} // namespace

DEVSERVER_FEATURE(StageChallenge)
{
    feature.OnLogin(LoginStage::Features, SendChallenges);
    feature.On(StageChallengeInfo);
    feature.On(StageChallengeBeginStage);
    feature.On(StageChallengeEndStage);
    feature.On(ClaimStage);
}

} // namespace DevServer
