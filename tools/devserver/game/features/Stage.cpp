#include "devserver/game/features/Stage.h"

#include "devserver/game/features/Collection.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/features/MainTask.h"
#include "devserver/game/features/Medal.h"
#include "devserver/game/features/Patrol.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Served.h"
#include "devserver/game/features/Tasks.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/StageWire.h"
#include "game/tables/MainAward.h"
#include "game/tables/MainMaps.h"
#include "game/tables/Maps.h"
#include "game/tables/system/Global.h"

#include <algorithm>

namespace DevServer {

using DBConfig::Row;

namespace {

constexpr int8_t kReviveByVideo = 0;
constexpr int8_t kReviveByItem = 1;

struct Campaign {
    int32_t finished = 0;
    /// The longest survival, in whole seconds, and the best score in the battles lost on the first stage not yet
    /// finished. The client plays a stage's first-time map only while the survival is 0.
    int32_t challengeTime = 0;
    int32_t challengeScore = 0;
    /// The stage that has begun and not ended.
    int32_t begun = 0;
    /// The answer to the last end, given again when that end comes again.
    Wire::G2U_StageMainEndResult lastEnd;
    /// The last award claimed, or 0.
    int32_t awardClaimed = 0;
    SAVED(Campaign, finished, challengeTime, challengeScore, begun, lastEnd, awardClaimed);
};

/// The stage after `finished`, or the first; 0 past the last.
int32_t NextStage(int32_t finished)
{
    const auto keys = DBConfig::MainMaps::GetKeys();
    if (keys.Count() == 0) {
        return 0;
    }
    return finished == 0 ? keys[0] : finished + 1;
}

/// The highest award earned: by finishing its stage or, on the first stage not yet finished, by surviving its time.
int32_t AwardEarned(const Campaign& campaign)
{
    int32_t earned = 0;
    for (const Row<DBConfig::MainAward>& award : DBConfig::MainAward::All()) {
        const bool survived = award->MainMaps == NextStage(campaign.finished) && award->Times > 0 &&
                              award->Times <= campaign.challengeTime;
        if (award->MainMaps <= campaign.finished || survived) {
            earned = std::max(earned, award->id);
        }
    }
    return earned;
}

void StageSendProgress(Player& player)
{
    const Campaign& campaign = player.State<Campaign>();
    Wire::StageMain info{.nowFinishStageId = campaign.finished,
                         .nowChallengeStageTime = campaign.challengeTime,
                         .nowFinishRewardId = AwardEarned(campaign),
                         .haveGetRewardId = campaign.awardClaimed,
                         .nowChallengeMaxScore = campaign.challengeScore};
    FillPatrol(player, info);
    player.Send(Wire::G2U_StageMainInfo{.info = info});
}

/// Awards are claimed one at a time along their chain: the first row, then each row's next.
int8_t ClaimAward(Player& player, int32_t& claimed)
{
    Campaign& campaign = player.State<Campaign>();
    const auto keys = DBConfig::MainAward::GetKeys();
    int32_t next = keys.Count() > 0 ? keys[0] : 0;
    if (campaign.awardClaimed != 0) {
        const Row<DBConfig::MainAward> last = DBConfig::MainAward::Get(campaign.awardClaimed);
        if (last && last->NextId == 0) {
            return Wire::StageAwardRefusal::kAllClaimed;
        }
        next = last ? last->NextId : 0;
    }
    const Row<DBConfig::MainAward> award = DBConfig::MainAward::Get(next);
    if (!award) {
        return Wire::StageAwardRefusal::kNoSuchAward;
    }
    if (award->id > AwardEarned(campaign)) {
        return Wire::StageAwardRefusal::kNotEarned;
    }
    campaign.awardClaimed = award->id;
    claimed = award->id;
    Give(player, {{award->Item, award->ItemNum}}, kNoItemReason);
    return 0;
}

void ClaimStageAward(Player& player, const Wire::U2G_StageMainReward&)
{
    int32_t claimed = 0;
    const int8_t result = ClaimAward(player, claimed);
    player.Send(Wire::G2U_StageMainRewardResult{.cfgId = claimed, .result = result});
}

/// What a battle brought home and what the stage gives for it, one line an item, as the bag receives them.
std::vector<Wire::Item> Rewards(const std::vector<Wire::Item>& pickedUp, const DBConfig::MainMaps& stage)
{
    std::vector<Wire::Item> rewards;
    for (const Wire::Item& item : pickedUp) {
        AddItem(rewards, item.cfgId, item.num);
    }
    AddItem(rewards, kGold, stage.AfkGold);
    AddItem(rewards, kExperience, stage.AfkExp);
    return rewards;
}

/// Ids are consecutive: the stage after the last one finished is open, and so is every earlier one.
bool StageIsOpen(Player& player, const DBConfig::MainMaps& stage)
{
    const int32_t finished = player.State<Campaign>().finished;
    const int32_t first = DBConfig::MainMaps::GetKeys()[0];
    return stage.id <= std::max(finished + 1, first) && stage.UnlockId <= finished &&
           Record(player).level >= stage.UnlockLevel;
}

int8_t StageBegin(Player& player, int32_t cfgId)
{
    const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(cfgId);
    if (!stage) {
        return Wire::StageBeginRefusal::kNoSuchStage;
    }
    if (!StageIsOpen(player, *stage)) {
        return Wire::StageBeginRefusal::kLocked;
    }
    // A begin whose answer was lost comes again, and a battle that was cut off is begun anew: either way it is the
    // battle already paid for.
    if (player.State<Campaign>().begun == cfgId) {
        return 0;
    }
    if (!SpendEnergy(player, stage->EnergyCost)) {
        return Wire::StageBeginRefusal::kTooLittleEnergy;
    }
    player.State<Campaign>().begun = cfgId;
    return 0;
}

void StageBeginStage(Player& player, const Wire::U2G_StageMainBegin& request)
{
    const int8_t result = StageBegin(player, request.cfgId);
    if (result == 0) {
        ForgetRevive(player);
    }
    player.Send(Wire::AnswerTo(request, result));
}

void StageEndStage(Player& player, const Wire::U2G_StageMainEnd& request)
{
    Campaign& campaign = player.State<Campaign>();
    Wire::G2U_StageMainEndResult reply{.cfgId = request.cfgId, .result = request.result};
    const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(request.cfgId);
    // An end whose answer was lost comes again after the reconnect: it is answered as before, with the bag's totals of
    // what it granted, and grants nothing more.
    if (stage && campaign.begun == 0 && campaign.lastEnd.cfgId == request.cfgId) {
        Retell(player, campaign.lastEnd.rewardList, Wire::ItemChangeType::MainStageChallenge);
        player.Send(campaign.lastEnd);
        return;
    }
    if (!stage || campaign.begun != request.cfgId) {
        reply.result = Wire::StageEndRefusal::kNotBegun;
        player.Send(reply);
        return;
    }
    campaign.begun = 0;
    const MedalConds medalBefore = MedalProgress(player);
    const auto outcome = static_cast<Wire::BattleOutcome>(request.result);
    if (outcome == Wire::BattleOutcome::Win) {
        if (request.cfgId > campaign.finished) {
            campaign.finished = request.cfgId;
            campaign.challengeTime = 0;
            campaign.challengeScore = 0;
        }
        RefreshMainTask(player);
        CountStageWon(player);
        reply.nowFinishRewardId = AwardEarned(campaign);
        reply.rewardList = Rewards(request.rewardList, *stage);
        Give(player, reply.rewardList, Wire::ItemChangeType::MainStageChallenge);
    } else if (outcome == Wire::BattleOutcome::Lose && request.cfgId > campaign.finished) {
        campaign.challengeTime = std::max(campaign.challengeTime, request.usedTime);
        campaign.challengeScore = std::max(campaign.challengeScore, request.cheatValue.score);
    }
    campaign.lastEnd = reply;
    player.Send(reply);
    CountGoal(player, Goal::CampaignBattles);
    // A won stage, and the levels its experience brings, move the medal's tasks.
    TellMedalChanges(player, medalBefore);
}

/// The revive items that the next revive of the stage's battle costs, by the revives paid so far.
int32_t RevivePrice(Player& player, int32_t paidSoFar)
{
    const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(player.State<Campaign>().begun);
    const Row<DBConfig::Maps> map = stage ? DBConfig::Maps::Get(stage->MapsId) : nullptr;
    if (!map || map->ReviveCost.empty()) {
        return 1;
    }
    const auto last = static_cast<int32_t>(map->ReviveCost.size()) - 1;
    return map->ReviveCost[std::clamp(paidSoFar, 0, last)];
}

/// A video revive is free; the others take revive items, or diamonds in their place: 0 once paid, or why not.
int8_t PayRevive(Player& player, const Wire::U2G_StageRevive& request)
{
    if (request.type == kReviveByVideo) {
        return 0;
    }
    const int32_t price = RevivePrice(player, request.count);
    const std::vector<Wire::Item> cost =
        request.type == kReviveByItem
            ? std::vector<Wire::Item>{{DBConfig::Global::ReviveCostItem(), price}}
            : std::vector<Wire::Item>{{kDiamonds, price * DBConfig::Global::ReviveCostDiamonds().second}};
    if (!Pay(player, cost, Wire::ItemChangeType::MainStageChallenge)) {
        return request.type == kReviveByItem ? Wire::ReviveRefusal::kItemsLacking
                                             : Wire::ReviveRefusal::kDiamondsLacking;
    }
    return 0;
}

/// A revive whose answer was lost with the link leaves the game's revive window open, and the player asks again once
/// the session has resumed, however late: it is the one paid for. The revives of a battle count from 0, so the next
/// battle's first is a new one.
void Revive(Player& player, const Wire::U2G_StageRevive& request)
{
    const int64_t key = ServedKey({request.type, request.count});
    if (Repeats<Wire::U2G_StageRevive>(player, key, ResendWindow::UntilTheNext)) {
        player.Send(Wire::AnswerTo(request, 0));
        return;
    }
    const int8_t result = PayRevive(player, request);
    if (result == 0) {
        KeepServed<Wire::U2G_StageRevive>(player, key);
    }
    player.Send(Wire::AnswerTo(request, result));
}

/// The skills a battle ended with are for the game's statistics, which this server does not keep; the report has no
/// answer. It follows the end of a battle of every mode, and ends its revives; a report lost with the link leaves the
/// next battle's begin to end them.
void SelectedSkills(Player& player, const Wire::U2G_StageSelectSkill&)
{
    ForgetRevive(player);
}

} // namespace

void ForgetRevive(Player& player)
{
    ForgetServed<Wire::U2G_StageRevive>(player);
}

int32_t FinishedStage(Player& player)
{
    return player.State<Campaign>().finished;
}

DEVSERVER_FEATURE(MainStage)
{
    feature.OnLogin(LoginStage::Progress, StageSendProgress);
    feature.OnLogin(LoginStage::Progress, ForgetRevive);
    feature.OnResume(StageSendProgress);
    feature.On(StageBeginStage);
    feature.On(StageEndStage);
    feature.On(Revive);
    feature.On(SelectedSkills);
    feature.On(ClaimStageAward);
}

} // namespace DevServer
