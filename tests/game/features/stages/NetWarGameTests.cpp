/*
 * Drives NetWarGame with server messages handed to Receive, then checks the state it holds, the
 * signals it raises and the messages it sends back. The fixture loads a small set of tables and
 * creates the manager; a test then assigns a stage or sends a record and goes on from there. The
 * order of messages matters: the stage decides which group the wave ids come from, the record sets
 * the wave reached, and a begin message starts a fresh tally of rewards. The fixture's signal
 * handlers note the ends, the rewards listed and the wave recorded at each success.
 */
#include "devserver/wire/WarGameWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/stages/NetWarGame.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/WarGameMessages.h"
#include "game/net/WindowNames.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/Sig.h"
#include "game/signals/WarGameSignals.h"
#include "support/engine/LogLines.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

/// Stage 1001 has the waves of rank group 5: 5001 to 5004, of which 5002 gives rewards.
class NetWarGameTest : public ManagerTest {
protected:
    NetWarGameTest()
    {
        // A wave's row id is the stage's rank_group times 1000 plus the wave number, so group 5
        // and wave 2 give 5002. Rows filled with zeros pay nothing.
        LoadTables({{"MainMaps", "id,rank_group\n1001,5\n"},
                    {"WarGame", "id,item_1,item_1_num,item_2,item_2_num,item_3,item_3_num\n5001,0,0,0,0,0,0\n"
                                "5002,101,5,0,3,202,1\n5003,0,0,0,0,0,0\n5004,0,0,0,0,0,0\n"}});
        NetWarGame::Create();
        Sig().MainStage.StageMainEnd.Add(
            this, [this](int32_t result, const OrvenKit::List<Engine::Shared<Msg::Item>>& rewards) {
                ends.push_back(result);
                // Emptied at each end, so a test sees what the latest end listed and not a sum
                // over several; an end without rewards leaves it empty.
                listed.clear();
                for (const auto& item : rewards) {
                    listed.emplace_back(item->m_cfgId, item->m_num);
                }
            });
        // Reads the record from inside the handler, which shows whether a success is announced
        // before or after the new wave is written.
        Sig().WarGame.WarWaveSuccess.Add(this, [this] { wavesBefore.push_back(war().GetWarInfo().m_nowWave); });
    }
    ~NetWarGameTest() override { NetWarGame::Destroy(); }

    static NetWarGame& war() { return NetWarGame::sharedInstance(); }

    // Stage and effect arrive in one message, yet they part at Init: the effect goes back to 0 and
    // the stage stays.
    void Assign(int32_t stage) { Receive(Wire::G2U_WarMainUi{.mainStageId = stage, .qucikEffectId = 8}); }

    std::vector<int32_t> ends;
    /// The rewards that the last end listed.
    std::vector<std::pair<int32_t, int32_t>> listed;
    /// The record's wave when each success was announced.
    std::vector<int32_t> wavesBefore;
};

TEST_F(NetWarGameTest, WaveIdsFollowTheAssignedStagesGroup)
{
    EXPECT_EQ(war().GetWarGameId(), 0) << "no stage assigned";
    EXPECT_EQ(war().GetNextWave(), 0);
    Assign(1001);
    EXPECT_EQ(war().GetWarGameEffectId(), 8);
    struct Case {
        uint16_t cleared;
        int32_t id, next, finished;
        bool allWon;
    };
    // The id to play is 5000 plus the cleared waves plus one, held at the group's last row. With 3
    // cleared it is 5004; with 4 cleared there is no 5005, so it stays 5004 and AllWavesWon tells
    // the two apart. The finished id is 5000 plus the cleared waves, which for none cleared is
    // 5000, an id without a row.
    for (const Case c :
         {Case{0, 5001, 5001, 5000, false}, Case{3, 5004, 5004, 5003, false}, Case{4, 5004, 5004, 5004, true}}) {
        SCOPED_TRACE(c.cleared);
        Receive(Wire::G2U_WarInfo{.nowWave = c.cleared});
        EXPECT_EQ(war().GetWarGameId(), c.id);
        EXPECT_EQ(war().GetNextWave(), c.next);
        EXPECT_EQ(war().GetWarGameFinishId(), c.finished);
        EXPECT_EQ(war().AllWavesWon(), c.allWon);
    }
    const auto rewards = NetWarGame::GetWarGameWaveReward(5002);
    ASSERT_EQ(rewards.Count(), 2) << "a pair without a count is left out";
    EXPECT_EQ(rewards[0]->m_cfgId, 101);
    EXPECT_EQ(rewards[1]->m_num, 1);
    // An id without a row gives an empty list.
    EXPECT_EQ(NetWarGame::GetWarGameWaveReward(9999).Count(), 0);
}

TEST_F(NetWarGameTest, ASecondRecordReplacesThePickCountsInsteadOfDoublingThem)
{
    // 0 is no pick; 1 is the least that is one.
    Receive(Wire::G2U_WarInfo{.effectId = {7, 0, 7, 3, 1}});
    EXPECT_EQ(war().GetEffectCount(7), 2);
    EXPECT_EQ(war().GetEffectCount(3), 1);
    EXPECT_EQ(war().GetEffectCount(1), 1);
    EXPECT_EQ(war().GetEffectCount(0), 0);
    // The same record again: if its picks were added to the old counts, 7 would now stand at 4.
    Receive(Wire::G2U_WarInfo{.effectId = {7, 0, 7, 3, 1}});
    EXPECT_EQ(war().GetEffectCount(7), 2);
    // The record has five entries, but this holds one for each distinct pick: 7, 3 and 1.
    EXPECT_EQ(war().GetEffects().Count(), 3);
    war().Init();
    EXPECT_EQ(war().GetEffectCount(7), 0);
}

TEST_F(NetWarGameTest, ALoginsInitForgetsTheLastAccountsRecordButKeepsTheAssignedStage)
{
    // Fills each kind of state that Init has to drop: the effect, the record with its pick, the
    // rankings, and a begun run that has won the rewards of wave 2. Without that last step the
    // empty list at the end would prove nothing.
    Assign(1001);
    Receive(Wire::G2U_WarInfo{.nowWave = 1, .effectId = {7}, .dayChallengeCount = 2});
    Receive(Wire::G2U_WarRank{{{.wave = 10, .time = 300}}});
    Receive(Wire::G2U_WarChallengeBeginResult{7, 0});
    Receive(Wire::G2U_WarWaveSuccessResult{2, 0, 0});
    war().Init();

    EXPECT_EQ(war().GetWarInfo().m_nowWave, 0);
    EXPECT_EQ(war().GetWarInfo().m_dayChallengeCount, 0);
    EXPECT_EQ(war().GetWarGameId(), 5001) << "the first wave of the stage kept";
    EXPECT_FALSE(war().GetWarRankData());
    EXPECT_EQ(war().GetEffectCount(7), 0);
    EXPECT_EQ(war().GetWarGameEffectId(), 0);
    EXPECT_EQ(war().mainStageId(), 1001);
    // A battle of the account before that ends now lists nothing of its waves.
    Receive(Wire::G2U_WarChallengeEndResult{1});
    EXPECT_EQ(listed, (std::vector<std::pair<int32_t, int32_t>>{}));
}

TEST_F(NetWarGameTest, ClearedWavesRecordTheWaveAndThePickedEffect)
{
    Assign(1001);
    Receive(Wire::G2U_WarInfo{.nowWave = 1, .effectId = {3}});
    struct Case {
        uint16_t wave;
        int32_t effect;
        int8_t result;
        int32_t recordedWave, countOf4, picks, endsSent;
    };
    // Starts from wave 1 with one pick. The first row records wave 2 and adds a 4, which makes two
    // picks; effect 0 in the second moves the wave alone. The refused third leaves wave 3 and both
    // picks as they were and sends a U2G_WarChallengeEnd. The same wave, accepted in the fourth,
    // records 4 and a second pick of 4.
    const Case cases[] = {
        {2, 4, 0, 2, 1, 2, 0},
        {3, 0, 0, 3, 1, 2, 0},
        {4, 4, -1, 3, 1, 2, 1},
        {4, 4, 0, 4, 2, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave);
        Receive(Wire::G2U_WarWaveSuccessResult{c.wave, c.effect, c.result});
        EXPECT_EQ(war().GetWarInfo().m_nowWave, c.recordedWave);
        EXPECT_EQ(war().GetEffectCount(4), c.countOf4);
        EXPECT_EQ(war().GetWarInfo().m_effectId.Count(), c.picks);
        const auto sent = TakeSent<Wire::U2G_WarChallengeEnd>();
        ASSERT_EQ(static_cast<int32_t>(sent.size()), c.endsSent);
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].result, 1);
        }
    }
    // Three entries for four results, as the refused one is not announced.
    EXPECT_EQ(wavesBefore, (std::vector<int32_t>{1, 2, 3})) << "announced before it is recorded";
    EXPECT_EQ(log.Take("G2U_WarWaveSuccessResult:"), 3);

    // The caller gives the effect alone. The wave reported is the recorded one plus one, 4 + 1 =
    // 5, although the group ends at 4.
    war().RequestWarWaveSuccess(6);
    const auto report = TakeSent<Wire::U2G_WarWaveSuccess>().at(0);
    EXPECT_EQ(report.nowWave, 5);
    EXPECT_EQ(report.effectId, 6);
}

TEST_F(NetWarGameTest, AClearedWaveBeginsTheNextUntilTheGroupHasNoneLeft)
{
    std::vector<int32_t> begun;
    const Engine::Subscription wave = Sig().Battle.WarTimeLineBegin.Subscribe([&](int32_t id) { begun.push_back(id); });
    Assign(1001);
    Receive(Wire::G2U_WarInfo{});
    for (const uint16_t cleared : {1, 2, 3, 4}) {
        Receive(Wire::G2U_WarWaveSuccessResult{cleared, 0, 0});
    }
    // Clearing wave 1 opens the reward window for 5002 and begins nothing itself, so the list
    // starts with 5003, begun when wave 2 is cleared.
    EXPECT_EQ(begun, (std::vector<int32_t>{5003, 5004, 0})) << "0 ends the battle after the last wave";
    // Wave 2 pays: its rewards are shown before it, and their window begins it as it closes.
    EXPECT_THAT(windows().opened, testing::ElementsAre(WindowNames::WarGameWaveRewardWindow));
}

TEST_F(NetWarGameTest, RankingsGoByWaveThenByTime)
{
    // Sent out of order and with a tie on wave 10, so the time has to decide: 200 goes before 300.
    Receive(Wire::G2U_WarRank{{{.wave = 10, .time = 300}, {.wave = 12, .time = 500}, {.wave = 10, .time = 200}}});
    std::vector<std::pair<int32_t, int32_t>> order;
    for (const auto& entry : *war().GetWarRankData()) {
        order.emplace_back(entry->m_wave, entry->m_time);
    }
    EXPECT_EQ(order, (std::vector<std::pair<int32_t, int32_t>>{{12, 500}, {10, 200}, {10, 300}}));
}

TEST_F(NetWarGameTest, EndsCountTheDaysBattlesAndRewardsOnlySuccess)
{
    // A battle counts towards the day with either result, and both results reach StageMainEnd.
    for (const int8_t result : {int8_t{1}, int8_t{-1}}) {
        Receive(Wire::G2U_WarChallengeEndResult{result});
    }
    EXPECT_EQ(war().GetWarInfo().m_dayChallengeCount, 2);
    EXPECT_EQ(ends, (std::vector<int32_t>{1, -1}));

    int32_t rewards = 0;
    Sig().WarGame.GetWarDayReward.Add(this, [&] { ++rewards; });
    // A refusal neither raises the count nor sends the signal, so after -2 and 0 both stand at 1.
    Receive(Wire::G2U_WarDayRewardResult{-2});
    Receive(Wire::G2U_WarDayRewardResult{0});
    EXPECT_EQ(war().GetWarInfo().m_dayRewardCount, 1);
    EXPECT_EQ(rewards, 1);

    // The message that shows the rank reward also clears its id in the record. The id is set to 4
    // first, so the 0 below has to come from that clearing.
    Receive(Wire::G2U_WarInfo{.rankRewardId = 4});
    Receive(Wire::G2U_WarRankRewardShow{4, {}});
    EXPECT_EQ(war().GetWarInfo().m_rankRewardId, 0);
}

TEST_F(NetWarGameTest, TheEndListsWhatTheRunsWavesPaidOnce)
{
    Assign(1001);
    // With wave 1 recorded, the first success of wave 2 is new, while the second finds wave 2
    // already recorded and must add nothing.
    Receive(Wire::G2U_WarInfo{.nowWave = 1});
    Receive(Wire::G2U_WarChallengeBeginResult{7, 0});
    for (const uint16_t wave : {2, 2, 3}) {
        Receive(Wire::G2U_WarWaveSuccessResult{wave, 0, 0});
    }
    Receive(Wire::G2U_WarChallengeEndResult{1});
    using Listed = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(listed, (Listed{{101, 5}, {202, 1}})) << "wave 2 told again after a reconnect is paid once";

    // Waves won before this run began are not its own.
    Receive(Wire::G2U_WarChallengeBeginResult{7, 0});
    // Wave 4 pays nothing in the tables, so an item listed here would be left over from the first
    // run.
    Receive(Wire::G2U_WarWaveSuccessResult{4, 0, 0});
    Receive(Wire::G2U_WarChallengeEndResult{1});
    EXPECT_EQ(listed, Listed{});

    // Nor are those of a run left without its end.
    Receive(Wire::G2U_WarInfo{.nowWave = 1});
    Receive(Wire::G2U_WarChallengeBeginResult{7, 0});
    Receive(Wire::G2U_WarWaveSuccessResult{2, 0, 0});
    // A second begin with no end between them drops what wave 2 had added.
    Receive(Wire::G2U_WarChallengeBeginResult{7, 0});
    Receive(Wire::G2U_WarChallengeEndResult{1});
    EXPECT_EQ(listed, Listed{});
}

TEST_F(NetWarGameTest, TheEndListsEachItemOfTheRunsWavesInItsOwnCountAddedUp)
{
    // Wave 5002 pays four items in counts of their own, and 5003 more of the first.
    LoadTables({{"MainMaps", "id,rank_group\n1001,5\n"},
                {"WarGame", "id,item_1,item_1_num,item_2,item_2_num,item_3,item_3_num,item_4,item_4_num\n"
                            "5001,0,0,0,0,0,0,0,0\n5002,101,5,201,30,202,1,205001,7\n5003,101,2,0,0,0,0,0,0\n"
                            "5004,0,0,0,0,0,0,0,0\n"}});
    Assign(1001);
    Receive(Wire::G2U_WarInfo{.nowWave = 1});
    Receive(Wire::G2U_WarChallengeBeginResult{7, 0});
    for (const uint16_t wave : {2, 3}) {
        Receive(Wire::G2U_WarWaveSuccessResult{wave, 0, 0});
    }
    Receive(Wire::G2U_WarChallengeEndResult{1});
    // Item 101 comes from both waves and is listed once, at the place where it first came up. The
    // comparison covers the order as well as the counts.
    EXPECT_EQ(listed, (std::vector<std::pair<int32_t, int32_t>>{{101, 5 + 2}, {201, 30}, {202, 1}, {205001, 7}}));
}

TEST_F(NetWarGameTest, BeginRefusalsAreToldOrLogged)
{
    // Result 0 accepts the battle and the negative ones refuse it. Two of the reasons are looked
    // up in the log, and each must be there exactly once after all five results.
    for (const int8_t result : {int8_t{0}, int8_t{-1}, int8_t{-2}, int8_t{-3}, int8_t{-4}}) {
        Receive(Wire::G2U_WarChallengeBeginResult{7, result});
    }
    using Refusal = Msg::WarBeginRefusal;
    EXPECT_EQ(log.Take(LoggedWords<Refusal>(Refusal::kNoSuchMap)), 1);
    EXPECT_EQ(log.Take(LoggedWords<Refusal>(Refusal::kOutOfTime)), 1);
}

} // namespace
