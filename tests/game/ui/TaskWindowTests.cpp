/*
 * Drives the task window from outside: a test feeds it server messages, opens it, taps nodes by
 * their path, and checks the drawn texts, icons and bars along with the messages sent back. A
 * claim takes two steps, a tap that sends the request and a server result that settles it, so a
 * test has to supply the result itself before a row or a box turns claimed. The score kept by the
 * shared NetTask and the total drawn by the window are separate things, and the drawn one may need
 * time to catch up. Expected numbers rest on the content's tables, and where a test loads sample
 * tables it does so before it reads the rows or opens the window.
 */
#include "devserver/wire/AchievementWire.h"
#include "devserver/wire/TaskWire.h"
#include "engine/ui/images/Image.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/tasks/NetAchievement.h"
#include "game/features/tasks/NetTask.h"
#include "game/messages/TaskMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/TaskTotal.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/IconFlyWindow.h"
#include "game/ui/tasks/TaskWindow.h"
#include "game/ui/widgets/UIColorEffect.h"
#include "support/game/Tables.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

/// The task window on the content's tables: daily tasks 1001 (log in, 20 points), 1002 (a battle, 20), 1003 (three
/// battles, 30) and 1004 (five, 30), with boxes at 20, 40, 60, 80 and 100 points.
class TaskWindows : public Testing::BattleWindowTest {
protected:
    // The base fixture is complete before this body runs and is torn down only after the
    // destructor's body, so the three shared instances live strictly inside it. They are destroyed
    // in the reverse order of their creation, and each test starts with fresh ones, so no score or
    // claim carries over.
    TaskWindows()
    {
        NetPlayer::Create();
        NetTask::Create();
        NetAchievement::Create();
    }
    ~TaskWindows() override
    {
        NetAchievement::Destroy();
        NetTask::Destroy();
        NetPlayer::Destroy();
    }

    // Builds the path of a node inside a row of the task list, with rows counted from 1: Line(2,
    // "BtnGet") gives "TaskWindow/TaskList/Content/#2/BtnGet". The number is a position, not a
    // task, so after a claim re-sorts the list the same path can name another task's row.
    static std::string Line(int32_t n, std::string_view part)
    {
        return "TaskWindow/TaskList/Content/#" + std::to_string(n) + "/" + std::string(part);
    }
};

TEST_F(TaskWindows, TheScoreBarGivesEachBoxAFifth)
{
    List<Row<DBConfig::TaskTotal>> boxes;
    for (const Row<DBConfig::TaskTotal> box : DBConfig::TaskTotal::All()) {
        // The table also holds the week's boxes, and type 0 picks out the day's. The count is
        // asserted before any fill is compared, because the expected fills hold only for five
        // boxes 20 points apart.
        if (box->Type == 0) {
            boxes.Add(box);
        }
    }
    ASSERT_EQ(boxes.Count(), 5);
    // A score fills a whole fifth for each box it has reached and a share of the next one. 10 is
    // half of the way to 20, so half of 0.2 gives 0.1; 50 has passed 20 and 40 and is halfway to
    // 60, so 0.2 + 0.2 + 0.1 gives 0.5.
    const std::pair<int32_t, float> cases[] = {{0, 0.0F}, {10, 0.1F}, {40, 0.4F}, {50, 0.5F}, {100, 1.0F}};
    for (const auto [score, fill] : cases) {
        EXPECT_FLOAT_EQ(TaskWindow::GetProgress(boxes, score), fill) << score;
    }
    EXPECT_GE(TaskWindow::GetProgress(boxes, 150), 1.0F) << "past the last box the bar is full";
    EXPECT_EQ(TaskWindow::GetProgress({}, 30), 0.0F) << "without boxes the bar is empty";

    // A box that asks for no more points than the one before it owns a fifth that is full as soon as it is reached.
    Testing::LoadSampleTables({{"TaskTotal", "id,type,index,need_total,drop\n101,0,1,20,3101\n102,0,2,20,3102\n"}});
    // Both boxes ask for 20 points, so the second step is zero points wide and cannot be filled by
    // dividing by its width. At 10 the first fifth is half full, 0.1; at 20 both fifths are full,
    // 0.4; at 30 nothing more can fill, as no third box exists. A box's share stays a fifth even
    // with only two boxes.
    const List<Row<DBConfig::TaskTotal>> twins{DBConfig::TaskTotal::Get(101), DBConfig::TaskTotal::Get(102)};
    for (const auto [score, fill] : {std::pair{10, 0.1F}, std::pair{20, 0.4F}, std::pair{30, 0.4F}}) {
        EXPECT_FLOAT_EQ(TaskWindow::GetProgress(twins, score), fill) << score;
    }
}

TEST_F(TaskWindows, ShowClaimableTasksFirstAndClaimedOnesLastWithTheirCountsCapped)
{
    // The second number of each pair is the task's progress, and -1 stands for a task already
    // claimed. The pairs cover the states a row can be in: claimed, not begun, exactly at the
    // target (3 of 3) and past it (7 of 5).
    Receive(Wire::G2U_TaskInfo{.list = {{1001, -1}, {1002, 0}, {1003, 3}, {1004, 7}}});
    Open(WindowIDsStatic::TaskWindow());
    EXPECT_EQ(TextOf("TaskWindow/Ribbon/Title"), "Daily tasks");
    EXPECT_TRUE(Exists("TaskWindow/BtnEveryday/Select"));
    EXPECT_FALSE(Exists("TaskWindow/BtnWeek/Select"));

    // Claimable 1003 and 1004 in table order, then 1002 in progress, then 1001 claimed.
    EXPECT_EQ(TextOf(Line(1, "TxtProgress")), "3/3");
    EXPECT_TRUE(Exists(Line(1, "BtnGet")));
    EXPECT_EQ(TextOf(Line(2, "TxtProgress")), "5/5") << "a count past the target shows the target";
    EXPECT_EQ(TextOf(Line(2, "TextDes")), "Fight 5 campaign battles");
    EXPECT_EQ(TextOf(Line(3, "TxtProgress")), "0/1");
    EXPECT_FALSE(Exists(Line(3, "BtnGet")));
    EXPECT_FALSE(Exists(Line(3, "BtnGo"))) << "a task that leads nowhere has no way there";
    EXPECT_EQ(TextOf(Line(4, "TxtProgress")), "1/1") << "a claimed task shows its target";
    EXPECT_TRUE(Exists(Line(4, "Got")));
    EXPECT_FALSE(Exists(Line(4, "BtnGet")));
    // A task pays points: each row shows its own over the score's icon, and no item.
    for (const auto& [line, points] :
         {std::pair{1, "30"}, std::pair{2, "30"}, std::pair{3, "20"}, std::pair{4, "20"}}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(TextOf(Line(line, "TextScore")), points);
        EXPECT_TRUE(Exists(Line(line, "ScoreIcon")));
        EXPECT_FALSE(Exists(Line(line, "Item")));
    }

    // The claimed task's 20 points reach the first box, which lights, and a fifth of the bar.
    EXPECT_EQ(TextOf("TaskWindow/TotalScore"), "20");
    // The bar and the boxes follow from the same score: 20 of 100 points is one full fifth, and a
    // box lights when its points are met exactly, not only when they are passed.
    EXPECT_FLOAT_EQ(Node("TaskWindow/ScoreBar/Track/Fill")->GetComponent<Image>()->fillAmount(), 0.2F);
    EXPECT_TRUE(Exists("TaskWindow/ScoreBoxList/#1/Light"));
    EXPECT_FALSE(Exists("TaskWindow/ScoreBoxList/#2/Light"));
    Screenshot("task_daily");

    // Taking the sent messages also removes them, so this call throws away whatever went out
    // earlier and the count checked below belongs to the tap alone.
    TakeSent<Wire::U2G_TaskReward>();
    Tap(Line(1, "BtnGet"));
    const std::vector<Wire::U2G_TaskReward> claims = TakeSent<Wire::U2G_TaskReward>();
    ASSERT_EQ(claims.size(), 1U);
    EXPECT_EQ(claims[0].cfgId, 1003);
    // A result of 0 confirms the claim. Task 1003 adds its 30 points to the 20 of task 1001, which
    // makes the 50 checked below, and the order becomes 1004, still claimable, then 1002, then the
    // two claimed tasks in rows 3 and 4.
    Receive(Wire::G2U_TaskRewardResult{.cfgId = 1003, .result = 0});
    Settle();
    EXPECT_EQ(NetTask::sharedInstance().dayTaskScore(), 50);
    EXPECT_EQ(TextOf(Line(1, "TxtProgress")), "5/5") << "the claimed task went to the end";
    EXPECT_TRUE(Exists(Line(4, "Got")));
    EXPECT_TRUE(Exists(Line(3, "Got")));

    // A box that is lit claims itself.
    TakeSent<Wire::U2G_TaskTotalReward>();
    Tap("TaskWindow/ScoreBoxList/#1/BtnItem");
    const std::vector<Wire::U2G_TaskTotalReward> boxes = TakeSent<Wire::U2G_TaskTotalReward>();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].cfgId, 101);
}

TEST_F(TaskWindows, ATaskThatLeadsSomewhereOffersTheWayThereOnlyUntilItIsReached)
{
    // A menu_id other than 0 is what gives the task its way there; with 0 the row has no BtnGo
    // even while the task is under way. The total of 20 is not the target, as the count still
    // reads "0/1".
    Testing::LoadSampleTables({{"Task", "id,cond_id,menu_id,total,type\n1002,102,100082,20,0\n"}});
    // The row's reward is greyed unless it can be claimed: before its battle is fought, and once claimed.
    struct Case {
        int32_t progress;
        bool go, claim, claimed, grey;
        std::string_view count;
        float bar;
    };
    // In each case exactly one of go, claim and claimed is true. Progress 1 meets the target and 2
    // passes it, yet both must draw the same row, with the count held at "1/1" and the bar at 1.
    // With -1 the count and bar also look complete, so only the Got mark and the grey reward tell
    // it from a claimable task.
    for (const Case& c : {Case{0, true, false, false, true, "0/1", 0}, Case{1, false, true, false, false, "1/1", 1},
                          Case{2, false, true, false, false, "1/1", 1}, Case{-1, false, false, true, true, "1/1", 1}}) {
        SCOPED_TRACE(c.progress);
        Receive(Wire::G2U_TaskInfo{.list = {{1002, c.progress}}});
        Open(WindowIDsStatic::TaskWindow());
        EXPECT_EQ(Exists(Line(1, "BtnGo")), c.go);
        EXPECT_EQ(Exists(Line(1, "BtnGet")), c.claim);
        EXPECT_EQ(Exists(Line(1, "Got")), c.claimed);
        EXPECT_EQ(Get<UIColorEffect>(Line(1, "Reward"))->colorFactor(), c.grey ? 1 : 0);
        EXPECT_EQ(TextOf(Line(1, "TxtProgress")), c.count);
        EXPECT_FLOAT_EQ(Get<Image>(Line(1, "ProgressBar"))->fillAmount(), c.bar);
        // The window is closed before the next case, so the next message arrives while it is shut
        // and the row checked is one drawn by opening, not one changed in place.
        manager->Close(WindowIDsStatic::TaskWindow());
        Settle();
    }
}

TEST_F(TaskWindows, AClaimedTaskMovesToTheRowOfATaskUnderWayAndKeepsNeitherItsWayThereNorItsClaim)
{
    // Logging in is reached; the battle, which leads to the stages, is not.
    Testing::LoadSampleTables({{"Task", "id,cond_id,menu_id,total,type\n1001,101,0,20,0\n1002,102,100082,20,0\n"}});
    Receive(Wire::G2U_TaskInfo{.list = {{1001, 1}, {1002, 0}}});
    Open(WindowIDsStatic::TaskWindow());
    ASSERT_TRUE(Exists(Line(1, "BtnGet")));
    ASSERT_TRUE(Exists(Line(2, "BtnGo")));
    TakeSent<Wire::U2G_TaskReward>();
    Tap(Line(1, "BtnGet"));
    // If the tap sent nothing, at(0) throws and the test fails here instead of reading past the
    // end of an empty vector.
    ASSERT_EQ(TakeSent<Wire::U2G_TaskReward>().at(0).cfgId, 1001);
    Receive(Wire::G2U_TaskRewardResult{.cfgId = 1001, .result = 0});
    Settle();
    // The claimed task is drawn in the last row, where the one under way stood with its way there.
    for (bool reopened : {false, true}) {
        SCOPED_TRACE(reopened);
        EXPECT_TRUE(Exists(Line(1, "BtnGo"))) << "the task under way comes first";
        EXPECT_TRUE(Exists(Line(2, "Got")));
        EXPECT_FALSE(Exists(Line(2, "BtnGo")));
        EXPECT_FALSE(Exists(Line(2, "BtnGet")));
        // The first pass checks the window that was open during the claim, where a row is drawn
        // over with another task; reopening here gives the second pass a newly opened window. Both
        // have to look the same. The flag only labels the pass.
        manager->Close(WindowIDsStatic::TaskWindow());
        Settle();
        Open(WindowIDsStatic::TaskWindow());
    }
}

TEST_F(TaskWindows, AWeeklyClaimKeepsTheWeeksTasksOnTheirTab)
{
    // The day's tasks are sent along with the week's on purpose: if the claim below redrew the
    // list without regard to the tab, 1001 and 1002 would show up among the three weekly rows.
    Receive(Wire::G2U_TaskInfo{.list = {{1001, 1}, {1002, 0}, {2001, 3}, {2002, 4}, {2003, 0}}});
    Open(WindowIDsStatic::TaskWindow());
    Tap("TaskWindow/BtnWeek");
    ASSERT_EQ(TextOf(Line(1, "TxtProgress")), "3/3");
    // The description is kept before the claim because row 1 will hold another task afterwards. It
    // is then looked for in row 3, behind 2002 at "4/10" and 2003 at no progress.
    const std::string claimedTask = TextOf(Line(1, "TextDes"));

    Tap(Line(1, "BtnGet"));
    Receive(Wire::G2U_TaskRewardResult{.cfgId = 2001, .result = 0});
    Settle();
    EXPECT_EQ(TextOf("TaskWindow/Ribbon/Title"), "Weekly tasks");
    EXPECT_EQ(TextOf(Line(1, "TxtProgress")), "4/10") << "the week's tasks still in progress come first";
    EXPECT_EQ(TextOf(Line(3, "TextDes")), claimedTask) << "the claimed weekly task went to the end";
    EXPECT_TRUE(Exists(Line(3, "Got")));
    EXPECT_FALSE(Exists(Line(4, "TxtProgress"))) << "no daily task joins the week's list";
}

TEST_F(TaskWindows, AClaimsPointsFlyFromTheClaimedLineAloneWhateverFlewBefore)
{
    Receive(Wire::G2U_TaskInfo{.list = {{1001, 1}, {1002, 1}}});
    Open(WindowIDsStatic::TaskWindow());
    // An earlier screen's reward cell, long gone from view, registered gold as flying from it.
    IconFlyDataManager::RegisterFlyIconFromItem(CommonUtils::kItemGold, Node("TaskWindow/Ribbon"));

    // No result is received between the two taps, so neither task turns claimed and the rows keep
    // their places. The first tap has to drop the stale gold entry, and the second has to replace
    // the entry left by the first; otherwise the points would fly from row 2 again, or the count
    // would exceed one.
    for (const int32_t line : {2, 1}) {
        Tap(Line(line, "BtnGet"));
        const FlyIconMap& from = IconFlyDataManager::fromItems();
        ASSERT_EQ(from.Count(), 1) << "only the task points fly, on line " << line;
        ASSERT_TRUE(from.ContainsKey(CommonUtils::kItemTaskPoints));
        // The pointers are compared, so the registered object has to be the row's own node, not
        // the button that was tapped or an equal-looking one.
        EXPECT_EQ(from[CommonUtils::kItemTaskPoints].obj.get(),
                  Node("TaskWindow/TaskList/Content/#" + std::to_string(line)).get())
            << "line " << line;
    }
    // The registry is reached through static calls and does not belong to the fixture, so the test
    // empties it itself instead of leaving nodes of this window registered.
    IconFlyDataManager::ClearFlyFromCache();
}

// A claim's points fly to the window's total; a claim that the server refuses pays nothing: no points fly, the total
// stays, and the task still offers its claim.
TEST_F(TaskWindows, AClaimsPointsFlyToTheTotalAndARefusedClaimPaysNothing)
{
    Receive(Wire::G2U_TaskInfo{.list = {{1001, 1}, {1002, 1}}});
    Open(WindowIDsStatic::TaskWindow());
    Tap(Line(2, "BtnGet"));
    // Any result other than 0 stands for a refusal here. It comes before the accepted claim so
    // that the score is still 0 and a single wrongly paid point would show, both in NetTask and in
    // the drawn total.
    Receive(Wire::G2U_TaskRewardResult{.cfgId = 1002, .result = -3});
    Settle();
    EXPECT_FALSE(manager->IsWindowOpen(WindowIDsStatic::IconFlyWindow()));
    EXPECT_EQ(NetTask::sharedInstance().dayTaskScore(), 0);
    EXPECT_EQ(TextOf("TaskWindow/TotalScore"), "0");
    EXPECT_TRUE(Exists(Line(2, "BtnGet")));
    EXPECT_FALSE(Exists(Line(2, "Got")));

    Tap(Line(1, "BtnGet"));
    Receive(Wire::G2U_TaskRewardResult{.cfgId = 1001, .result = 0});
    Settle();
    ASSERT_TRUE(manager->IsWindowOpen(WindowIDsStatic::IconFlyWindow()));
    const FlyIconMap& to = IconFlyDataManager::toItems();
    ASSERT_TRUE(to.ContainsKey(CommonUtils::kItemTaskPoints));
    EXPECT_EQ(to[CommonUtils::kItemTaskPoints].obj.get(), Node("TaskWindow/TotalScore").get());
    // The points are still in flight after Settle, as the icon window asserted above shows, so the
    // drawn total is read only once this time has passed.
    RunSeconds(1.5);
    EXPECT_EQ(TextOf("TaskWindow/TotalScore"), "20");
    IconFlyDataManager::ClearFlyFromCache();
}

TEST_F(TaskWindows, EachTabCountsDownToTheEndOfItsOwnPeriod)
{
    // The week ends as Sunday turns into Monday, on the server's clock (here UTC).
    GameTime::SetTimeZone(0);
    // The list is empty because the countdown depends on the clock alone and not on any task.
    Receive(Wire::G2U_TaskInfo{});
    Open(WindowIDsStatic::TaskWindow());
    struct Case {
        std::string_view when;
        int32_t now;
        std::string_view daily, weekly;
    };
    const Case cases[] = {
        {"Wednesday 14 January 2026, 13:19:30", 1'768'396'770, "Resets in 10h 40m", "Resets in 4d 10h"},
        {"Sunday 18 January, 23:00", 1'768'777'200, "Resets in 1h 0m", "Resets in 1h 0m"},
        {"Monday 19 January, 00:00:30", 1'768'780'830, "Resets in 23h 59m", "Resets in 6d 23h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // The clock is moved while the window stays open, and tapping a tab draws its countdown
        // anew. The week's tab goes first because the window opens on the day's and every case
        // ends there, so both taps really change the tab.
        GameTime::SetServerTime(c.now);
        Tap("TaskWindow/BtnWeek");
        EXPECT_EQ(TextOf("TaskWindow/Ribbon/Title"), "Weekly tasks");
        // Only the two largest units are shown, and the rest is cut off, not rounded. On the
        // Wednesday 10 h 40 min 30 s remain of the day, shown as "10h 40m"; the week has four more
        // whole days, shown as "4d 10h" without its minutes. On the Sunday both periods end at the
        // same midnight, so both tabs read alike.
        EXPECT_EQ(TextOf("TaskWindow/RefreshTime"), c.weekly);
        Tap("TaskWindow/BtnEveryday");
        EXPECT_EQ(TextOf("TaskWindow/Ribbon/Title"), "Daily tasks");
        EXPECT_EQ(TextOf("TaskWindow/RefreshTime"), c.daily);
    }
}

TEST_F(TaskWindows, EachScoreBoxIsDrawnAsClaimedClaimableOrNotYetAndAClaimedOneOnlyShowsItsReward)
{
    // The day's tasks 1001 to 1003 claimed (70 points) and its second box; the week's 2001 (50 points) and its first.
    Receive(
        Wire::G2U_TaskInfo{.list = {{1001, -1}, {1002, -1}, {1003, -1}, {1004, 0}, {2001, -1}, {2002, 0}, {2003, 0}},
                           .dayReward = 0b10,
                           .weekReward = 0b01});
    // In dayReward and weekReward the lowest bit belongs to the first box: 0b10 marks the day's
    // second box as claimed and leaves the first open, while 0b01 marks the week's first.
    Open(WindowIDsStatic::TaskWindow());
    // Each tab shows its own period's score, over its own boxes: 70 of the day's 20-point steps fill 0.7 of the bar,
    // 50 of the week's 40-point steps 0.25.
    struct Score {
        std::string_view tab, shown;
        float fill;
    };
    for (const Score& s : {Score{"BtnWeek", "50", 0.25F}, Score{"BtnEveryday", "70", 0.7F}}) {
        SCOPED_TRACE(s.tab);
        Tap("TaskWindow/" + std::string(s.tab));
        EXPECT_EQ(TextOf("TaskWindow/TotalScore"), s.shown);
        EXPECT_FLOAT_EQ(Node("TaskWindow/ScoreBar/Track/Fill")->GetComponent<Image>()->fillAmount(), s.fill);
    }
    // A box's state follows from the score and its claimed bit. With 70 points the day's box 3, at
    // 60, is claimable and box 4, at 80, is not; box 2, at 40, is reached but claimed, and the bit
    // wins. With 50 points the week's box 2, at 80, is out of reach.
    enum class Drawn { NotYet, Claimable, Claimed };
    struct Case {
        std::string_view tab;
        int32_t box;
        Drawn drawn;
        // The id that a tap is expected to claim, or 0 if the tap must send nothing and open the
        // preview instead.
        int32_t claims;
    };
    const Case cases[] = {
        {"BtnEveryday", 1, Drawn::Claimable, 101}, {"BtnEveryday", 2, Drawn::Claimed, 0},
        {"BtnEveryday", 3, Drawn::Claimable, 103}, {"BtnEveryday", 4, Drawn::NotYet, 0},
        {"BtnWeek", 1, Drawn::Claimed, 0},         {"BtnWeek", 2, Drawn::NotYet, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} box {}", c.tab, c.box));
        Tap("TaskWindow/" + std::string(c.tab));
        const std::string box = "TaskWindow/ScoreBoxList/#" + std::to_string(c.box);
        // Light and Lock are never shown together, and a box not yet reached has neither, so it
        // differs from a claimable one only by the missing light: both use the closed picture.
        EXPECT_EQ(Exists(box + "/Light"), c.drawn == Drawn::Claimable);
        EXPECT_EQ(Exists(box + "/Lock"), c.drawn == Drawn::Claimed);
        EXPECT_EQ(SpriteOf(box + "/BoxIcon"), c.drawn == Drawn::Claimed ? "box_open" : "box_close");
        TakeSent<Wire::U2G_TaskTotalReward>();
        Tap(box + "/BtnItem");
        const std::vector<Wire::U2G_TaskTotalReward> sent = TakeSent<Wire::U2G_TaskTotalReward>();
        if (c.claims != 0) {
            ASSERT_EQ(sent.size(), 1U);
            EXPECT_EQ(sent[0].cfgId, c.claims);
            EXPECT_FALSE(Exists("RewardPreviewWindow"));
        } else {
            EXPECT_TRUE(sent.empty()) << "only a box reached and not yet claimed claims itself";
            EXPECT_TRUE(Exists("RewardPreviewWindow")) << "any other box shows what it holds";
            // A tap in the corner, away from the preview, closes it. It has to be gone before the
            // next case, which checks for itself whether a preview appears.
            TapAt({10, 10});
            EXPECT_FALSE(Exists("RewardPreviewWindow"));
        }
    }

    // Once its claim is confirmed, the day's first box is drawn claimed and never claims itself again.
    Tap("TaskWindow/BtnEveryday");
    // The loop tapped this box and sent its claim, but no answer came, so it has stayed claimable
    // until now. The tab is switched back first because the loop's last case left the week's
    // showing.
    Receive(Wire::G2U_TaskTotalRewardResult{.cfgId = 101, .result = 0});
    Settle();
    EXPECT_TRUE(Exists("TaskWindow/ScoreBoxList/#1/Lock"));
    EXPECT_FALSE(Exists("TaskWindow/ScoreBoxList/#1/Light"));
    TakeSent<Wire::U2G_TaskTotalReward>();
    Tap("TaskWindow/ScoreBoxList/#1/BtnItem");
    EXPECT_TRUE(TakeSent<Wire::U2G_TaskTotalReward>().empty());
    Screenshot("task_boxes");
}

TEST_F(TaskWindows, TheTurnOfTheDayEmptiesTheDaysTabAndLeavesTheWeeksAlone)
{
    // The day's 1001 and 1002 claimed (40 points) with its first box, the week's 2001 (50 points) with its first.
    Receive(Wire::G2U_TaskInfo{.list = {{1001, -1}, {1002, -1}, {1003, 2}, {1004, 1}, {2001, -1}, {2002, 4}},
                               .dayReward = 0b01,
                               .weekReward = 0b01});
    Open(WindowIDsStatic::TaskWindow());
    ASSERT_EQ(TextOf("TaskWindow/TotalScore"), "40");
    // 40 points meet the second box exactly and light it, while the first is already claimed, so
    // the turn of the day has both a light and a lock to remove.
    ASSERT_TRUE(Exists("TaskWindow/ScoreBoxList/#2/Light"));

    // Raising the signal is all that happens here: no server message brings new progress and the
    // clock is not set, so the window and its data have to empty the day by themselves.
    Sig().Main.TheNextDay.Raise();
    RunSeconds(1);
    EXPECT_EQ(TextOf("TaskWindow/TotalScore"), "0") << "the day's score counts down to nothing";
    EXPECT_FLOAT_EQ(Node("TaskWindow/ScoreBar/Track/Fill")->GetComponent<Image>()->fillAmount(), 0);
    for (const int32_t box : {1, 2}) {
        SCOPED_TRACE(box);
        EXPECT_FALSE(Exists("TaskWindow/ScoreBoxList/#" + std::to_string(box) + "/Light"));
        EXPECT_FALSE(Exists("TaskWindow/ScoreBoxList/#" + std::to_string(box) + "/Lock"));
    }
    for (int32_t line = 1; line <= 4; ++line) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(Exists(Line(line, "Got"))) << "every task of the day is to be done again";
        // Only the start of the count is compared, since the targets differ from task to task (1,
        // 1, 3 and 5).
        EXPECT_THAT(TextOf(Line(line, "TxtProgress")), testing::StartsWith("0/"));
    }
    // The new day's first claim reaches the first box again, which claims itself again.
    Receive(Wire::G2U_TaskInfoChange{.list = {{1001, 1}}});
    // The result is fed in without a tap, which is enough to credit the 20 points. Leaving the tab
    // and coming back then draws it from the current score, so no time has to be run for the total
    // to count up.
    Receive(Wire::G2U_TaskRewardResult{.cfgId = 1001, .result = 0});
    Tap("TaskWindow/BtnWeek");
    Tap("TaskWindow/BtnEveryday");
    EXPECT_EQ(TextOf("TaskWindow/TotalScore"), "20");
    EXPECT_TRUE(Exists("TaskWindow/ScoreBoxList/#1/Light"));
    TakeSent<Wire::U2G_TaskTotalReward>();
    Tap("TaskWindow/ScoreBoxList/#1/BtnItem");
    EXPECT_EQ(TakeSent<Wire::U2G_TaskTotalReward>().size(), 1U);

    Tap("TaskWindow/BtnWeek");
    EXPECT_EQ(TextOf("TaskWindow/TotalScore"), "50");
    EXPECT_TRUE(Exists("TaskWindow/ScoreBoxList/#1/Lock")) << "the week's claimed box stays claimed";
    // The message named only 2001 and 2002, yet the claimed 2001 stands in row 3: task 2003 has a
    // row without any progress having been sent for it.
    EXPECT_TRUE(Exists(Line(3, "Got"))) << "the week's claimed task stays claimed, last";
    EXPECT_EQ(TextOf(Line(1, "TxtProgress")), "4/10");
}

TEST_F(TaskWindows, ShowTheFirstUnclaimedAchievementOfEachChainClaimableFirst)
{
    // Three days logged in, level 1, no battle; the first login achievement claimed.
    Receive(Wire::G2U_AchievementInfo{.condList = {{1, 3}, {2, 1}, {90, 0}}, .reweard = {1}});
    // The claimed first achievement gives up its chain's row to the next one, which three
    // logged-in days already satisfy, so it is claimable and leads the list. The three conditions
    // belong to three chains, hence three rows and no fourth.
    Open(WindowIDsStatic::TaskWindow());
    Tap("TaskWindow/BtnAchievement");
    EXPECT_EQ(TextOf("TaskWindow/Ribbon/Title"), "Achievements");
    EXPECT_FALSE(Exists("TaskWindow/ProgressReward"));
    EXPECT_FALSE(Exists("TaskWindow/TaskList"));
    EXPECT_EQ(TextOf("TaskWindow/AchievementList/Content/#1/TextDes"), "Log in on 3 days");
    EXPECT_TRUE(Exists("TaskWindow/AchievementList/Content/#1/BtnGet"));
    EXPECT_EQ(TextOf("TaskWindow/AchievementList/Content/#2/TextDes"), "Reach level 3");
    EXPECT_EQ(TextOf("TaskWindow/AchievementList/Content/#3/TextDes"), "Fight 5 campaign battles");
    EXPECT_FALSE(Exists("TaskWindow/AchievementList/Content/#4"));
    // An achievement pays an item, not points: its row shows the item where a task shows the score's icon.
    for (int32_t line = 1; line <= 3; ++line) {
        SCOPED_TRACE(line);
        const std::string row = "TaskWindow/AchievementList/Content/#" + std::to_string(line);
        EXPECT_TRUE(Exists(row + "/Item"));
        EXPECT_FALSE(Exists(row + "/ScoreIcon"));
    }

    TakeSent<Wire::U2G_AchievementReward>();
    Tap("TaskWindow/AchievementList/Content/#1/BtnGet");
    EXPECT_EQ(TakeSent<Wire::U2G_AchievementReward>().at(0).cfgId, 2);
    Receive(Wire::G2U_AchievementRewardResult{.cfgId = 2, .result = 0});
    Settle();
    // The chain's next goal is not reached, and stands with the others in table order.
    EXPECT_EQ(TextOf("TaskWindow/AchievementList/Content/#1/TextDes"), "Log in on 7 days");
    EXPECT_EQ(TextOf("TaskWindow/AchievementList/Content/#1/TxtProgress"), "3/7");
    EXPECT_EQ(TextOf("TaskWindow/AchievementList/Content/#2/TextDes"), "Reach level 3");
    Screenshot("task_achievements");
}

} // namespace
} // namespace TansyGame
