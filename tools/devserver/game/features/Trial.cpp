#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Stage.h"
#include "devserver/game/realm/BitWords.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/SideStageWire.h"
#include "game/tables/TrialMaps.h"

#include <vector>

namespace DevServer {

using DBConfig::Row;

namespace {

/// The trials whose reward has been taken, as flag words over their `index`, and the one whose battle has begun.
struct Trials {
    std::vector<int32_t> rewarded;
    int32_t begun = 0;
    /// The answer to the last end, given again when that end comes again.
    Wire::G2U_StageTrialEndResult lastEnd;
    SAVED(Trials, rewarded, begun, lastEnd);
};

bool Rewarded(const Trials& trials, int32_t index)
{
    return BitWords::Has(trials.rewarded, index - 1);
}

void MarkRewarded(Trials& trials, int32_t index)
{
    BitWords::Set(trials.rewarded, index - 1);
}

void TrialSendInfo(Player& player)
{
    player.Send(Wire::G2U_StageTrialInfo{.reward = player.State<Trials>().rewarded});
}

void BeginTrial(Player& player, const Wire::U2G_StageTrialBegin& request)
{
    Trials& trials = player.State<Trials>();
    const Row<DBConfig::TrialMaps> trial = DBConfig::TrialMaps::Get(request.cfgId);
    if (!trial || trial->Index < 1) {
        player.Send(Wire::AnswerTo(request, Wire::TrialRefusal::kNoSuchTrial));
        return;
    }
    trials.begun = request.cfgId;
    ForgetRevive(player);
    player.Send(Wire::AnswerTo(request, 0));
}

/// A trial lends its leader and weapon for one battle; the first that ends, however it ends, pays the trial's reward.
void EndTrial(Player& player, const Wire::U2G_StageTrialEnd& request)
{
    Trials& trials = player.State<Trials>();
    const Row<DBConfig::TrialMaps> trial = DBConfig::TrialMaps::Get(request.cfgId);
    // An end whose answer was lost comes again after the reconnect: it is answered as before and pays nothing more.
    if (trial && trials.begun == 0 && trials.lastEnd.cfgId == request.cfgId) {
        player.Send(trials.lastEnd);
        return;
    }
    if (!trial) {
        player.Send(Wire::G2U_StageTrialEndResult{.cfgId = request.cfgId, .result = Wire::TrialRefusal::kNoSuchTrial});
        return;
    }
    if (trials.begun != request.cfgId) {
        player.Send(
            Wire::G2U_StageTrialEndResult{.cfgId = request.cfgId, .result = Wire::TrialRefusal::kTrialNotBegun});
        return;
    }
    trials.begun = 0;
    if (!Rewarded(trials, trial->Index)) {
        MarkRewarded(trials, trial->Index);
        if (trial->RewardItem > 0 && trial->RewardNum > 0) {
            Give(player, {{trial->RewardItem, trial->RewardNum}}, Wire::ItemChangeType::MainStageChallenge);
        }
        TrialSendInfo(player);
    }
    // The answer tells how the battle went, as every mode's end does: the result says Victory or Defeat by it.
    const bool won = static_cast<Wire::BattleOutcome>(request.result) == Wire::BattleOutcome::Win;
    trials.lastEnd = {.cfgId = request.cfgId,
                      .result = static_cast<int8_t>(won ? Wire::BattleOutcome::Win : Wire::BattleOutcome::Lose)};
    player.Send(trials.lastEnd);
}

} // namespace

DEVSERVER_FEATURE(Trial)
{
    feature.OnLogin(LoginStage::Features, TrialSendInfo);
    feature.On(BeginTrial);
    feature.On(EndTrial);
}

} // namespace DevServer
