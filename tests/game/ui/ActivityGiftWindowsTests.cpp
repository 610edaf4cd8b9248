/*
 * Opens the gift, gift line, sign-in and big prize windows against a scripted server and checks
 * what they show and send. The fixture sets the clock and makes the managers; a test then feeds in
 * server messages, opens a window from its menu row, and reads texts and nodes by path or takes
 * the messages that a tap sent. Clock, managers and tables are shared state, so a test that swaps
 * a table restarts the game, connects and calls Start again. Tests that open a window several
 * times close it and let things settle between passes.
 */
#include "devserver/wire/ActivityWire.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/net/GameTime.h"
#include "game/signals/ActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/ActivitySignin.h"
#include "game/tables/Language.h"
#include "game/tables/MainMenu.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/rewards/RewardItems.h"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

/// 10 June 2026 at noon, in a zone of UTC.
constexpr int32_t kNoon = 1'781'092'800;
constexpr int32_t kDay = 86400;
// The type that accompanies an activity's id in the server messages of these tests.
constexpr int8_t kFromRoleCreation = 1;

/// The first week's activities of the sample, for a role made this morning: gifts (1101), a line of ten gifts (1102)
/// and a week of sign-ins (1103), each opened from its menu row.
class ActivityGiftWindows : public Testing::BattleWindowTest {
protected:
    ActivityGiftWindows() { Start(); }

    // Puts the game at noon with a role one hour old. The constructor calls it, and so must a test
    // that has restarted the game, after Connect, because the clock, the managers and the role's
    // time of creation are set here.
    void Start()
    {
        GameTime::SetTimeZone(0);
        GameTime::SetServerTime(kNoon);
        NetPlayer::Create();
        NetStage::Create();
        NetActivityManager::Create();
        // The role was made at 11:00, and its activities count from the midnight before. A week
        // from then leaves 6 days and 12 hours at noon, which the gift window shows as "6d 12h".
        NetPlayer::sharedInstance().playerData().createRoleTime = kNoon - 3600;
    }

    // Plays the server's message on an activity's gifts, as pairs of a gift's id and the times it
    // has been claimed. A gift counts as used up once that number reaches its free and video
    // claims together.
    void Claimed(int32_t activity, std::vector<std::pair<int32_t, uint8_t>> gifts)
    {
        Wire::G2U_ActivityShopInfo info{.type = kFromRoleCreation, .id = activity};
        for (const auto& [gift, count] : gifts) {
            info.list.push_back({.cfgId = gift, .buyCount = count});
        }
        Receive(info);
    }

    // The menu row is handed to the window as its argument: rows 100301, 100302 and 100303 lead to
    // activities 1101, 1102 and 1103.
    Ref<Window> OpenMenu(Ref<WindowID> id, int32_t menu) { return Open(id, DBConfig::MainMenu::Get(menu)); }

    /// Which of the first cells of the list are shown, in the list's order whether shown or not.
    std::vector<std::string> Shown(std::string_view list, int32_t cells)
    {
        const Ref<Transform> line = Node(list);
        std::vector<std::string> shown;
        // Cells are taken by index, so hidden ones keep their place in the answer. The list must
        // have at least this many children.
        for (int32_t i = 0; i < cells; ++i) {
            shown.push_back(line->child(i)->sceneObject()->activeSelf() ? "shown" : "hidden");
        }
        return shown;
    }
};

TEST_F(ActivityGiftWindows, GiftsStillToBeHadComeFirstAndHiddenOrLockedOnesNotAtAll)
{
    // 110102 (order 1) is used up: one free claim and two after videos.
    Claimed(1101, {{110102, 3}});
    OpenMenu(WindowIDsStatic::ActivityGiftWindow(), 100301);
    EXPECT_EQ(TextOf("ActivityGiftWindow/Ribbon/Title"), "Welcome gifts");
    EXPECT_EQ(TextOf("ActivityGiftWindow/CountDown"), "Ends in 6d 12h");
    // Listed: 110103 (order 2), 110101 (3), 110104 (4), then the used-up 110102; not 110105 (hidden) or 110106
    // (stage 1005 not finished).
    const Ref<Transform> content = Node("ActivityGiftWindow/Gifts/Viewport/Content");
    // Four of the activity's six gifts: one is hidden and one is locked by a stage.
    EXPECT_EQ(content->childCount(), 4);
    EXPECT_TRUE(Exists("ActivityGiftWindow/Gifts/Viewport/Content/#1/BtnFree"));
    EXPECT_TRUE(Exists("ActivityGiftWindow/Gifts/Viewport/Content/#3/BtnAdv")) << "110104 has only a video claim";
    EXPECT_TRUE(Exists("ActivityGiftWindow/Gifts/Viewport/Content/#4/BtnReceived"));
    EXPECT_EQ(TextOf("ActivityGiftWindow/Gifts/Viewport/Content/#1/GiftItemList/#1/Name"), "Energy")
        << "a gift names what it gives";
    Screenshot("activity-gifts");

    Tap("ActivityGiftWindow/Gifts/Viewport/Content/#1/BtnFree");
    const auto sent = TakeSent<Wire::U2G_ActivityShopBuy>();
    ASSERT_EQ(sent.size(), 1U);
    // The first cell must send the gift with order 2, which shows that the used-up gift with order
    // 1 has really left the front and that the button belongs to the gift drawn beside it.
    EXPECT_EQ(sent[0].cfgId, 110103);
    EXPECT_EQ(sent[0].id, 1101);
}

TEST_F(ActivityGiftWindows, AGiftLockedByAStageIsListedFromThatStagesFinishOn)
{
    // 110106 (order 6) waits for stage 1005, after the four others that are listed.
    for (const auto [finished, listed] : {std::pair{1004, false}, std::pair{1005, true}, std::pair{1006, true}}) {
        SCOPED_TRACE(finished);
        // The stage is compared as "at least": 1004 is one short of 1005, 1005 itself is enough,
        // and so is 1006. It is set before the window opens, as the list is read after that.
        NetStage::sharedInstance().historyFinishStageId = finished;
        OpenMenu(WindowIDsStatic::ActivityGiftWindow(), 100301);
        EXPECT_EQ(Node("ActivityGiftWindow/Gifts/Viewport/Content")->childCount(), listed ? 5 : 4);
        // Closed and settled, so that the next pass opens the window anew and builds its list from
        // the next stage.
        manager->Close(WindowIDsStatic::ActivityGiftWindow());
        Settle();
    }
}

TEST_F(ActivityGiftWindows, TheLineSlidesUntilItsLastStretchWhichKeepsTheLatestClaimsInFront)
{
    OpenMenu(WindowIDsStatic::ActivityLineGiftWindow(), 100302);
    EXPECT_EQ(TextOf("ActivityLineGiftWindow/Ribbon/Title"), "Gift line");
    // With nothing claimed the line begins in its second cell; the first is kept for a claimed
    // gift that slides out of sight.
    EXPECT_EQ(TextOf("ActivityLineGiftWindow/Line/#2/TxtCount"), "1 left");
    EXPECT_EQ(TextOf("ActivityLineGiftWindow/Line/#2/GiftItemList/#1/Name"), "Gold");
    Screenshot("activity-line");
    manager->Close(WindowIDsStatic::ActivityLineGiftWindow());
    Settle();

    // Five of ten claimed: the last stretch, the two claimed latest first, then the five still to claim.
    Claimed(1102, {{110201, 1}, {110202, 1}, {110203, 1}, {110204, 1}, {110205, 1}});
    OpenMenu(WindowIDsStatic::ActivityLineGiftWindow(), 100302);
    // The line has seven cells and five gifts are left, so two cells remain in front for claims.
    // They go to the latest, 110205 and then 110204, and cells 3 to 7 hold 110206 to 110210.
    for (int32_t cell = 1; cell <= 2; ++cell) {
        EXPECT_TRUE(Exists(fmt::format("ActivityLineGiftWindow/Line/#{}/BtnReceived", cell))) << cell;
    }
    for (int32_t cell = 3; cell <= 7; ++cell) {
        EXPECT_TRUE(Exists(fmt::format("ActivityLineGiftWindow/Line/#{}/BtnFree", cell))) << cell;
    }
}

TEST_F(ActivityGiftWindows, AShortLineShowsItsGiftsInSightAndLeavesTheCellsItHasNoGiftForEmpty)
{
    // Replaces the gift table with one of three gifts for activity 1102, each with a single free
    // claim, so that the line has fewer gifts than cells.
    RestartWith({}, {{"ActivityShop", "id,activity_id,order,free_num,ad_num,drop,hide\n"
                                      "1,1102,1,1,0,9211,1\n2,1102,2,1,0,9212,1\n3,1102,3,1,0,9213,1\n"}});
    Connect();
    Start();
    OpenMenu(WindowIDsStatic::ActivityLineGiftWindow(), 100302);
    // The first cell, out of sight where a claimed gift leaves the line, has nothing to show.
    EXPECT_EQ(Shown("ActivityLineGiftWindow/Line", 7),
              (std::vector<std::string>{"hidden", "shown", "shown", "shown", "hidden", "hidden", "hidden"}));
}

TEST_F(ActivityGiftWindows, TheLastStretchIsPaddedWithTheLatestClaimsOnlyOnceTheLineHasEightGifts)
{
    // Gifts 1 to 3 pay gold, diamonds and energy, the rest gold; the first two or three are claimed and five are left.
    struct Case {
        // The expected state of the seven cells from left to right, then the names of the rewards
        // in the first two. Empty names mean that the first two cells are not compared by name.
        int32_t gifts, claimed;
        std::vector<std::string> cells;
        std::string_view first, second;
    };
    // Both cases leave five gifts to claim, so only the length of the line differs. With 7 gifts
    // the five stand in cells 2 to 6 and the claims are not shown. With 8 the two latest claims,
    // gifts 3 and 2, fill cells 1 and 2, hence energy before diamonds.
    const Case cases[] = {
        {7, 2, {"hidden", "free", "free", "free", "free", "free", "hidden"}, "", ""},
        {8, 3, {"received", "received", "free", "free", "free", "free", "free"}, "Energy", "Diamonds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gifts);
        std::string shop = "id,activity_id,order,free_num,ad_num,drop,hide\n";
        for (int32_t id = 1; id <= c.gifts; ++id) {
            // The id serves as the order too. Drops 9211, 9212 and 9213 pay gold, diamonds and
            // energy, and from the fourth gift on the drop is 9211 again, so the first three can
            // be told apart by name.
            shop += fmt::format("{0},1102,{0},1,0,{1},1\n", id, id <= 3 ? 9210 + id : 9211);
        }
        RestartWith({}, {{"ActivityShop", shop}});
        Connect();
        Start();
        std::vector<std::pair<int32_t, uint8_t>> claims;
        for (int32_t id = 1; id <= c.claimed; ++id) {
            // One claim uses a gift up, since the table gives it one free claim and no video.
            claims.emplace_back(id, 1);
        }
        Claimed(1102, claims);
        OpenMenu(WindowIDsStatic::ActivityLineGiftWindow(), 100302);
        const Ref<Transform> line = Node("ActivityLineGiftWindow/Line");
        std::vector<std::string> cells;
        for (int32_t i = 0; i < 7; ++i) {
            const Ref<Transform> cell = line->child(i);
            // Whether the cell is hidden is asked first, so what a cell out of use still holds
            // does not count. A shown cell without the received mark is taken as free.
            cells.push_back(!cell->sceneObject()->activeSelf()                       ? "hidden"
                            : cell->Find("BtnReceived")->sceneObject()->activeSelf() ? "received"
                                                                                     : "free");
        }
        EXPECT_EQ(cells, c.cells);
        if (!c.first.empty()) {
            EXPECT_EQ(TextOf("ActivityLineGiftWindow/Line/#1/GiftItemList/#1/Name"), c.first);
            EXPECT_EQ(TextOf("ActivityLineGiftWindow/Line/#2/GiftItemList/#1/Name"), c.second);
        }
    }
}

TEST_F(ActivityGiftWindows, ADayOfTheSignInOpensAfterTheServersMidnightWhateverTheMonth)
{
    const Row<DBConfig::ActivitySignin> day4 = DBConfig::ActivitySignin::Get(110304);
    const Row<DBConfig::ActivitySignin> day1 = DBConfig::ActivitySignin::Get(110301);
    struct Case {
        std::string_view name;
        Row<DBConfig::ActivitySignin> day;
        // The number of days signed so far, -1 when the server has sent no record, and the time of
        // the last sign-in. The underscore is there because "signed" is a keyword.
        int32_t signed_, signTime;
        SignDayStatus status;
    };
    const Case cases[] = {
        {"no record, day 1", day1, -1, 0, SignDayStatus::Claimable},
        {"no record, day 4", day4, -1, 0, SignDayStatus::Later},
        {"three signed this morning", day4, 3, kNoon - 3600, SignDayStatus::Tomorrow},
        {"three signed yesterday", day4, 3, kNoon - kDay, SignDayStatus::Claimable},
        // 5 May 2026 against 5 June: the same day of another month.
        {"three signed a month ago", day4, 3, kNoon - 36 * kDay, SignDayStatus::Claimable},
        {"four signed", day4, 4, kNoon - kDay, SignDayStatus::Claimed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The status follows from the day's row, the count and the last sign-in, measured against
        // the clock that Start left at noon. With three days signed, day 4 is next: a sign-in at
        // 11:00 today makes it wait for tomorrow, one at noon yesterday has a midnight behind it
        // and opens the day.
        EXPECT_EQ(ActivitySignItem::GetDayStatus(c.day, c.signed_, c.signTime), c.status);
    }
}

TEST_F(ActivityGiftWindows, TheSignInShowsTheDaysClaimedFirstAndRedrawsOnAClaim)
{
    OpenMenu(WindowIDsStatic::ActivitySignInWindow(), 100303);
    EXPECT_EQ(TextOf("ActivitySignInWindow/Ribbon/Title"), "Week of sign-ins");
    EXPECT_TRUE(Exists("ActivitySignInWindow/Days/#1/BtnGet"));
    EXPECT_FALSE(Exists("ActivitySignInWindow/Days/#2/BtnGet"));
    Tap("ActivitySignInWindow/Days/#1/BtnGet");
    const auto sent = TakeSent<Wire::U2G_ActivitySignInGet>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].cfgId, 110301);
    // The server's acceptance. The window stays open, so the received mark checked below comes
    // from a redraw and not from a new opening.
    Receive(Wire::G2U_ActivitySignInGetResult{.type = kFromRoleCreation, .id = 1103, .cfgId = 110301, .result = 0});
    Settle();
    EXPECT_TRUE(Exists("ActivitySignInWindow/Days/#1/BtnReceived"));
    EXPECT_FALSE(Exists("ActivitySignInWindow/Days/#2/BtnGet")) << "day 2 waits for midnight";
    Screenshot("activity-sign-in");
}

TEST_F(ActivityGiftWindows, EachWindowCountsDownEverySecondToItsActivitysEnd)
{
    // The three activities end together, a week after the midnight before the role was made.
    constexpr int32_t kEnd = kNoon + 6 * kDay + 12 * 3600;
    // The gift window and the line answer to the same event, the sign-in to its own. The window
    // ids are kept as functions and called in the loop.
    const struct {
        Ref<WindowID> (*id)();
        int32_t menu;
        std::string_view text;
        Event<>* answer;
    } windows[] = {{&WindowIDsStatic::ActivityGiftWindow, 100301, "ActivityGiftWindow/CountDown",
                    &Sig().Activity.ActivityShopGoodsBuyResult},
                   {&WindowIDsStatic::ActivityLineGiftWindow, 100302, "ActivityLineGiftWindow/EndTime",
                    &Sig().Activity.ActivityShopGoodsBuyResult},
                   {&WindowIDsStatic::ActivitySignInWindow, 100303, "ActivitySignInWindow/Time",
                    &Sig().Activity.ActivitySignInResult}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.text);
        // 61 seconds are chosen so that the text passes from "1m 1s" over the full minute to plain
        // seconds.
        GameTime::SetServerTime(kEnd - 61);
        OpenMenu(w.id(), w.menu);
        EXPECT_EQ(TextOf(w.text), "Ends in 1m 1s");
        // The extra twentieth of a second puts the readings just after a tick rather than on it:
        // 1.05 seconds leave 60 on the display and 2.05 leave 59.
        RunSeconds(1.05);
        EXPECT_EQ(TextOf(w.text), "Ends in 1m 0s");
        RunSeconds(1);
        EXPECT_EQ(TextOf(w.text), "Ends in 59s");

        // A claim's answer redraws the window, whose countdown starts again from the time left then: one countdown,
        // read every tenth of a second, whatever the phase of the one before it.
        GameTime::SetServerTime(kEnd - 30);
        // The event is raised directly, without a message from the server, so nothing but the
        // redraw is tested.
        w.answer->Raise();
        // Starting with the text right after the redraw also means that back() below has an
        // element to read.
        std::vector<std::string> seen{TextOf(w.text)};
        // Twenty steps of a tenth are two seconds, thus two changes after the first text. A second
        // countdown still running would add texts or bring an earlier one back.
        for (int32_t step = 0; step < 20; ++step) {
            RunSeconds(0.1);
            if (const std::string text = TextOf(w.text); text != seen.back()) {
                seen.push_back(text);
            }
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"Ends in 30s", "Ends in 29s", "Ends in 28s"}));
        manager->Close(w.id());
        Settle();
    }
}

TEST_F(ActivityGiftWindows, TheWindowsOfActivitiesThatEndTogetherSayTheSameTimeLeftWhateverTheZone)
{
    const struct {
        Ref<WindowID> (*id)();
        int32_t menu;
        std::string_view text;
    } windows[] = {{&WindowIDsStatic::ActivityGiftWindow, 100301, "ActivityGiftWindow/CountDown"},
                   {&WindowIDsStatic::ActivityLineGiftWindow, 100302, "ActivityLineGiftWindow/EndTime"},
                   {&WindowIDsStatic::ActivitySignInWindow, 100303, "ActivitySignInWindow/Time"}};
    // Changed after Start, which set the zone to UTC, and before a window opens.
    GameTime::SetTimeZone(8 * 3600);
    std::vector<std::string> said;
    for (const auto& w : windows) {
        // Set again for each window, because opening and closing one lets time go by.
        GameTime::SetServerTime(kNoon + kDay);
        OpenMenu(w.id(), w.menu);
        said.push_back(TextOf(w.text));
        manager->Close(w.id());
        Settle();
    }
    // The windows are compared with the first one's text and not with a fixed one: what matters is
    // that the three agree.
    EXPECT_EQ(said, std::vector<std::string>(3, said.front()));
}

TEST_F(ActivityGiftWindows, AtTheActivitysEndTheGiftsAndSignInSayNoTimeIsLeftAndTheLineSaysNothing)
{
    // The end is seven days after the midnight that began the role's first day. That midnight is
    // 12 hours before noon, so 6 days and 12 hours remain.
    constexpr int32_t kEnd = kNoon + 6 * kDay + 12 * 3600;
    const struct {
        Ref<WindowID> (*id)();
        int32_t menu;
        std::string_view text, atTheEnd;
    } windows[] = {{&WindowIDsStatic::ActivityGiftWindow, 100301, "ActivityGiftWindow/CountDown", "Ends in 0s"},
                   {&WindowIDsStatic::ActivityLineGiftWindow, 100302, "ActivityLineGiftWindow/EndTime", ""},
                   {&WindowIDsStatic::ActivitySignInWindow, 100303, "ActivitySignInWindow/Time", "Ends in 0s"}};
    for (const auto& w : windows) {
        // The line leaves its text as it was once the end has passed: the times run from the latest back.
        for (const int32_t beforeEnd : {-30, 0, 1}) {
            SCOPED_TRACE(testing::Message() << w.text << ", " << beforeEnd << " s before the end");
            // A negative number lies past the end: -30 sets the clock 30 seconds after it. At 0
            // the activity already counts as over, and at 1 the three windows still say "Ends in
            // 1s".
            GameTime::SetServerTime(kEnd - beforeEnd);
            OpenMenu(w.id(), w.menu);
            EXPECT_EQ(TextOf(w.text), beforeEnd == 1 ? "Ends in 1s" : w.atTheEnd);
            manager->Close(w.id());
            Settle();
        }
    }
}

TEST_F(ActivityGiftWindows, TheSignInListsTheDaysClaimedBeforeTheRestEachPartInTheTablesOrder)
{
    // Days out of the table's order, so that the two parts can be told from a sort by day.
    RestartWith({}, {{"ActivitySignin", "id,activity_id,day,item_1,item_1_num\n"
                                        "1,1103,3,201,1\n2,1103,1,201,1\n3,1103,2,201,1\n4,1103,4,201,1\n"}});
    Connect();
    Start();
    // Two days signed, the last of them yesterday, so the third can be claimed today.
    Receive(Wire::G2U_ActivitySignInInfo{.type = kFromRoleCreation, .id = 1103, .days = 2, .signInTime = kNoon - kDay});
    OpenMenu(WindowIDsStatic::ActivitySignInWindow(), 100303);
    // The table lists days 3, 1, 2 and 4. Days 1 and 2 are claimed and move to the front, then 3
    // and 4 follow. The second field names the part that a cell must show: a received mark, a
    // claim button or a description.
    const struct {
        std::string_view day, shows;
    } cells[] = {{"Day 1", "BtnReceived"}, {"Day 2", "BtnReceived"}, {"Day 3", "BtnGet"}, {"Day 4", "TxtDesc"}};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(cells[i].day);
        const std::string cell = fmt::format("ActivitySignInWindow/Days/#{}/", i + 1);
        EXPECT_EQ(TextOf(cell + "TxtDay"), cells[i].day);
        EXPECT_TRUE(Exists(cell + std::string(cells[i].shows)));
        EXPECT_EQ(Exists(cell + "BtnGet"), cells[i].shows == "BtnGet") << "only the day after the last is claimed";
    }
}

/// A window reads its texts once, when it is first made, so each language needs a run of its own.
class ActivityGiftWindowsIn : public ActivityGiftWindows, public testing::WithParamInterface<OrvenKit::Language> {
protected:
    // The base class has started the game by now but opened no window, so the language is in place
    // before the test's window reads its texts.
    ActivityGiftWindowsIn() { DBConfig::Language::SetCurrent(GetParam()); }
    static bool English() { return GetParam() == OrvenKit::Language::en; }
};

TEST_P(ActivityGiftWindowsIn, TheBigPrizesNoticeSaysWhatToDoAndCloses)
{
    Open(WindowIDsStatic::ActivityBigRewardTipsWindow());
    // The texts are compared in full, so a window that fell back to the other language would not
    // pass.
    EXPECT_EQ(TextOf("ActivityBigRewardTipsWindow/Found"),
              English() ? "This box held the big prize" : "这个宝箱里藏着大奖");
    // A name for each language, so that one run does not write over the other's picture.
    Screenshot(English() ? "big-prize-en" : "big-prize-zh");
    Tap("ActivityBigRewardTipsWindow/BtnClose");
    EXPECT_FALSE(Exists("ActivityBigRewardTipsWindow"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ActivityGiftWindowsIn,
                         testing::Values(OrvenKit::Language::en, OrvenKit::Language::zh));

} // namespace
} // namespace TansyGame
