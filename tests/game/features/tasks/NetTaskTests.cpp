#include "devserver/wire/TaskWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/tasks/NetMainTask.h"
#include "game/features/tasks/NetTask.h"
#include "game/messages/TaskMessages.h"
#include "game/net/GameTime.h"
#include "game/net/messages/ClaimedProgress.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"
#include "game/signals/TaskSignals.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <string>

using namespace TansyGame;
using namespace Testing;

namespace {

/// Daily tasks 1 and 2 are worth 10 and 20, weekly task 3 is worth 50; boxes 11 to 13 are daily with the indexes 1 to
/// 3, box 18 daily with index 8, box 21 is weekly with index 1.
class NetTaskTest : public ManagerTest {
protected:
    NetTaskTest()
    {
        LoadTables({{"Task", "id,cond_id,total,type\n1,7,10,0\n2,7,20,0\n3,7,50,1\n4,0,5,0\n"},
                    {"TaskTotal", "id,index,type\n11,1,0\n12,2,0\n13,3,0\n18,8,0\n21,1,1\n"},
                    {"Cond", "id,type,count\n7,12,3\n8,2,10\n"},
                    {"Maintask", "id,cond_id\n12,7\n13,7\n14,8\n"},
                    {"texts", "id,en\n1010178,Not done yet\n"}});
        NetTask::Create();
        NetMainTask::Create();
        Sig().Task.GetTaskTotalReward.Add(this, [this] { ++boxSignals; });
    }
    ~NetTaskTest() override
    {
        NetMainTask::Destroy();
        NetTask::Destroy();
    }

    static NetTask& tasks() { return NetTask::sharedInstance(); }
    static NetMainTask& mainTask() { return NetMainTask::sharedInstance(); }

    int boxSignals = 0;
    /// What the signals of the task window have told, in order.
    std::string told;
};

TEST_F(NetTaskTest, TheSnapshotSumsTheClaimedTasksOnce)
{
    const Wire::G2U_TaskInfo snapshot{.list = {{1, -1}, {2, -1}, {3, -1}}, .dayReward = 5, .weekReward = 1};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Receive(snapshot);
        EXPECT_EQ(tasks().dayTaskScore(), 30);
        EXPECT_EQ(tasks().weekTaskScore(), 50);
    }
    EXPECT_TRUE(tasks().IsGotDayReward(11));
    EXPECT_FALSE(tasks().IsGotDayReward(12));
    EXPECT_TRUE(tasks().IsGotDayReward(13));
    EXPECT_TRUE(tasks().IsGotWeekReward(21));
    EXPECT_FALSE(tasks().IsGotDayReward(21));
    EXPECT_EQ(tasks().GetTaskProgress(1), Msg::kClaimedProgress);
    EXPECT_EQ(tasks().GetTaskProgress(4), 0) << "no Cond row";
}

// A login resets the managers before the new account's snapshot comes, and what reads the tasks meanwhile, as the
// red dots of the snapshots before it do, finds nothing of the last account's.
TEST_F(NetTaskTest, ALoginsResetForgetsTheLastAccountsTasksScoresAndBoxes)
{
    Receive(Wire::G2U_TaskInfo{.list = {{1, -1}, {2, 1}, {3, -1}}, .dayReward = 1, .weekReward = 1});
    ASSERT_EQ(tasks().dayTaskScore(), 10);
    tasks().Init();
    EXPECT_EQ(tasks().dayTaskScore(), 0);
    EXPECT_EQ(tasks().weekTaskScore(), 0);
    EXPECT_FALSE(tasks().IsGotDayReward(11));
    EXPECT_FALSE(tasks().IsGotWeekReward(21));
    const int32_t local = tasks().GetTaskProgress(2);
    EXPECT_EQ(tasks().GetTaskProgress(1), local) << "no longer claimed: both read their condition's own progress";
}

TEST_F(NetTaskTest, TheTopBitOfTheDaysMaskIsTheBoxOfTheEighthIndex)
{
    Receive(Wire::G2U_TaskInfo{.dayReward = static_cast<int8_t>(0x80)});
    EXPECT_TRUE(tasks().IsGotDayReward(18));
    EXPECT_FALSE(tasks().IsGotDayReward(11));
}

TEST_F(NetTaskTest, ClaimsCountOnlyWhenAccepted)
{
    Receive(Wire::G2U_TaskInfo{.list = {{1, 2}, {3, 4}}});
    Receive(Wire::G2U_TaskInfoChange{.list = {{1, 3}, {2, 1}}});
    EXPECT_EQ(tasks().GetTaskProgress(1), 3);
    EXPECT_EQ(tasks().GetTaskProgress(2), 1);

    struct Case {
        int32_t task;
        int8_t result;
        int32_t day, week;
    };
    for (const Case c : {Case{1, -1, 0, 0}, Case{1, 0, 10, 0}, Case{3, 0, 10, 50}, Case{2, 3, 10, 50}}) {
        Receive(Wire::G2U_TaskRewardResult{c.task, c.result});
        EXPECT_EQ(tasks().dayTaskScore(), c.day);
        EXPECT_EQ(tasks().weekTaskScore(), c.week);
    }
    EXPECT_EQ(tasks().GetTaskProgress(1), Msg::kClaimedProgress);

    Receive(Wire::G2U_TaskTotalRewardResult{12, -2});
    EXPECT_FALSE(tasks().IsGotDayReward(12));
    EXPECT_EQ(boxSignals, 0);
    Receive(Wire::G2U_TaskTotalRewardResult{12, 0});
    Receive(Wire::G2U_TaskTotalRewardResult{21, 0});
    EXPECT_TRUE(tasks().IsGotDayReward(12));
    EXPECT_TRUE(tasks().IsGotWeekReward(21));
    EXPECT_EQ(boxSignals, 2);

    // The task window redraws its score, its tasks and its boxes from what the day's turn tells, in that order; the
    // week's turn, which follows a day's, tells nothing of its own.
    Sig().Task.GetTaskScore.Add(this, [this] { told += "score "; });
    Sig().Task.GetTaskReward.Add(this, [this] { told += "tasks "; });
    Sig().Task.GetTaskTotalReward.Add(this, [this] { told += "boxes "; });
    Sig().Main.TheNextDay.Raise();
    EXPECT_EQ(told, "score tasks boxes ");
    EXPECT_EQ(tasks().GetTaskProgress(1), 0);
    EXPECT_EQ(tasks().GetTaskProgress(3), Msg::kClaimedProgress) << "weekly";
    EXPECT_EQ(tasks().dayTaskScore(), 0);
    EXPECT_EQ(tasks().weekTaskScore(), 50);
    EXPECT_FALSE(tasks().IsGotDayReward(12));
    told.clear();
    Sig().Main.TheNextWeek.Raise();
    EXPECT_EQ(told, "");
    EXPECT_EQ(tasks().GetTaskProgress(3), 0);
    EXPECT_EQ(tasks().weekTaskScore(), 0);
    EXPECT_FALSE(tasks().IsGotWeekReward(21));
}

TEST_F(NetTaskTest, TheMainTaskMovesOnOnlyWhenClaimed)
{
    EXPECT_EQ(mainTask().GetMainTaskProgress(), 0);
    Receive(Wire::G2U_MainTaskRewardResult{0});
    EXPECT_EQ(mainTask().mainTaskInfo().m_mainTaskId, 1) << "a claim before the snapshot";

    Receive(Wire::G2U_MainTaskInfo{.mainTaskId = 12, .mainTaskProcess = 2});
    EXPECT_EQ(mainTask().GetMainTaskProgress(), 2);
    Receive(Wire::G2U_MainTaskRewardResult{-1});
    EXPECT_EQ(mainTask().mainTaskInfo().m_mainTaskId, 12);
    EXPECT_EQ(log.Take("OnMainTaskRewardResult result:-1"), 1);
    Receive(Wire::G2U_MainTaskRewardResult{0});
    EXPECT_EQ(mainTask().mainTaskInfo().m_mainTaskId, 13);
    EXPECT_EQ(mainTask().mainTaskInfo().m_mainTaskProcess, 0);
    Receive(Wire::G2U_MainTaskInfoChange{1});
    EXPECT_EQ(mainTask().GetMainTaskProgress(), 1);
    Receive(Wire::G2U_MainTaskInfoChange{3});
    EXPECT_EQ(mainTask().GetMainTaskProgress(), 3) << "a change is the new count";

    // Main task 14 asks for level 10; a count of none from the server is measured from the player's own level.
    NetPlayer::Create();
    NetPlayer::sharedInstance().playerData().level = 6;
    Receive(Wire::G2U_MainTaskInfo{.mainTaskId = 14, .mainTaskProcess = 0});
    EXPECT_EQ(mainTask().GetMainTaskProgress(), 6);
    NetPlayer::Destroy();
}

// A claimed main task starts the next from now, which the next's timed reward counts from.
TEST_F(NetTaskTest, AClaimedMainTaskBeginsTheNextNow)
{
    constexpr int32_t kNow = 1'700'000'000;
    GameTime::SetServerTime(kNow);
    Receive(Wire::G2U_MainTaskInfo{.mainTaskId = 12, .mainTaskProcess = 0, .mainTaskBeginTime = kNow - 500});
    Receive(Wire::G2U_MainTaskRewardResult{0});
    EXPECT_EQ(mainTask().mainTaskInfo().m_mainTaskBeginTime, kNow);
}

} // namespace
