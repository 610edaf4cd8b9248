#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Stage.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/SideStageWire.h"
#include "devserver/wire/StageWire.h"
#include "game/tables/DailyMaps.h"

#include <map>

namespace DevServer {

using DBConfig::Row;

namespace {

/// The day's entries of each daily stage, by its group, and the tier whose battle has begun and not ended.
struct DailyStagesDay {
    int32_t day = -1;
    std::map<int32_t, int32_t> entries;
    int32_t begun = 0;
    /// The answer to the last end, given again when that end comes again.
    Wire::G2U_StageDailyEndResult lastEnd;
    SAVED(DailyStagesDay, day, entries, begun, lastEnd);
};

/// A battle begun before midnight ends in the new day, and its entry is counted there, as the client counts it.
DailyStagesDay& DailyStagesToday(Player& player)
{
    DailyStagesDay& day = player.State<DailyStagesDay>();
    if (day.day != player.today()) {
        day = DailyStagesDay{.day = player.today(), .begun = day.begun, .lastEnd = day.lastEnd};
    }
    return day;
}

/// Every stage is listed, those not yet entered today at 0, so that the client counts each entry once, by its end.
void DailyStagesSendInfo(Player& player, const Wire::U2G_StageDailyInfo&)
{
    const DailyStagesDay& day = DailyStagesToday(player);
    Wire::G2U_StageDailyInfo info;
    std::map<int32_t, int32_t> groups;
    for (const Row<DBConfig::DailyMaps>& tier : DBConfig::DailyMaps::All()) {
        const auto entries = day.entries.find(tier->GroupId);
        groups.emplace(tier->GroupId, entries == day.entries.end() ? 0 : entries->second);
    }
    for (const auto& [group, entries] : groups) {
        info.list.push_back({.group = static_cast<int8_t>(group), .count = static_cast<int8_t>(entries)});
    }
    player.Send(info);
}

int8_t DailyStagesBegin(Player& player, int32_t tierId)
{
    DailyStagesDay& day = DailyStagesToday(player);
    const Row<DBConfig::DailyMaps> tier = DBConfig::DailyMaps::Get(tierId);
    if (!tier) {
        return Wire::DailyStageBeginRefusal::kNoSuchStage;
    }
    // A begin whose answer was lost comes again.
    if (day.begun == tierId) {
        return 0;
    }
    if (FinishedStage(player) < tier->MainId) {
        return Wire::DailyStageBeginRefusal::kLocked;
    }
    if (day.entries[tier->GroupId] >= tier->Count) {
        return Wire::DailyStageBeginRefusal::kNoEntriesLeft;
    }
    day.begun = tierId;
    return 0;
}

void DailyStagesBeginStage(Player& player, const Wire::U2G_StageDailyBegin& request)
{
    const int8_t result = DailyStagesBegin(player, request.cfgId);
    if (result == 0) {
        ForgetRevive(player);
    }
    player.Send(Wire::AnswerTo(request, result));
}

/// An entry is counted when its battle ends, won or not; a win pays what the battle picked up and the tier's drop, a
/// loss only its smaller drop, as a lost campaign stage keeps nothing that its battle picked up.
void DailyStagesEndStage(Player& player, const Wire::U2G_StageDailyEnd& request)
{
    DailyStagesDay& day = DailyStagesToday(player);
    const Row<DBConfig::DailyMaps> tier = DBConfig::DailyMaps::Get(request.cfgId);
    // An end whose answer was lost comes again after the reconnect: it is answered as before, with the bag's totals of
    // what it granted, and grants nothing more.
    if (tier && day.begun == 0 && day.lastEnd.cfgId == request.cfgId) {
        Retell(player, day.lastEnd.rewardList, Wire::ItemChangeType::DailyActivityChallenge);
        player.Send(day.lastEnd);
        return;
    }
    if (!tier || day.begun != request.cfgId) {
        player.Send(
            Wire::G2U_StageDailyEndResult{.cfgId = request.cfgId, .result = Wire::DailyStageEndRefusal::kNotBegun});
        return;
    }
    day.begun = 0;
    ++day.entries[tier->GroupId];
    const bool won = static_cast<Wire::BattleOutcome>(request.result) == Wire::BattleOutcome::Win;
    std::vector<Wire::Item> rewards;
    if (won) {
        for (const Wire::Item& item : request.rewardList) {
            AddItem(rewards, item.cfgId, item.num);
        }
    }
    for (const Wire::Item& item : DropItems(won ? tier->WinAward : tier->LoseAward)) {
        AddItem(rewards, item.cfgId, item.num);
    }
    Give(player, rewards, Wire::ItemChangeType::DailyActivityChallenge);
    // A battle given up is answered as a lost one.
    const Wire::BattleOutcome outcome = won ? Wire::BattleOutcome::Win : Wire::BattleOutcome::Lose;
    day.lastEnd = {.cfgId = request.cfgId, .result = static_cast<int8_t>(outcome), .rewardList = std::move(rewards)};
    player.Send(day.lastEnd);
}

} // namespace

DEVSERVER_FEATURE(DailyStages)
{
    feature.On(DailyStagesSendInfo);
    feature.On(DailyStagesBeginStage);
    feature.On(DailyStagesEndStage);
}

} // namespace DevServer
