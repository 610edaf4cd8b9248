/*
 * Drives the first week's task window and the video reward window through a scripted server,
 * checking days, tabs, points, boxes, cool-downs and claims. ActivityWindows sets up the player,
 * the activities and the week; VideoRewards builds on it for the second window. A test sends the
 * server's record, sets the clock, opens the window and then reads nodes by path or takes the
 * messages that its taps sent. The clock is not set by Start, so the helpers that open a window
 * set it first. A window object outlives its closing, and some tests depend on the day it
 * remembers.
 */
#include "devserver/wire/ActivityWire.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/images/Image.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ItemMessages.h"
#include "game/net/GameTime.h"
#include "game/tables/MainMenu.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/activities/SevenDayActivityWindow.h"
#include "game/ui/activities/WatchTVWindow.h"
#include "game/ui/lobby/IconFlyWindow.h"
#include "game/ui/widgets/EquipItem.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

constexpr int32_t kDay = 86400;
/// A role made at a server midnight, which is when its activities begin.
constexpr int32_t kCreated = 20000 * kDay;

/// The content's first week (menu 200003, activity 1001: two tasks a day, boxes at 20, 50, 100, 150 and 200 points)
/// and video rewards (menu 200005: three a day, a minute apart).
class ActivityWindows : public Testing::BattleWindowTest {
protected:
    ActivityWindows() { Start(); }
    // Takes down the managers in the reverse of the order in which Start made them.
    ~ActivityWindows() override
    {
        NetActivityManager::Destroy();
        NetPlayer::Destroy();
    }

    // Called again after a restart with other tables, once connected. It leaves the server time
    // alone: tests set that themselves or through a helper.
    void Start()
    {
        NetPlayer::Create();
        NetActivityManager::Create();
        GameTime::SetTimeZone(0);
        NetPlayer::sharedInstance().playerData().createRoleTime = kCreated;
    }

    // The time is given in seconds from the activity's start, so the nth day is open from (n - 1)
    // * kDay + 1 on. Five seconds are the margin used below: 2 * kDay + 5 is the third day.
    void OpenWeek(int32_t secondsIn)
    {
        GameTime::SetServerTime(kCreated + secondsIn);
        Open(WindowIDsStatic::SevenDayActivityWindow(), DBConfig::MainMenu::Get(200003));
    }

    static std::string Tab(int32_t day) { return fmt::format("SevenDayActivityWindow/DayList/Day{}", day); }
};

TEST_F(ActivityWindows, TheWeeksDaysBeginAtTheActivitysStart)
{
    // Days are counted by rounding up: a full kDay is still day 1, and 2 * kDay + 5 is day 3. At
    // the start itself no day has begun, hence 0. The count does not stop at the week's end, so
    // ten days give 10, and the window has to limit it itself.
    const struct {
        int32_t secondsIn, day;
    } cases[] = {{0, 0}, {1, 1}, {kDay, 1}, {2 * kDay + 5, 3}, {10 * kDay, 10}};
    for (const auto& c : cases) {
        GameTime::SetServerTime(kCreated + c.secondsIn);
        EXPECT_EQ(SevenDayActivityWindow::CurrentDay(1001), c.day) << c.secondsIn;
    }
    // A day turns at the server's midnight in its own zone: under 8 h, sixteen hours after the start's UTC midnight.
    GameTime::SetTimeZone(8 * 3600);
    // The start is 08:00 in this zone, so the first midnight there comes 16 hours later. That
    // second still belongs to day 1 and the next one to day 2, just as in UTC.
    for (const auto [secondsIn, day] : {std::pair(16 * 3600, 1), {16 * 3600 + 1, 2}}) {
        GameTime::SetServerTime(kCreated + secondsIn);
        EXPECT_EQ(SevenDayActivityWindow::CurrentDay(1001), day) << secondsIn;
    }
    // The game's clock noticed the days and the week go by.
    log.Take(GameTime::kNextDayLine);
    log.Take(GameTime::kNextWeekLine);
}

TEST_F(ActivityWindows, OpenTheWeekOnTodayWithTheLaterDaysLockedAndTheTasksSorted)
{
    // Each entry is a task and its progress, with -1 for a task already claimed. Tasks 5 and 6
    // belong to day 3, tasks 1 to 4 to the first two days.
    Receive(Wire::G2U_ActivityTaskInfo{.type = 1, .id = 1001, .list = {{5, 3}, {6, 1}, {1, -1}, {2, -1}, {3, -1}}});
    OpenWeek(2 * kDay + 5);
    const auto window = WindowIDsStatic::SevenDayActivityWindow()->windowInstance().As<SevenDayActivityWindow>();
    EXPECT_EQ(window->curDay(), 3);
    // Days up to today can be chosen and have no lock; from day 4 on it is the other way round.
    for (int32_t day = 1; day <= 7; ++day) {
        EXPECT_EQ(Exists(Tab(day) + "/Lock"), day > 3) << day;
        EXPECT_EQ(Node(Tab(day))->GetComponent<Toggle>()->interactable(), day <= 3) << day;
    }
    EXPECT_EQ(TextOf(Tab(2) + "/LabelOff"), "Day 2");
    // Day 3: three days logged in, claimable; one battle of five.
    EXPECT_EQ(TextOf("SevenDayActivityWindow/TaskList/Content/#1/TextDes"), "Log in on 3 days");
    EXPECT_TRUE(Exists("SevenDayActivityWindow/TaskList/Content/#1/BtnGet"));
    EXPECT_EQ(TextOf("SevenDayActivityWindow/TaskList/Content/#2/TxtProgress"), "1/5");
    // Each row's reward is its task's own item and count, beside its points.
    const auto reward = [](int32_t row) {
        // The item is read from the widget itself, so both its id and its count are compared and
        // not merely a picture or a text.
        const Shared<Msg::Item>& item =
            Get<EquipItem>(fmt::format("SevenDayActivityWindow/TaskList/Content/#{}/Reward/Item", row))->item();
        return std::pair{item->m_cfgId, item->m_num};
    };
    EXPECT_EQ(reward(1), (std::pair{202, 15}));
    EXPECT_EQ(reward(2), (std::pair{102, 10}));
    // Tasks 1 to 3 are claimed: 30 points, past the first box.
    EXPECT_EQ(TextOf("SevenDayActivityWindow/TotalScore"), "30");
    // 30 points of the last box's 200 are 0.15 of the bar.
    EXPECT_FLOAT_EQ(Node("SevenDayActivityWindow/ScoreBar/Track/Fill")->GetComponent<Image>()->fillAmount(), 0.15F);
    EXPECT_TRUE(Exists("SevenDayActivityWindow/ScoreBoxList/Box1/Light"));
    // The boxes need 20, 50, 100, 150 and 200 points: each stands over its points on the bar.
    for (const auto [box, share] : {std::pair{1, 0.1F}, {2, 0.25F}, {3, 0.5F}, {4, 0.75F}, {5, 1.0F}}) {
        EXPECT_NEAR(ShareAcross("SevenDayActivityWindow/ScoreBar",
                                fmt::format("SevenDayActivityWindow/ScoreBoxList/Box{}/BtnItem", box)),
                    share, 0.01F)
            << box;
    }
    // 20 and 50 points lie closer on the bar than a box is wide: the boxes are drawn smaller and stay apart.
    for (int32_t box = 1; box < 5; ++box) {
        // Gives the screen position of a point across a box, 0 for its left edge and 1 for its
        // right. Screen positions can be compared between boxes, which positions inside a box's
        // own rectangle cannot. The loop stops at 4 because it looks one box ahead.
        const auto edge = [](int32_t of, float x) {
            const Ref<RectTransform> rect = Node(fmt::format("SevenDayActivityWindow/ScoreBoxList/Box{}/BtnItem", of));
            return rect->LocalToScreen({rect->rect().x + x * rect->rect().width, 0}).x;
        };
        EXPECT_LT(edge(box, 1), edge(box + 1, 0)) << box;
    }
    // 30 points are past the first box's 20 but short of the second's 50.
    EXPECT_FALSE(Exists("SevenDayActivityWindow/ScoreBoxList/Box2/Light"));
    Screenshot("first_week");

    Tap(Tab(1));
    EXPECT_EQ(window->curDay(), 1);
    EXPECT_TRUE(Exists("SevenDayActivityWindow/TaskList/Content/#2/Got"));
    Tap("SevenDayActivityWindow/ScoreBoxList/Box1/BtnItem");
    // at(0) throws when nothing was sent, so a tap without effect fails here instead of reading
    // past the end.
    EXPECT_EQ(TakeSent<Wire::U2G_ActivityTaskTotalGet>().at(0).cfgId, 1101);
}

TEST_F(ActivityWindows, AfterTheWeekTheLastDayShowsWithEveryDayOpen)
{
    // By the count of days this is day 10, for which there is no tab, so the window must fall back
    // to day 7.
    OpenWeek(10 * kDay);
    EXPECT_EQ(WindowIDsStatic::SevenDayActivityWindow()->windowInstance().As<SevenDayActivityWindow>()->curDay(), 7);
    EXPECT_FALSE(Exists(Tab(4) + "/Lock"));
}

TEST_F(ActivityWindows, TheWeekCountsDownToTheEndOfItsEightDays)
{
    // The activity lasts 691200 seconds from the role's first midnight.
    const struct {
        // 90 seconds before the end of the eighth day give "1m 30s". 30 seconds after it the text
        // must stop at 0 and not go negative.
        int32_t secondsIn;
        std::string_view shown;
    } cases[] = {{8 * kDay - 90, "Ends in 1m 30s"}, {8 * kDay + 30, "Ends in 0s"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        OpenWeek(c.secondsIn);
        EXPECT_EQ(TextOf("SevenDayActivityWindow/LeftTime"), c.shown);
        manager->Close(WindowIDsStatic::SevenDayActivityWindow());
        Settle();
    }
}

TEST_F(ActivityWindows, ALayoutWithFewerTabsThanDaysSelectsNoTab)
{
    OpenWeek(5);
    // The reference stays good across the close below, since the next opening uses the same window
    // object. That is also why the tabs destroyed here are still gone then.
    const auto window = WindowIDsStatic::SevenDayActivityWindow()->windowInstance().As<SevenDayActivityWindow>();
    ASSERT_EQ(window->curDay(), 1);
    // Five tabs for the week's seven days of tasks.
    Engine::Destroy(Node(Tab(7))->sceneObject());
    Engine::Destroy(Node(Tab(6))->sceneObject());
    manager->Close(WindowIDsStatic::SevenDayActivityWindow());
    Settle();

    // The clock now says day 3 and a tab for it exists, but five tabs against seven days mean that
    // none is selected. The day from the first opening, 1, is what remains.
    OpenWeek(2 * kDay + 5);
    EXPECT_EQ(window->curDay(), 1) << "the day chosen before stays";
    EXPECT_FALSE(Node(Tab(3))->GetComponent<Toggle>()->isOn());
}

TEST_F(ActivityWindows, AnActivityOfFiveDaysHidesTheTabsPastItsLastAndPastItsLastDayKeepsTheDayChosen)
{
    // One task a day for five days, its id also being the day that unlocks it, so the activity's
    // last day is 5 instead of 7.
    std::string tasks = "id,activity_id,cond_id,item,item_num,menu_id,total,unlock_day\n";
    for (int32_t day = 1; day <= 5; ++day) {
        tasks += fmt::format("{0},1001,121,202,10,0,10,{0}\n", day);
    }
    RestartWith({}, {{"ActivityTask", tasks}});
    Connect();
    Start();
    // From its sixth day on no tab is chosen again, and the last day chosen stays, its tab on.
    for (const int32_t today : {4, 5, 6, 8}) {
        SCOPED_TRACE(today);
        OpenWeek((today - 1) * kDay + 5);
        const int32_t chosen = std::min(today, 5);
        const auto window = WindowIDsStatic::SevenDayActivityWindow()->windowInstance().As<SevenDayActivityWindow>();
        EXPECT_EQ(window->curDay(), chosen);
        for (int32_t day = 1; day <= 7; ++day) {
            // The layout has seven tabs, of which the last two are hidden. The toggles are
            // therefore asked only of the first five.
            EXPECT_EQ(Exists(Tab(day)), day <= 5) << day;
            if (day <= 5) {
                EXPECT_EQ(Node(Tab(day))->GetComponent<Toggle>()->isOn(), day == chosen) << day;
            }
        }
        manager->Close(WindowIDsStatic::SevenDayActivityWindow());
        Settle();
    }
}

TEST_F(ActivityWindows, AScoreOpensEveryBoxThatItReachesAndTheBarRunsToTheLast)
{
    struct Case {
        std::vector<int32_t> claimedTasks;
        // A bit for each box, the lowest for box 1: 0b1 is the first box claimed and 0b1111 the
        // first four.
        int32_t boxesClaimed;
        std::string_view score;
        /// A box each: closed (-), lit (L) or claimed (C).
        std::string_view boxes;
        // The filled part of the bar, the score over the last box's 200 points: 10 gives 0.05 and
        // 180 gives 0.9.
        float bar;
    };
    // The first day's tasks give 10 points each, and so on to 200 in all.
    const Case cases[] = {
        {{1}, 0, "10", "-----", 0.05F},
        {{1, 2}, 0, "20", "L----", 0.1F},
        {{1, 2}, 0b1, "20", "C----", 0.1F},
        {{1, 2, 3, 4}, 0b1, "50", "CL---", 0.25F},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 0, "180", "LLLL-", 0.9F},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 0b1111, "200", "CCCCL", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // The record is received before the window opens, so the first drawing already shows it.
        Wire::G2U_ActivityTaskInfo info{.type = 1, .id = 1001, .totalReward = c.boxesClaimed};
        for (const int32_t task : c.claimedTasks) {
            info.list.push_back({task, -1});
        }
        Receive(info);
        // The seventh day, on which the tasks of the whole week are open.
        OpenWeek(6 * kDay + 5);
        EXPECT_EQ(TextOf("SevenDayActivityWindow/TotalScore"), c.score);
        EXPECT_FLOAT_EQ(Node("SevenDayActivityWindow/ScoreBar/Track/Fill")->GetComponent<Image>()->fillAmount(), c.bar);
        for (int32_t box = 1; box <= 5; ++box) {
            const std::string path = fmt::format("SevenDayActivityWindow/ScoreBoxList/Box{}/", box);
            // Boxes count from 1 and characters from 0.
            const char state = c.boxes[box - 1];
            // A box that is reached but not claimed shows Light. Claiming it removes Light and
            // shows Lock, so Lock here marks a claimed box and not one still out of reach, which
            // shows neither.
            EXPECT_EQ(Exists(path + "Light"), state == 'L') << box;
            EXPECT_EQ(Exists(path + "Lock"), state == 'C') << box;
        }
        manager->Close(WindowIDsStatic::SevenDayActivityWindow());
        Settle();
    }
}

TEST_F(ActivityWindows, AWeekOfFewerBoxesThanPlacesHidesThePlacesLeftAndRunsItsBarToItsOwnLast)
{
    // Only three boxes, the last at 100 points, for a layout that has places for five.
    RestartWith({}, {{"ActivityTaskTotal", "id,activity_id,index,need_total,item_1,item_1_num,show_item\n"
                                           "1101,1001,1,20,201,1000,201 1000\n1102,1001,2,50,202,30,202 30\n"
                                           "1103,1001,3,100,201,3000,201 3000\n"}});
    Connect();
    Start();
    // The first four tasks claimed, 50 points, and the first box.
    Receive(Wire::G2U_ActivityTaskInfo{
        .type = 1, .id = 1001, .list = {{1, -1}, {2, -1}, {3, -1}, {4, -1}}, .totalReward = 0b1});
    OpenWeek(6 * kDay + 5);
    EXPECT_EQ(TextOf("SevenDayActivityWindow/TotalScore"), "50");
    // The bar is measured against this table's own last box: 50 / 100 is 0.5, where a last box of
    // 200 would give 0.25.
    EXPECT_FLOAT_EQ(Node("SevenDayActivityWindow/ScoreBar/Track/Fill")->GetComponent<Image>()->fillAmount(), 0.5F);
    const std::string boxes = "SevenDayActivityWindow/ScoreBoxList/";
    EXPECT_TRUE(Exists(boxes + "Box1/Lock"));
    EXPECT_TRUE(Exists(boxes + "Box2/Light"));
    EXPECT_TRUE(Exists(boxes + "Box3"));
    // Shown, because the table has a third box, but not lit, because 50 points do not reach its
    // 100.
    EXPECT_FALSE(Exists(boxes + "Box3/Light"));
    EXPECT_FALSE(Exists(boxes + "Box4"));
    EXPECT_FALSE(Exists(boxes + "Box5"));
}

TEST_F(ActivityWindows, AClaimedTaskGoesLastAndItsPointsOpenTheBoxTheyReach)
{
    // Day 2: "log in on 2 days" in progress, "fight 3 battles" done. Tasks 1, 2 and 5 claimed: 30 points, 20 short of
    // the second box.
    Receive(Wire::G2U_ActivityTaskInfo{.type = 1, .id = 1001, .list = {{1, -1}, {2, -1}, {3, 1}, {4, 3}, {5, -1}}});
    OpenWeek(2 * kDay + 5);
    // The window opens on day 3, so day 2 has to be chosen first. This also makes it possible to
    // see later that a redraw does not jump back to today.
    Tap(Tab(2));
    const std::string list = "SevenDayActivityWindow/TaskList/Content/";
    // Task 4 can be claimed and so stands above task 3, which comes first by id but is still in
    // progress.
    EXPECT_EQ(TextOf(list + "#1/TextDes"), "Fight 3 campaign battles");
    EXPECT_EQ(TextOf(list + "#2/TxtProgress"), "1/2");
    EXPECT_FALSE(Exists("SevenDayActivityWindow/ScoreBoxList/Box2/Light"));

    Tap(list + "#1/BtnGet");
    const std::vector<Wire::U2G_ActivityTaskGet> sent = TakeSent<Wire::U2G_ActivityTaskGet>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].id, 1001);
    EXPECT_EQ(sent[0].cfgId, 4);
    // A refusal leaves the day as it was.
    Receive(Wire::G2U_ActivityTaskGetResult{.type = 1, .id = 1001, .cfgId = 4, .result = -1});
    // Lets the refusal be handled before the list is read; otherwise an unchanged list would prove
    // nothing.
    Settle();
    EXPECT_TRUE(Exists(list + "#1/BtnGet"));
    EXPECT_EQ(TextOf("SevenDayActivityWindow/TotalScore"), "30");

    // The same answer with its result left at the default, which counts as accepted.
    Receive(Wire::G2U_ActivityTaskGetResult{.type = 1, .id = 1001, .cfgId = 4});
    Settle();
    const auto window = WindowIDsStatic::SevenDayActivityWindow()->windowInstance().As<SevenDayActivityWindow>();
    EXPECT_EQ(window->curDay(), 2) << "the chosen day stays";
    // The order turns round: the task in progress moves up and the claimed one goes to the end.
    EXPECT_EQ(TextOf(list + "#1/TextDes"), "Log in on 2 days");
    EXPECT_EQ(TextOf(list + "#2/TextDes"), "Fight 3 campaign battles");
    EXPECT_TRUE(Exists(list + "#2/Got"));
    EXPECT_FALSE(Exists(list + "#2/BtnGet"));
    // Task 4 is worth 20 points, which takes the total from 30 to exactly what the second box
    // needs.
    EXPECT_EQ(TextOf("SevenDayActivityWindow/TotalScore"), "50");
    // The table of places that flying icons head for, by item. The pointers are compared because
    // the entry must be this window's own total and not another node that looks the same.
    const FlyIconMap& to = IconFlyDataManager::toItems();
    ASSERT_TRUE(to.ContainsKey(CommonUtils::kItemTaskPoints));
    EXPECT_EQ(to[CommonUtils::kItemTaskPoints].obj.get(), Node("SevenDayActivityWindow/TotalScore").get())
        << "the points fly to the total";
    EXPECT_FLOAT_EQ(Node("SevenDayActivityWindow/ScoreBar/Track/Fill")->GetComponent<Image>()->fillAmount(), 0.25F);
    EXPECT_TRUE(Exists("SevenDayActivityWindow/ScoreBoxList/Box2/Light"));

    // The box that the points opened is claimed, and shows so.
    Tap("SevenDayActivityWindow/ScoreBoxList/Box2/BtnItem");
    const std::vector<Wire::U2G_ActivityTaskTotalGet> opened = TakeSent<Wire::U2G_ActivityTaskTotalGet>();
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0].cfgId, 1102);
    // The server confirms the box. As with the tasks, the tap itself only sends the request.
    Receive(Wire::G2U_ActivityTaskTotalGetResult{.type = 1, .id = 1001, .cfgId = 1102});
    Settle();
    EXPECT_FALSE(Exists("SevenDayActivityWindow/ScoreBoxList/Box2/Light"));
    EXPECT_TRUE(Exists("SevenDayActivityWindow/ScoreBoxList/Box2/Lock"));
    EXPECT_TRUE(Exists("SevenDayActivityWindow/ScoreBoxList/Box1/Light")) << "the first is still to be claimed";

    // Claimed, the box stands open and only shows what it held, as one not reached yet does.
    EXPECT_EQ(SpriteOf("SevenDayActivityWindow/ScoreBoxList/Box2/BoxIcon"), "box_open");
    EXPECT_EQ(SpriteOf("SevenDayActivityWindow/ScoreBoxList/Box3/BoxIcon"), "box_close");
    // Box 2 is claimed and box 3, at 100 points, is not reached. A tap on either sends no claim
    // and opens the preview of its contents.
    for (const int32_t box : {2, 3}) {
        SCOPED_TRACE(box);
        Tap(fmt::format("SevenDayActivityWindow/ScoreBoxList/Box{}/BtnItem", box));
        EXPECT_TRUE(TakeSent<Wire::U2G_ActivityTaskTotalGet>().empty());
        EXPECT_TRUE(Exists("RewardPreviewWindow"));
        TapAt({10, 10});
    }
}

// Adds to the week's fixture what the video window needs. The record holds the videos watched
// today and the time of the last one, from which the window works out its cool-down.
class VideoRewards : public ActivityWindows {
protected:
    // The second argument is how many seconds ago the last video was watched. The clock is set
    // back to the same moment on each call, so passes of a loop start alike however long the
    // earlier ones ran.
    void OpenVideos(int32_t count, int32_t lastWatched)
    {
        GameTime::SetServerTime(kCreated + kDay);
        Receive(Wire::G2U_ActivityTvInfo{.time = kCreated + kDay - lastWatched, .count = count});
        Open(WindowIDsStatic::WatchTvWindow(), DBConfig::MainMenu::Get(200005));
    }
    // The path must lead to a node with a button, as the result is used without a check. Whether a
    // button is shown at all is a question for Exists.
    static bool Usable(std::string_view path) { return Node(path)->GetComponent<Button>()->interactable(); }
};

TEST_F(VideoRewards, CountTheCoolDownDownToTheNextVideo)
{
    // 125 seconds are 2 minutes and 5 seconds.
    EXPECT_EQ(WatchTVWindow::CoolDownText(125), "2m 5s");
    OpenVideos(1, 10);
    // A video watched 10 seconds ago leaves 50 of the 60 seconds between two videos.
    EXPECT_EQ(TextOf("WatchTvWindow/BtnAdv"), "50s");
    EXPECT_EQ(TextOf("WatchTvWindow/Cd2"), "50s");
    EXPECT_FALSE(Usable("WatchTvWindow/BtnAdv"));
    EXPECT_FALSE(Usable("WatchTvWindow/BtnAdv2")) << "the picture waits for the same video";
    EXPECT_FALSE(Exists("WatchTvWindow/BtnFree")) << "without a month card each video is watched";
    EXPECT_EQ(TextOf("WatchTvWindow/TodayCount"), "Videos left today: 2");
    Screenshot("videos");
    // Half a second more than the cool-down, so that its last tick has passed.
    RunSeconds(50.5);
    EXPECT_EQ(TextOf("WatchTvWindow/BtnAdv"), "Watch");
    EXPECT_EQ(TextOf("WatchTvWindow/Cd2"), "Collect");
    EXPECT_TRUE(Usable("WatchTvWindow/BtnAdv"));
    EXPECT_TRUE(Usable("WatchTvWindow/BtnAdv2"));
}

TEST_F(VideoRewards, TheCoolDownsLastSecondIsCountedAndNoneLeftIsReady)
{
    // A minute between two videos: watched 59, 60 and 61 seconds ago.
    struct Case {
        int32_t watchedAgo;
        std::string_view adv, picture;
        bool usable;
    };
    // 59 seconds leave one, which still blocks both buttons. At exactly 60 none is left and both
    // are ready, as they are at 61.
    for (const Case c :
         {Case{59, "1s", "1s", false}, Case{60, "Watch", "Collect", true}, Case{61, "Watch", "Collect", true}}) {
        SCOPED_TRACE(c.watchedAgo);
        OpenVideos(1, c.watchedAgo);
        EXPECT_EQ(TextOf("WatchTvWindow/BtnAdv"), c.adv);
        EXPECT_EQ(TextOf("WatchTvWindow/Cd2"), c.picture);
        EXPECT_EQ(Usable("WatchTvWindow/BtnAdv"), c.usable);
        EXPECT_EQ(Usable("WatchTvWindow/BtnAdv2"), c.usable);
        manager->Close(WindowIDsStatic::WatchTvWindow());
        Settle();
    }
}

TEST_F(VideoRewards, TheRewardsStripTurnsOnItsOwnAgainOnceADragHasComeToRest)
{
    OpenVideos(0, 1000);
    const Ref<WatchTVWindow> window = WindowIDsStatic::WatchTvWindow()->windowInstance().As<WatchTVWindow>();
    // The strip's place is compared with this one, so the test does not depend on where it begins.
    const int32_t first = window->scrollIndex();
    RunSeconds(3);
    EXPECT_GT(window->scrollIndex(), first) << "the strip turns on its own";

    const Ref<RectTransform> strip = Node("WatchTvWindow/AwardList");
    const Vector2 middle = strip->LocalToScreen(strip->rect().center());
    Input::Inject(InputEvent::PointerDown(middle));
    RunFrames();
    // Ten moves of 20 to the left with a frame after each, so the window sees a drag in progress
    // rather than one jump.
    for (int32_t step = 1; step <= 10; ++step) {
        Input::Inject(InputEvent::PointerMove(middle + Vector2(-20.0F * static_cast<float>(step), 0)));
        RunFrames();
    }
    // Released where the last move ended, 10 * 20 to the left, so that letting go adds no movement
    // of its own.
    Input::Inject(InputEvent::PointerUp(middle + Vector2(-200, 0)));
    // Time for the strip to come to rest. An index read earlier could still change through the
    // drag, and the last comparison would then not prove that the strip turns by itself.
    RunSeconds(2);
    const int32_t rested = window->scrollIndex();
    RunSeconds(3);
    EXPECT_GT(window->scrollIndex(), rested) << "and again once a drag has come to rest";
}

TEST_F(VideoRewards, AVideoThatComesReadyAfterTheWindowClosedAsksTheBadgesAgain)
{
    RedPointSystem& badges = RedPointSystem::sharedInstance();
    // The badges are started here and destroyed at the end of the test, as the fixture does
    // neither.
    badges.Init();
    OpenVideos(1, 10);
    Tap("WatchTvWindow/BtnClose");
    ASSERT_FALSE(Exists("WatchTvWindow"));
    // Empties the queue, so that whatever is in it later was added after the window closed.
    DrainBadges();
    // 50 seconds of cool-down were left at the opening. After 40 the queue must still be empty; 11
    // more make 51 and pass the end.
    RunSeconds(40);
    EXPECT_EQ(badges.queueLength(), 0) << "not while the cool-down lasts";
    RunSeconds(11);
    EXPECT_GT(badges.queueLength(), 0) << "the lobby's badge is checked once the next video is ready";
    RedPointSystem::Destroy();
}

TEST_F(VideoRewards, HideTheClaimsOnceTheDaysVideosAreWatched)
{
    // Three of three videos watched, the last long enough ago that no cool-down is left to hide
    // the result behind.
    OpenVideos(3, 500);
    EXPECT_FALSE(Exists("WatchTvWindow/BtnAdv"));
    EXPECT_FALSE(Exists("WatchTvWindow/BtnFree"));
    EXPECT_FALSE(Exists("WatchTvWindow/TodayCount"));
    // Watched up to the day's last a moment ago: the cool-down is shown, but nothing counts it down to a claim.
    manager->Close(WindowIDsStatic::WatchTvWindow());
    Settle();
    OpenVideos(3, 10);
    EXPECT_EQ(TextOf("WatchTvWindow/Cd2"), "50s");
    // Longer than the 50 seconds shown, so a countdown that was running would have ended and
    // changed the text.
    RunSeconds(51);
    EXPECT_EQ(TextOf("WatchTvWindow/Cd2"), "50s");
    EXPECT_FALSE(Usable("WatchTvWindow/BtnAdv2"));
}

TEST_F(VideoRewards, EachCountWatchedTellsTheVideosLeftAndOffersTheClaimOfTheCardOrOfAVideo)
{
    struct Case {
        bool card;
        int32_t watched;
        // The expected text, or empty when the day's videos are used up and the line is hidden.
        std::string_view left;
    };
    // Three a day; a month card claims in place of a video.
    const Case cases[] = {
        {false, 0, "Videos left today: 3"}, {false, 2, "Videos left today: 1"}, {false, 3, ""},
        {true, 0, "Videos left today: 3"},  {true, 2, "Videos left today: 1"},  {true, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.watched << (c.card ? " with a card" : " without"));
        // Sent without a card as well, with an end time of 0, so that the card of an earlier pass
        // does not carry over.
        Receive(Wire::G2U_MonthlyCardInfo{.list = {{.id = 2, .endTime = c.card ? kCreated + 30 * kDay : 0}}});
        OpenVideos(c.watched, 500);
        EXPECT_EQ(Exists("WatchTvWindow/TodayCount"), !c.left.empty());
        if (!c.left.empty()) {
            EXPECT_EQ(TextOf("WatchTvWindow/TodayCount"), c.left);
        }
        // While videos are left, exactly one of the two buttons shows: the free claim with a card,
        // the video without. After the third neither does.
        EXPECT_EQ(Exists("WatchTvWindow/BtnFree"), c.card && !c.left.empty());
        EXPECT_EQ(Exists("WatchTvWindow/BtnAdv"), !c.card && !c.left.empty());
        manager->Close(WindowIDsStatic::WatchTvWindow());
        Settle();
    }
}

TEST_F(VideoRewards, TheDaysLastVideoLightsItsDayOnTheStars)
{
    // A month card claims without a video; one day of the first stage of three is lit.
    Receive(Wire::G2U_MonthlyCardInfo{.list = {{.id = 2, .endTime = kCreated + 30 * kDay}}});
    GameTime::SetServerTime(kCreated + kDay);
    // One day is already complete and two of today's three videos are watched, so the next claim
    // completes the second day. 500 seconds are well past the cool-down.
    Receive(Wire::G2U_ActivityTvInfo{.time = kCreated + kDay - 500, .days = 1, .count = 2});
    Open(WindowIDsStatic::WatchTvWindow(), DBConfig::MainMenu::Get(200005));
    EXPECT_TRUE(Exists("WatchTvWindow/StarList/#1/Lit"));
    EXPECT_FALSE(Exists("WatchTvWindow/StarList/#2/Lit"));
    Tap("WatchTvWindow/BtnFree");
    ASSERT_EQ(TakeSent<Wire::U2G_ActivityTvReward>().size(), 1U);
    Receive(Wire::G2U_ActivityTvRewardResult{.type = 1, .id = 1002, .cfgId = 1, .result = 0});
    // The star is read a moment after the answer and not at once.
    RunSeconds(1.5);
    EXPECT_TRUE(Exists("WatchTvWindow/StarList/#2/Lit")) << "the third video of three";
    EXPECT_FALSE(Exists("WatchTvWindow/StarList/#3/Lit"));
    RunSeconds(1);
    Tap("WatchTvWindow/BtnAdv2");
    EXPECT_TRUE(TakeSent<Wire::U2G_ActivityTvReward>().empty()) << "the picture claims nothing past the day's last";
}

TEST_F(VideoRewards, AMonthCardClaimsOnceForTwoTapsAndARefusalGivesTheCloseButtonBack)
{
    Receive(Wire::G2U_MonthlyCardInfo{.list = {{.id = 2, .endTime = kCreated + 30 * kDay}}});
    OpenVideos(0, 500);
    EXPECT_FALSE(Exists("WatchTvWindow/BtnAdv"));
    Tap("WatchTvWindow/BtnFree");
    // The server has not answered the first tap yet, so the second must send nothing; otherwise
    // one video would be claimed twice.
    Tap("WatchTvWindow/BtnFree");
    EXPECT_EQ(TakeSent<Wire::U2G_ActivityTvReward>().size(), 1U);
    EXPECT_FALSE(Usable("WatchTvWindow/BtnClose")) << "while the claim is under way";
    // A negative result is a refusal. It shows a tip, whose text is looked for in the log.
    Receive(Wire::G2U_ActivityTvRewardResult{.type = 1, .id = 1002, .cfgId = 1, .result = -3});
    log.Take("The advert is not ready yet.");
    // The close button is checked only after this wait, so the test does not promise that it comes
    // back at once.
    RunSeconds(3.5);
    EXPECT_TRUE(Usable("WatchTvWindow/BtnClose"));
}

TEST_F(VideoRewards, ThePictureClaimsAtOnceWithAMonthCardAndAsksForAVideoWithout)
{
    struct Case {
        // Seconds until the card ends, counted from the clock that OpenVideos sets. 0 stands for
        // no card and is sent as an end time of 0.
        int32_t cardLeft;
        int32_t watched;
        // How many claims the tap must send, and whether it asks for a video instead. With the
        // day's three videos watched neither happens, card or not.
        size_t claims;
        bool askedForAVideo;
    };
    // Three videos a day; no video is ready here, so one asked for is refused with its tip. A card's last second
    // still claims.
    for (const Case c : {Case{29 * kDay, 0, 1, false}, Case{29 * kDay, 2, 1, false}, Case{1, 0, 1, false},
                         Case{29 * kDay, 3, 0, false}, Case{0, 0, 0, true}, Case{0, 3, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.watched << " watched, the card's seconds left " << c.cardLeft);
        Receive(Wire::G2U_MonthlyCardInfo{
            .list = {{.id = 2, .endTime = c.cardLeft != 0 ? kCreated + kDay + c.cardLeft : 0}}});
        OpenVideos(c.watched, 500);
        Tap("WatchTvWindow/BtnAdv2");
        EXPECT_EQ(TakeSent<Wire::U2G_ActivityTvReward>().size(), c.claims);
        // Take returns how many such lines it found, so 0 also proves that no video was asked for.
        EXPECT_EQ(log.Take("No advert is ready. Try again later."), c.askedForAVideo ? 1 : 0);
        // A claim sent is not answered in this test, so the close button stays blocked after it.
        // With no claim sent it must still work.
        EXPECT_EQ(Usable("WatchTvWindow/BtnClose"), c.claims == 0) << "while the claim is under way";
        // The window counts its tap guard down only while it is open.
        RunSeconds(3.5);
        // Closed through the manager, since the window's own close button may be blocked at this
        // point.
        manager->Close(WindowIDsStatic::WatchTvWindow());
        Settle();
    }
}

TEST_F(VideoRewards, ThePictureTakesOneTapInTwoSeconds)
{
    Receive(Wire::G2U_MonthlyCardInfo{.list = {{.id = 2, .endTime = kCreated + 30 * kDay}}});
    OpenVideos(0, 500);
    Tap("WatchTvWindow/BtnAdv2");
    EXPECT_EQ(TakeSent<Wire::U2G_ActivityTvReward>().size(), 1U);
    // 1.5 seconds after the first tap the picture still ignores a tap. 0.6 more make 2.1 and the
    // next one counts, which also shows that the ignored tap did not start the two seconds again.
    RunSeconds(1.5);
    Tap("WatchTvWindow/BtnAdv2");
    EXPECT_TRUE(TakeSent<Wire::U2G_ActivityTvReward>().empty());
    RunSeconds(0.6);
    Tap("WatchTvWindow/BtnAdv2");
    // No answer to the first claim has come, so on the picture it is the time passed and not the
    // server's reply that lets the next claim through.
    EXPECT_EQ(TakeSent<Wire::U2G_ActivityTvReward>().size(), 1U);
}

} // namespace
} // namespace TansyGame
