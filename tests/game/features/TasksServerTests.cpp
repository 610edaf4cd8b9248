/*
 * Drives the client's task and achievement managers against the development server and checks what
 * they hold after its answers. A test sends requests through a manager, calls Exchange() to have
 * them answered, then reads progress, points, claimed boxes and the bag, while goals can be
 * counted straight on the server through OnServer. The managers are shared instances, so a fixture
 * creates them before its login and destroys them at its end. Days and weeks pass by advancing the
 * driven clock and logging in again. Later fixtures change or add table rows for cases the sample
 * lacks.
 */
#include "devserver/game/features/Tasks.h"
#include "engine/core/Clock.h"
#include "game/features/LobbyServerTest.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/tasks/NetAchievement.h"
#include "game/features/tasks/NetTask.h"
#include "game/messages/AchievementMessages.h"
#include "game/messages/TaskMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/net/messages/ClaimedProgress.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kGold = 201;
constexpr int32_t kDiamonds = 202;
constexpr int32_t kDay = 24 * 3600;

/// The tasks and achievements against the development server, on the sample's tables: daily task 1001 is the login,
/// 1002 a campaign battle; the first daily box asks for 20 points and holds 200 gold; achievement 1 is a day logged
/// in, for 10 diamonds, and 2 three days, for 20.
class TasksServerTest : public ManagerTest {
protected:
    explicit TasksServerTest(const InlineTables& tables = {})
    {
        // The order matters: the tables come first, then the managers, and the login last, so that
        // the managers exist when its answers arrive. That login already counts for the day, which
        // is why a test finds task 1001 at 1 before it asks for anything.
        LoadSampleTables(tables);
        NetPlayer::Create();
        NetItem::Create();
        NetTask::Create();
        NetAchievement::Create();
        LogIn();
    }
    ~TasksServerTest() override
    {
        // The managers go in the reverse order of their creation.
        NetAchievement::Destroy();
        NetTask::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetTask& tasks() { return NetTask::sharedInstance(); }
    static NetAchievement& achievements() { return NetAchievement::sharedInstance(); }
    // Reads the client's bag, so a reward shows here once its answer has been exchanged.
    static int32_t Held(int32_t id) { return NetItem::sharedInstance().GetItemNumByID(id); }
};

TEST_F(TasksServerTest, ClaimsRefuseWhatIsNotReachedOrClaimedAlready)
{
    EXPECT_EQ(tasks().GetTaskProgress(1001), 1) << "the login counts";
    EXPECT_EQ(tasks().GetTaskProgress(1002), 0);
    // Each answer says why it refused; an achievement's refusal says it in a tip too.
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    ShownTips tips;
    std::vector<int32_t> results;
    NetMessageReg replies;
    // The three kinds of answer go into one list, so a test sees their codes in the order they
    // came; 0 is a request granted.
    replies.Bind([&](const Msg::G2U_TaskRewardResult& reply) { results.push_back(reply.m_result); });
    replies.Bind([&](const Msg::G2U_TaskTotalRewardResult& reply) { results.push_back(reply.m_result); });
    replies.Bind([&](const Msg::G2U_AchievementRewardResult& reply) { results.push_back(reply.m_result); });
    using Refusal = Msg::TaskRefusal;
    using Achievement = Msg::AchievementRefusal;

    // `score` is the day's points after the request, and `result` the code of its answer.
    struct Case {
        std::string_view name;
        int32_t task;
        int32_t score;
        int32_t result;
    };
    // The cases share one player and build on each other: the refused 1002 leaves 0 points, 1001
    // brings 20, and neither the second claim nor the unknown id changes those 20. In another
    // order the expected scores would not hold.
    for (const Case& c : {Case{"not reached", 1002, 0, Refusal::kNotReached}, Case{"reached", 1001, 20, 0},
                          Case{"claimed already", 1001, 20, Refusal::kClaimedBefore},
                          Case{"no such task", 9999, 20, Refusal::kNoSuchRow}}) {
        tasks().RequestTaskReward(c.task);
        Exchange();
        EXPECT_EQ(tasks().dayTaskScore(), c.score) << c.name;
        // The exchange empties the list for the next case. Comparing with a list of one also shows
        // that the request was answered exactly once.
        EXPECT_EQ(std::exchange(results, {}), std::vector<int32_t>{c.result}) << c.name;
    }
    // A claimed task holds this mark in place of its count, so progress cannot be read as a plain
    // number once the reward is taken.
    EXPECT_EQ(tasks().GetTaskProgress(1001), Msg::kClaimedProgress);

    // Boxes give their drop once, and only from their points on.
    tasks().RequestTaskTotalReward(102);
    // Four requests go out before one exchange and are answered in turn. With 20 points, box 102,
    // which asks for 40, is refused; 101 opens on its 20; the second 101 is claimed already; 199
    // has no row.
    tasks().RequestTaskTotalReward(101);
    tasks().RequestTaskTotalReward(101);
    tasks().RequestTaskTotalReward(199);
    Exchange();
    EXPECT_FALSE(tasks().IsGotDayReward(102));
    EXPECT_TRUE(tasks().IsGotDayReward(101));
    // The box was asked for twice, and 200 is its drop paid once; a second payment would make it
    // 400.
    EXPECT_EQ(Held(kGold), 200);
    EXPECT_EQ(std::exchange(results, {}),
              (std::vector<int32_t>{Refusal::kNotReached, 0, Refusal::kClaimedBefore, Refusal::kNoSuchRow}));
    EXPECT_EQ(tips.Take(), std::vector<std::string>{}) << "the tasks' refusals are only logged";

    // One day has been logged in, so achievement 2, which asks for three, is refused while
    // achievement 1 pays its 10 diamonds.
    achievements().RequestAchieveReward(2);
    achievements().RequestAchieveReward(1);
    achievements().RequestAchieveReward(1);
    achievements().RequestAchieveReward(99);
    Exchange();
    EXPECT_FALSE(achievements().IsReceived(2));
    EXPECT_TRUE(achievements().IsReceived(1));
    EXPECT_EQ(Held(kDiamonds), 10);
    EXPECT_EQ(std::exchange(results, {}), (std::vector<int32_t>{Achievement::kNotReached, 0,
                                                                Achievement::kClaimedBefore, Achievement::kNoSuchRow}));
    // Three tips for four requests: the one granted, second in the list of results, shows none.
    EXPECT_EQ(tips.Take(), (std::vector<std::string>{"This goal has not been reached yet.", "Claimed already.",
                                                     "There is no such achievement."}));
    log.Clear();
    replies.Dispose();

    // A second login keeps all of it.
    LogIn();
    // The login has the server tell its state again, so these checks cover what the server kept of
    // the claims.
    EXPECT_EQ(tasks().dayTaskScore(), 20);
    EXPECT_TRUE(tasks().IsGotDayReward(101));
    EXPECT_TRUE(achievements().IsReceived(1));
}

TEST_F(TasksServerTest, BattlesAdvanceTheDaysTasksAndTheAchievementsAndANewDayStartsTheTasksAgain)
{
    // Counts three campaign battles on the server's player without fighting them. The one call
    // feeds the daily task 1003 and achievement 7 alike.
    OnServer([](DevServer::Player& player) { DevServer::CountGoal(player, DevServer::Goal::CampaignBattles, 3); });
    EXPECT_EQ(tasks().GetTaskProgress(1003), 3);
    EXPECT_EQ(achievements().GetAchieveProgress(7), 3);
    tasks().RequestTaskReward(1003);
    tasks().RequestTaskTotalReward(101);
    Exchange();
    // The login task is left unclaimed, so the 30 points are those of task 1003 alone, and they
    // pass the 20 that box 101 asks for.
    EXPECT_EQ(tasks().dayTaskScore(), 30);
    EXPECT_TRUE(tasks().IsGotDayReward(101));

    // From noon to the next noon crosses one midnight, which is what ends the day's tasks, points
    // and boxes.
    Engine::Clock::Advance(24 * 3600);
    LogIn();
    EXPECT_EQ(tasks().dayTaskScore(), 0);
    EXPECT_EQ(tasks().GetTaskProgress(1003), 0);
    // Already 1 on the new day, because the login just made is that day's login.
    EXPECT_EQ(tasks().GetTaskProgress(1001), 1);
    EXPECT_FALSE(tasks().IsGotDayReward(101));
    EXPECT_EQ(achievements().GetAchieveProgress(7), 3) << "an achievement counts for ever";
    EXPECT_EQ(achievements().GetAchieveProgress(2), 2) << "two days logged in";

    // The day's login is claimed again, and its points open the first box again.
    const int32_t gold = Held(kGold);
    tasks().RequestTaskReward(1001);
    tasks().RequestTaskTotalReward(101);
    Exchange();
    EXPECT_EQ(tasks().dayTaskScore(), 20);
    EXPECT_TRUE(tasks().IsGotDayReward(101));
    EXPECT_EQ(Held(kGold) - gold, 200);
}

TEST_F(TasksServerTest, ABoxOpensOnThePointsOfEveryTaskClaimedThatDay)
{
    OnServer([](DevServer::Player& player) { DevServer::CountGoal(player, DevServer::Goal::CampaignBattles, 3); });
    // The login's 20 points and the battles' 30 pass box 102's 40, which neither reaches alone.
    tasks().RequestTaskReward(1001);
    tasks().RequestTaskReward(1003);
    // Sent in the same exchange as the two claims, after them: the box opens only if both were
    // counted by the time it is reached, 20 + 30 = 50 against 40.
    tasks().RequestTaskTotalReward(102);
    Exchange();
    EXPECT_EQ(tasks().dayTaskScore(), 50);
    EXPECT_TRUE(tasks().IsGotDayReward(102));
}

TEST_F(TasksServerTest, AWeeksTaskCountsTheBattlesOfEveryDayOfItsWeekAndADaysTaskItsDaysAlone)
{
    OnServer([](DevServer::Player& player) { DevServer::CountGoal(player, DevServer::Goal::CampaignBattles, 6); });
    Engine::Clock::Advance(24 * 3600); // Thursday
    LogIn();
    OnServer([](DevServer::Player& player) { DevServer::CountGoal(player, DevServer::Goal::CampaignBattles, 3); });
    // 6 battles on Wednesday and 3 on Thursday make 9, still under the ten that the task asks for,
    // so the sum is seen as counted. The daily task keeps Thursday's 3.
    EXPECT_EQ(tasks().GetTaskProgress(2002), 9);
    EXPECT_EQ(tasks().GetTaskProgress(1003), 3);
}

TEST_F(TasksServerTest, TheWeeksTasksPointsAndBoxesLastUntilMondaysMidnight)
{
    // Weekly task 2002 is ten campaign battles, for 50 points; the week's first box asks for 40.
    OnServer([](DevServer::Player& player) { DevServer::CountGoal(player, DevServer::Goal::CampaignBattles, 10); });
    tasks().RequestTaskReward(2002);
    tasks().RequestTaskTotalReward(201);
    Exchange();
    // `wait` is the seconds since the case before, not since the start. A progress of -1 is the
    // mark of a claimed task.
    struct Case {
        double wait;
        int32_t score, progress;
        bool boxClaimed;
        std::string_view when;
    };
    // The driven clock starts on Wednesday 10 June 2026 at noon.
    const Case cases[] = {
        {4 * 24 * 3600 + 12 * 3600 - 1, 50, -1, true, "a second to Monday"},
        {1, 0, 0, false, "Monday"},
    };
    // Wednesday noon to Monday's midnight is 12 hours and four whole days, 388,800 seconds. The
    // first case stops one second short of it, with all of the week kept, and the second adds that
    // second and finds it gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Engine::Clock::Advance(c.wait);
        LogIn();
        EXPECT_EQ(tasks().weekTaskScore(), c.score);
        EXPECT_EQ(tasks().GetTaskProgress(2002), c.progress);
        EXPECT_EQ(tasks().IsGotWeekReward(201), c.boxClaimed);
    }
    // Asked again in the new week, neither may be granted: the task stands at 0 battles and the
    // box at 0 points. The login after them reads the state back from the server.
    tasks().RequestTaskReward(2002);
    tasks().RequestTaskTotalReward(201);
    Exchange();
    LogIn();
    EXPECT_EQ(tasks().weekTaskScore(), 0) << "the new week's battles are yet to be fought";
    EXPECT_FALSE(tasks().IsGotWeekReward(201));
}

TEST_F(TasksServerTest, TheWeeksLoginTaskCountsTheDaysLoggedInSinceMonday)
{
    // Weekly task 2001 is three days logged in. The driven clock starts on Wednesday 10 June 2026 at noon.
    struct Case {
        double wait;
        int32_t days;
        std::string_view when;
    };
    const Case cases[] = {
        {0, 1, "Wednesday"}, {3600, 1, "Wednesday again"}, {kDay, 2, "Thursday"},
        {kDay, 3, "Friday"}, {3 * kDay, 1, "Monday"},
    };
    // The fixture has logged in on Wednesday already, so the first case is a second login of that
    // day and the next a third, both still at 1. Thursday and Friday bring 2 and 3; on Monday the
    // count starts again with that day's own login.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Engine::Clock::Advance(c.wait);
        LogIn();
        EXPECT_EQ(tasks().GetTaskProgress(2001), c.days);
    }
}

/// The lobby with goals beside the sample's: daily task 1901 asks for stage 1001 finished, and achievements 901 and
/// 902 for two campaign battles each, of goals that share their type and first parameter and differ in their second.
class GoalsServerTest : public LobbyServerTest {
protected:
    // The `cond_id` column ties the rows together: task 1901 to goal 9001, achievement 901 to 9002
    // and 902 to 9003. Goals 9002 and 9003 are both type 90 with a first value of 5, and differ
    // only in the second, 0 against 7.
    GoalsServerTest()
        : LobbyServerTest({{"Cond/goals", "id,type,value_1,value_2,count,des\n9001,30,1001,0,1,3700102\n"
                                          "9002,90,5,0,2,3700102\n9003,90,5,7,2,3700102\n"},
                           {"Task/goals", "id,cond_id,menu_id,total,type\n1901,9001,0,10,0\n"},
                           {"Achievement/goals", "id,cond_id,group_id,index,item,item_num,menu_id\n"
                                                 "901,9002,4,10,202,1,0\n902,9003,5,11,202,1,0\n"}})
    {}

    static NetTask& tasks() { return NetTask::sharedInstance(); }
    static NetAchievement& achievements() { return NetAchievement::sharedInstance(); }
};

TEST_F(GoalsServerTest, AStagesGoalIsReachedWithThatStageAndGoalsOfTwoParametersAreCountedApart)
{
    EXPECT_EQ(tasks().GetTaskProgress(1901), 0);
    Play(1001, 1);
    EXPECT_EQ(tasks().GetTaskProgress(1901), 1) << "the stage itself finished";
    // The same stage again brings both achievements to the two battles they ask for. Each must
    // read 2; battles counted under the type and first value together for both goals would not
    // keep them apart.
    Play(1001, 1);
    EXPECT_EQ(achievements().GetAchieveProgress(901), 2) << "as the battles are fought";
    EXPECT_EQ(achievements().GetAchieveProgress(902), 2);
    LogIn();
    EXPECT_EQ(achievements().GetAchieveProgress(901), 2) << "as the login tells them";
    EXPECT_EQ(achievements().GetAchieveProgress(902), 2);
}

/// The first daily box's row with an index of 0, which names no box of the day's five.
class TaskBoxOfIndexZero : public TasksServerTest {
protected:
    // Swaps the text of one row of the sample's table, changing its third column from 1 to 0. The
    // first string has to match the sample's row as it is written there.
    TaskBoxOfIndexZero() : TasksServerTest(SampleTableWith("TaskTotal", "101,0,1,20,3101", "101,0,0,20,3101")) {}
};

TEST_F(TaskBoxOfIndexZero, ABoxOfNoIndexIsNoSuchBoxAndPaysNothingWhileTheNextBoxStillOpens)
{
    std::vector<int32_t> results;
    NetMessageReg replies;
    // Only the boxes' answers are listened to, so the two task claims below leave nothing in
    // `results`.
    replies.Bind([&](const Msg::G2U_TaskTotalRewardResult& reply) { results.push_back(reply.m_result); });
    OnServer([](DevServer::Player& player) { DevServer::CountGoal(player, DevServer::Goal::CampaignBattles, 3); });
    tasks().RequestTaskReward(1001);
    tasks().RequestTaskReward(1003);
    Exchange();
    // 50 points pass both the 20 of box 101 and the 40 of box 102, so a refusal of 101 below can
    // only come from its index. The assertion stops the test if that ground is missing.
    ASSERT_EQ(tasks().dayTaskScore(), 50);
    // Gained does the exchange itself and gives the change of each item, so an empty map means
    // that nothing was paid or taken.
    EXPECT_EQ(Gained([] { tasks().RequestTaskTotalReward(101); }), (std::map<int32_t, int32_t>{}));
    EXPECT_EQ(std::exchange(results, {}), std::vector<int32_t>{Msg::TaskRefusal::kNoSuchRow});
    EXPECT_FALSE(tasks().IsGotDayReward(101));
    EXPECT_EQ(Gained([] { tasks().RequestTaskTotalReward(102); }),
              (std::map<int32_t, int32_t>{{kGold, 300}, {kDiamonds, 10}}))
        << "box 102's drop";
    EXPECT_EQ(std::exchange(results, {}), std::vector<int32_t>{0});
}

} // namespace
