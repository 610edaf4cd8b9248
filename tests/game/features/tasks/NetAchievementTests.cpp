/*
 * Feeds NetAchievement the messages a server would send and reads back what it then reports: which
 * achievements are claimed, how far their conditions have come, and which signals, log texts and
 * analytics follow. A test hands a Wire message to Receive, the manager's handler stores the
 * content, and the assertions query the shared instance. Claims are held as bits in a list of
 * 64-bit words, and counts under a key joined from three numbers. The fixture loads the tables,
 * creates the manager and destroys it afterwards, so each test starts with a new one.
 */
#include "devserver/wire/AchievementWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/tasks/NetAchievement.h"
#include "game/messages/AchievementMessages.h"
#include "game/signals/Sig.h"
#include "game/signals/TaskSignals.h"
#include "support/engine/TellingServices.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

/// Achievements 1 to 4 have the indexes 1, 64, 65 and 130; 5 has none of its own. Cond 7 is (12, 3, 0), cond 8 is
/// (1, 23, 0), whose key is the same, and cond 9 is (4, 5, 6).
class NetAchievementTest : public ManagerTest {
protected:
    NetAchievementTest()
    {
        // The indexes sit at the edges of the claim words. Index i is bit (i - 1) % 64 of word (i
        // - 1) / 64, so 1 is bit 0 and 64 is bit 63 of word 0, 65 is bit 0 of word 1, and 130 is
        // bit 1 of word 2.
        LoadTables({{"Achievement", "id,cond_id,index\n1,7,1\n2,7,64\n3,8,65\n4,9,130\n"},
                    {"Cond", "id,type,value_1,value_2,count\n7,12,3,0,5\n8,1,23,0,5\n9,4,5,6,2\n"},
                    {"texts", "id,en\n1010008,Not reached\n1010011,Claimed already\n"}});
        NetAchievement::Create();
        Sig().Task.GetTaskReward.Add(this, [this] { ++rewardSignals; });
    }
    ~NetAchievementTest() override { NetAchievement::Destroy(); }

    static NetAchievement& achievements() { return NetAchievement::sharedInstance(); }

    void Claimed(int32_t cfgId, int8_t result = 0) { Receive(Wire::G2U_AchievementRewardResult{cfgId, result}); }

    // Slot id - 1 of the result is achievement id. Id 5 has no table row, so it must read as
    // unclaimed in every expectation.
    std::vector<bool> ReceivedOneToFive() const
    {
        std::vector<bool> received;
        for (int32_t id = 1; id <= 5; ++id) {
            received.push_back(achievements().IsReceived(id));
        }
        return received;
    }

    // Never reset within a test, so expected values are running totals.
    int rewardSignals = 0;
};

// An achievement whose condition the server has not counted shows what the player has now.
TEST_F(NetAchievementTest, AConditionNotCountedIsWhatThePlayerHas)
{
    // Condition type 2 is measured by the player's level. NetPlayer is created here because the
    // fixture does not create it.
    LoadTables({{"Achievement", "id,cond_id,index\n1,7,1\n"}, {"Cond", "id,type,count\n7,2,5\n"}});
    NetPlayer::Create();
    NetPlayer::sharedInstance().playerData().level = 4;
    EXPECT_EQ(achievements().GetAchieveProgress(1), 4);
    NetPlayer::Destroy();
}

TEST_F(NetAchievementTest, KeysJoinTheTripleWithoutASeparator)
{
    EXPECT_EQ(NetAchievement::ConditionKey(12, 3, 0), "1230");
    EXPECT_EQ(NetAchievement::ConditionKey(1, 23, 0), "1230");
    // The minus sign is kept and zeros are written out: -1, 0 and 10 give "-1" + "0" + "10".
    EXPECT_EQ(NetAchievement::ConditionKey(-1, 0, 10), "-1010");
}

TEST_F(NetAchievementTest, ClaimSendsTheIdAndSetsItsBitOnlyOnSuccess)
{
    // Asking sends one message and claims nothing yet: the first cases below still expect
    // achievement 3 to be unclaimed.
    achievements().RequestAchieveReward(3);
    ASSERT_EQ(TakeSent<Wire::U2G_AchievementReward>().size(), 1U);

    struct Case {
        int32_t cfgId;
        int8_t result;
        std::vector<bool> received;
        int signals;
    };
    // The cases build on each other. The four results other than 0 and the unknown id 77 change
    // neither bits nor signals; then 4, 1, 2 and 3 are accepted in turn, each adding its own bit
    // and one signal to what the earlier ones left.
    const Case cases[] = {
        {1, -1, {false, false, false, false, false}, 0}, {1, -4, {false, false, false, false, false}, 0},
        {1, -9, {false, false, false, false, false}, 0}, {1, 2, {false, false, false, false, false}, 0},
        {77, 0, {false, false, false, false, false}, 0}, {4, 0, {false, false, false, true, false}, 1},
        {1, 0, {true, false, false, true, false}, 2},    {2, 0, {true, true, false, true, false}, 3},
        {3, 0, {true, true, true, true, false}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cfgId << " " << int{c.result});
        Claimed(c.cfgId, c.result);
        EXPECT_EQ(ReceivedOneToFive(), c.received);
        EXPECT_EQ(rewardSignals, c.signals);
    }
    // Counted over the whole table, so each text comes up for just one of the refusals.
    EXPECT_EQ(log.Take("Not reached"), 1);
    EXPECT_EQ(log.Take("Claimed already"), 1);
}

TEST_F(NetAchievementTest, ClaimedWordsAreSignedAndGrowOnDemand)
{
    // Index 130 on one word: words 1 and 2 are added, and only word 2 gets the bit.
    Receive(Wire::G2U_AchievementInfo{.reweard = {int64_t{1} << 63}});
    // Bit 63 is the sign bit of the word, so a negative value must still read as index 64, which
    // is achievement 2.
    EXPECT_EQ(ReceivedOneToFive(), (std::vector<bool>{false, true, false, false, false}));
    Claimed(4);
    EXPECT_EQ(ReceivedOneToFive(), (std::vector<bool>{false, true, false, true, false}));

    // Bit 0 of word 1 and bit 1 of word 2 are indexes 65 and 130.
    Receive(Wire::G2U_AchievementInfo{.reweard = {0, 1, 2}});
    // The new list replaces the old one instead of merging with it: word 0 is now 0, so
    // achievement 2 is unclaimed again.
    EXPECT_EQ(ReceivedOneToFive(), (std::vector<bool>{false, false, true, true, false}));
}

TEST_F(NetAchievementTest, SnapshotReplacesTheConditionsAndChangesUpdateThem)
{
    EXPECT_EQ(ReceivedOneToFive(), std::vector<bool>(5, false));
    Receive(Wire::G2U_CondParamTwoInfoChange{Wire::CondParamTwoInfo{4, 5, 6, 1}});
    // GetAchievementInfo takes a condition id, while GetAchieveProgress takes an achievement id:
    // condition 9 here is the one that achievement 4 asks for below.
    ASSERT_NE(achievements().GetAchievementInfo(9), nullptr);

    Receive(Wire::G2U_AchievementInfo{.condParamList = {{12, 3, 4}}});
    EXPECT_EQ(achievements().GetAchievementInfo(9), nullptr) << "not repeated by the snapshot";
    EXPECT_EQ(achievements().GetAchieveProgress(1), 4);
    EXPECT_EQ(achievements().GetAchieveProgress(3), 4) << "(1, 23, 0) shares the key of (12, 3, 0)";

    // This change has the key "1230" too, so it overwrites the count of 4 stored for (12, 3, 0)
    // with 0.
    Receive(Wire::G2U_CondParamInfoChange{Wire::CondParamInfo{1, 23, 0}});
    EXPECT_EQ(achievements().GetAchieveProgress(1), 0) << "the server's count wins, also when lower";
    const AchievementInfo* info = achievements().GetAchievementInfo(7);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ID(), 12) << "the first record's triple stays";
    EXPECT_EQ(achievements().GetAchievementInfo(12345), nullptr);

    Receive(Wire::G2U_AchievementInfo{.condParamTwoList = {{4, 5, 6, 2}}});
    EXPECT_EQ(achievements().GetAchieveProgress(4), 2) << "the count of (4, 5, 6)";
}

TEST_F(NetAchievementTest, OnlyTheLoginDaysAreToldToTheAnalyticsAsAMilestone)
{
    LoadTables({{"DataCollect", "id,collect_type,collect_param,show_name\n1,6,3,days\n2,6,7,week\n"}});
    std::vector<std::string> told;
    Engine::Analytics::Install(std::make_unique<TellingAnalytics>(told));
    constexpr int32_t kLoginDays = 1;
    constexpr int32_t kOtherCondition = 12;
    // A count of 7 matches the second row's parameter, but the condition is not the login days, so
    // nothing is told. Of the next two counts, 3 has a row and 4 has none.
    Receive(Wire::G2U_CondInfoChange{{.type = kOtherCondition, .count = 7}});
    Receive(Wire::G2U_CondInfoChange{{.type = kLoginDays, .count = 3}});
    Receive(Wire::G2U_CondInfoChange{{.type = kLoginDays, .count = 4}});
    EXPECT_THAT(told, testing::ElementsAre("analytics QJ_6_days arg1=3"));
}

TEST_F(NetAchievementTest, InitForgetsTheLastLogin)
{
    // Word value 1 is bit 0, the claim of achievement 1; the triple (12, 3, 0) gives condition 7 a
    // record. Init must drop both.
    Receive(Wire::G2U_AchievementInfo{.condList = {{12, 1}}, .condParamList = {{12, 3, 2}}, .reweard = {1}});
    ASSERT_TRUE(achievements().IsReceived(1));
    achievements().Init();
    EXPECT_FALSE(achievements().IsReceived(1));
    EXPECT_EQ(achievements().GetAchievementInfo(7), nullptr);
}

TEST_F(NetAchievementTest, HandlersOfOneMessageRunInTheOrderOfBinding)
{
    // Bound after the manager's own handler, this one finds the claim stored already.
    std::vector<bool> seen;
    NetMessageReg later;
    later.Bind([&](const Msg::G2U_AchievementRewardResult&) { seen.push_back(achievements().IsReceived(1)); });
    Claimed(1);
    EXPECT_EQ(seen, std::vector<bool>{true});
}

} // namespace
