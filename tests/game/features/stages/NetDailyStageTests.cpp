/*
 * Feeds server replies to NetDailyStage, which keeps two things: the runs used by each group of
 * daily stages, and one record of the day's challenge. A stage id is turned into its group through
 * the DailyMaps table, so stages of one group share a count. Accepted begins start a battle
 * through the shell, and ends are raised on the main stage's end signal. The fixture notes each
 * signal, which lets the tests count refreshes as well as read the state.
 */
#include "devserver/wire/SideStageWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/SideStageMessages.h"
#include "game/signals/DailyStageSignals.h"
#include "game/signals/MainSignals.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/Sig.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

/// Daily stages 11 and 12 are group 1, 21 is group 2; 99 has no row.
class NetDailyStageTest : public ManagerTest {
protected:
    // The texts table gives the refusals readable lines, which the tests then look for in the log.
    NetDailyStageTest()
    {
        LoadTables({{"DailyMaps", "id,group_id,count\n11,1,3\n12,1,3\n21,2,2\n"},
                    {"texts", "id,en\n1010068,Too late\n1010073,Too tired\n1010086,Locked\n1010155,Not yet\n"}});
        NetDailyStage::Create();
        Sig().MainStage.StageMainEnd.Add(
            this, [this](int32_t result, const OrvenKit::List<Engine::Shared<Msg::Item>>&) { ends.push_back(result); });
        Sig().DailyStage.RefreshStageInfo.Add(
            this, [this](const Msg::StageDailyInfo& info) { refreshed.push_back(info.m_group * 100 + info.m_count); });
        Sig().DailyStage.RefreshDailyChallenge.Add(
            this, [this](const Msg::G2U_StageChallengeDayInfo&) { ++challengeRefreshes; });
    }
    ~NetDailyStageTest() override { NetDailyStage::Destroy(); }

    static NetDailyStage& daily() { return NetDailyStage::sharedInstance(); }

    /// Runs used by a group; -1 without a record.
    static int32_t Used(int32_t group)
    {
        const Msg::StageDailyInfo* info = daily().GetDailyStageInfo(group);
        return info != nullptr ? info->m_count : -1;
    }

    // The index counts from 0 while the server's box number counts from 1, so box 3 is the third
    // entry.
    std::vector<bool> BoxesOneToFour() const
    {
        std::vector<bool> boxes;
        for (int32_t index = 0; index < 4; ++index) {
            boxes.push_back(daily().DailyBoxIsReceived(index));
        }
        return boxes;
    }

    std::vector<int32_t> ends;
    /// Group * 100 + count of each record shown.
    std::vector<int32_t> refreshed;
    int32_t challengeRefreshes = 0;
};

// Signals follow the order of the server's list, group 2 before group 1. An empty list is a full
// replacement too, so both records go.
TEST_F(NetDailyStageTest, TheListReplacesTheRecordsAndShowsEachInOrder)
{
    Receive(Wire::G2U_StageDailyInfo{{{2, 1}, {1, 2}}});
    EXPECT_EQ(refreshed, (std::vector<int32_t>{201, 102}));
    EXPECT_EQ(Used(1), 2);
    Receive(Wire::G2U_StageDailyInfo{});
    EXPECT_EQ(Used(1), -1);
    EXPECT_EQ(Used(2), -1);
}

TEST_F(NetDailyStageTest, EndsCountRunsOfTheGroupAndAlwaysReachTheBattleWindow)
{
    struct Case {
        int32_t cfgId;
        int8_t result;
        int32_t usedOfGroup1, usedOfGroup2;
    };
    // Rows share one manager and the counts add up. Results 1, 0 and -1 use a run: 11 and 12 bring
    // group 1 to 2, and 21 brings group 2 to 1. The results -12, 2 and -5 use none, and 99 has no
    // group to count for.
    const Case cases[] = {
        {11, 1, 1, -1}, {12, 0, 2, -1}, {21, -1, 2, 1}, {11, -12, 2, 1}, {11, 2, 2, 1}, {11, -5, 2, 1}, {99, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cfgId << " " << int{c.result});
        Receive(Wire::G2U_StageDailyEndResult{c.cfgId, c.result, {}});
        EXPECT_EQ(Used(1), c.usedOfGroup1);
        EXPECT_EQ(Used(2), c.usedOfGroup2);
        // The battle window gets the result even when no run was counted or the stage is unknown.
        EXPECT_EQ(ends.back(), c.result);
    }
    EXPECT_EQ(ends.size(), std::size(cases));
    EXPECT_EQ(log.Take("Too late"), 1);
    EXPECT_EQ(log.Take("no daily stage 99"), 1);
}

TEST_F(NetDailyStageTest, ABeginRecordsTheFirstRunOfADayOnly)
{
    daily().RequestStageDailyBegin(11);
    EXPECT_EQ(TakeSent<Wire::U2G_StageDailyBegin>().at(0).cfgId, 11);
    // Group 1 has no record yet, so this begin makes one with 1 run, shown as 101. The end then
    // counts 2, shown as 102, and the begin of stage 12 finds the record and adds nothing.
    Receive(Wire::G2U_StageDailyBeginResult{11, 0});
    Receive(Wire::G2U_StageDailyEndResult{11, 1, {}});
    Receive(Wire::G2U_StageDailyBeginResult{12, 0});
    // Without a row there is no group to record, but the battle still starts, as the list of
    // battles below shows.
    Receive(Wire::G2U_StageDailyBeginResult{99, 0});
    EXPECT_EQ(refreshed, (std::vector<int32_t>{101, 102}));
    // Both refusals leave group 2 without a record and start no battle.
    Receive(Wire::G2U_StageDailyBeginResult{21, -2});
    Receive(Wire::G2U_StageDailyBeginResult{21, -4});
    EXPECT_EQ(Used(2), -1);
    EXPECT_EQ(log.Take("Locked"), 1);
    EXPECT_EQ(log.Take("Too tired"), 0) << "only the challenge costs energy";

    std::vector<int32_t> battles;
    for (const Engine::Shared<BattleArgs>& args : shell().battles) {
        EXPECT_EQ(args->type, BattleArgs::Type::Daily);
        battles.push_back(args->cfgId);
    }
    EXPECT_EQ(battles, (std::vector<int32_t>{11, 12, 99})) << "a refused begin starts no battle";
}

// The refusal opens the energy window and starts nothing; a later accepted begin starts the battle
// and opens no further window.
TEST_F(NetDailyStageTest, AChallengeWithoutEnergyOffersEnergyInPlaceOfTheBattle)
{
    Receive(Wire::G2U_StageChallengeDayBeginResult{31, -4});
    EXPECT_THAT(windows().opened, testing::ElementsAre("BuyEnergyWindow"));
    EXPECT_THAT(shell().battles, testing::IsEmpty());

    Receive(Wire::G2U_StageChallengeDayBeginResult{31, 0});
    ASSERT_EQ(shell().battles.size(), 1U);
    EXPECT_EQ(shell().battles[0]->type, BattleArgs::Type::DailyChallenge);
    EXPECT_EQ(shell().battles[0]->cfgId, 31);
    EXPECT_EQ(windows().opened.size(), 1U);
}

TEST_F(NetDailyStageTest, BoxesAndResetsChangeTheChallengeRecordOnlyOnSuccess)
{
    // The rewards taken are bits, the lowest for the first box, so 0b1 means that box is already
    // received.
    Receive(Wire::G2U_StageChallengeDayInfo{.resetCount = 1, .bossKill = 3, .bossKillReward = 0b1});
    EXPECT_EQ(challengeRefreshes, 1);
    struct Case {
        int32_t num, result;
        std::vector<bool> boxes;
    };
    // Box 3 succeeds and sets the third entry. Box 2 is refused twice and stays closed. Box 9
    // succeeds but lies outside the four looked at, which must not change.
    for (const Case& c : {Case{3, 0, {true, false, true, false}}, Case{2, -2, {true, false, true, false}},
                          Case{2, 7, {true, false, true, false}}, Case{9, 0, {true, false, true, false}}}) {
        SCOPED_TRACE(c.num);
        Receive(Wire::G2U_StageChallengeDayRewardResult{c.num, c.result});
        EXPECT_EQ(BoxesOneToFour(), c.boxes);
    }
    EXPECT_EQ(log.Take("Not yet"), 1);
    // Only the accepted reset counts, taking the resets from 1 to 2.
    Receive(Wire::G2U_StageChallengeDayResetResult{-1});
    Receive(Wire::G2U_StageChallengeDayResetResult{0});
    EXPECT_EQ(daily().dailyChallengeInfo()->m_resetCount, 2);
    // One refresh each for the record itself, the two accepted boxes and the accepted reset;
    // refusals raise none.
    EXPECT_EQ(challengeRefreshes, 4);
}

// Each of the three replies logs a line, and none of them creates a record. Only the end has a
// further effect: its result is still raised.
TEST_F(NetDailyStageTest, RepliesBeforeTheChallengeRecordAreLoggedAndTheBattleStillEnds)
{
    Receive(Wire::G2U_StageChallengeDayRewardResult{1, 0});
    Receive(Wire::G2U_StageChallengeDayResetResult{0});
    Receive(Wire::G2U_StageChallengeDayEndResult{5, 1, {}});
    EXPECT_FALSE(daily().dailyChallengeInfo());
    EXPECT_FALSE(daily().DailyBoxIsReceived(0));
    EXPECT_EQ(challengeRefreshes, 0);
    EXPECT_EQ(ends, std::vector<int32_t>{1});
    EXPECT_EQ(log.Take("before G2U_StageChallengeDayInfo"), 3);
}

TEST_F(NetDailyStageTest, ANewDayForgetsTheChallengeAndTheRunsAndALoginForgetsTheGroups)
{
    Receive(Wire::G2U_StageDailyInfo{{{1, 2}, {2, 1}}});
    Receive(Wire::G2U_StageChallengeDayInfo{.bossKill = 3});
    // A new day sets the runs to 0 but keeps the groups' records, while the challenge record is
    // dropped whole.
    Sig().Main.TheNextDay.Raise();
    EXPECT_EQ(Used(1), 0);
    EXPECT_EQ(Used(2), 0);
    EXPECT_FALSE(daily().dailyChallengeInfo());

    // Received again so that Init has a challenge record to forget.
    Receive(Wire::G2U_StageChallengeDayInfo{.bossKill = 3});
    daily().Init();
    EXPECT_EQ(Used(1), -1);
    EXPECT_FALSE(daily().dailyChallengeInfo());
}

TEST_F(NetDailyStageTest, EndsCarryTheBattleAndItsCounts)
{
    // The two requests take the stage, the time, the result and the rewards in the same order, but
    // go out as different messages.
    daily().RequestStageChallengeDayEnd(5, 90, -1, {});
    daily().RequestStageDailyEnd(11, 60, 1, {});
    const auto challenge = TakeSent<Wire::U2G_StageChallengeDayEnd>().at(0);
    EXPECT_EQ(challenge.cfgId, 5);
    EXPECT_EQ(challenge.usedTime, 90);
    EXPECT_EQ(challenge.result, -1);
    const auto stage = TakeSent<Wire::U2G_StageDailyEnd>().at(0);
    EXPECT_EQ(stage.cfgId, 11);
    EXPECT_EQ(stage.result, 1);
    // The log line is matched as it is written, spacing included, so a change to its wording must
    // be made here too.
    EXPECT_EQ(log.Take("RequestStageDailyEnd stage id:11,time:60,result :1"), 1);
}

} // namespace
