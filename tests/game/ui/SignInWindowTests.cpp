/*
 * Plays the server's part towards the sign-in window: apart from the test that calls SegmentFill
 * directly, each test hands the client a G2U_SignInInfo, opens the window and reads its nodes by
 * path. Taps go in the other direction, and TakeSent shows which claims they sent. The fixture
 * keeps NetSignIn alive around each test body, since the window draws its state from the messages
 * received. The state has to arrive before Open, and a short run or Settle comes before most of
 * the checks, so that the window has had frames in which to draw. Boxes and bar segments are
 * numbered from 1 to 5, and segment n ends at box n.
 */
#include "devserver/wire/SignInWire.h"
#include "engine/ui/images/Image.h"
#include "game/features/lobby/NetSignIn.h"
#include "game/net/GameTime.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/signin/SignInWindow.h"

#include <fmt/format.h>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

// Tips and the reward preview are windows of their own, so their paths are written out in full
// instead of going through At.
constexpr std::string_view kRoot = "SignInWindow/Mask/SceneObject/";

/// The sign-in on the content's tables: loop 1's last box asks for 10 days, loop 2's for 15, 20, 25, 30 and 35.
class SignInWindows : public Testing::BattleWindowTest {
protected:
    // The constructor runs before the test body, so the sign-in exists when the first message is
    // received. A test that calls RestartWith creates it again itself.
    SignInWindows() { NetSignIn::Create(); }
    ~SignInWindows() override { NetSignIn::Destroy(); }

    static std::string At(std::string_view path) { return std::string(kRoot) + std::string(path); }
    // Gives how full one part of the bar is, from 0 to 1. The window must be open and the segment
    // must have an Image, because the component is used without a check.
    static float Fill(int32_t segment)
    {
        return Node(At("TotalSignIn/Process/Fill" + std::to_string(segment)))->GetComponent<Image>()->fillAmount();
    }
};

TEST_F(SignInWindows, LightTheNextDayOnlyAndClaimItByItsCellOrItsReward)
{
    // Three days are claimed and daySignIn is left out, so today's claim is still open and day 4
    // is the one to light.
    Receive(Wire::G2U_SignInInfo{.dayReward = 3, .totalSignin = 32, .totalLoop = 2});
    Open(WindowIDsStatic::SignInWindow());
    RunSeconds(0.3);
    for (int32_t day = 1; day <= 7; ++day) {
        const std::string cell = At("DaySignIn/Day" + std::to_string(day));
        EXPECT_EQ(Exists(cell + "/light"), day == 4) << day;
        EXPECT_EQ(Exists(cell + "/Day/Geted"), day <= 3) << day;
    }
    EXPECT_EQ(TextOf(At("DaySignIn/Day4/Day/Text")), "Day 4");
    EXPECT_EQ(TextOf(At("TotalSignIn/Days/Text")), "32");
    // 32 days in loop 2: the boxes at 15 to 30 are reached, the one at 35 two fifths of the way.
    EXPECT_FLOAT_EQ(Fill(1), 1);
    EXPECT_FLOAT_EQ(Fill(5), 0.4F);
    // Box 4 asks for 30 days and 32 are signed, so it can be claimed; box 5 asks for 35 and stays
    // dark.
    EXPECT_TRUE(Exists(At("TotalSignIn/Total4/light")));
    EXPECT_FALSE(Exists(At("TotalSignIn/Total5/light")));
    Screenshot("signin");

    // A day that cannot be claimed says why instead of asking.
    Tap(At("DaySignIn/Day5/Day/Text"));
    // TakeSent also empties what it returns, so each check sees only the messages sent since the
    // one before.
    EXPECT_TRUE(TakeSent<Wire::U2G_SignInDayReward>().empty()) << "day 5 is not today's";
    EXPECT_EQ(TextOf("RollUpTipsWindow/#-1"), "Day 5 comes once the days before it are claimed");
    Tap(At("DaySignIn/Day2/Day/Text"));
    EXPECT_EQ(TextOf("RollUpTipsWindow/#-1"), "Day 2 is claimed");
    // The tap lands on the reward's icon inside the cell, not on the cell's text, and has to claim
    // the day just the same.
    Tap(At("DaySignIn/Day4/Day/EquipItem"));
    EXPECT_EQ(TakeSent<Wire::U2G_SignInDayReward>().size(), 1U) << "today's reward claims the day";

    // Only the result comes back, with no new G2U_SignInInfo, so the client itself has to move
    // from three claimed days to four.
    Receive(Wire::G2U_SignInDayRewardResult{.result = 0});
    Settle();
    EXPECT_TRUE(Exists(At("DaySignIn/Day4/Day/Geted")));
    EXPECT_FALSE(Exists(At("DaySignIn/Day5/light"))) << "one a day";
    Tap(At("DaySignIn/Day5/Day/Text"));
    EXPECT_TRUE(TakeSent<Wire::U2G_SignInDayReward>().empty());
    // Day 5 gave another tip before the claim. Now it is the next in line and only has to wait for
    // tomorrow.
    EXPECT_EQ(TextOf("RollUpTipsWindow/#-1"), "Come back tomorrow to claim day 5");

    Tap(At("TotalSignIn/Total4/Box"));
    // Row 10024 is the fourth box of loop 2. If nothing was sent, at(0) throws and the test fails
    // there instead of reading past the end.
    EXPECT_EQ(TakeSent<Wire::U2G_SignInTotalReward>().at(0).cfgId, 10024);
}

// Each case is one state of the server, with one letter for each day: the letter at index day - 1
// gives the light, the claim sent and the tip expected for that day.
TEST_F(SignInWindows, EachDayIsDrawnAsClaimedTodaysOrToComeAndATapOnOneNotTodaysSaysWhich)
{
    // c: claimed, t: today's to claim, n: the next, once today's is claimed, l: a later one.
    struct Case {
        uint8_t claimed;
        bool signedToday;
        std::string_view days;
    };
    // After the seventh day the cycle starts again, the marks staying until the day's reset.
    const Case cases[] = {
        {0, false, "tllllll"}, {3, false, "ccctlll"}, {3, true, "cccnlll"}, {6, true, "ccccccn"}, {7, false, "tcccccc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        Receive(Wire::G2U_SignInInfo{
            .dayReward = c.claimed, .daySignIn = c.signedToday, .totalSignin = 10, .totalLoop = 2});
        Open(WindowIDsStatic::SignInWindow());
        for (int32_t day = 1; day <= 7; ++day) {
            SCOPED_TRACE(day);
            const char state = c.days[static_cast<size_t>(day - 1)];
            const std::string cell = At("DaySignIn/Day" + std::to_string(day));
            EXPECT_EQ(Exists(cell + "/light"), state == 't');
            // The mark follows the count, not the letter. With seven claimed and a new cycle
            // begun, day 1 is both lit and marked, as 1 <= 7.
            EXPECT_EQ(Exists(cell + "/Day/Geted"), day <= c.claimed);
            Tap(cell + "/Day/Text");
            const size_t sent = TakeSent<Wire::U2G_SignInDayReward>().size();
            EXPECT_EQ(sent, state == 't' ? 1U : 0U);
            // A claim gives no tip to compare. No result is sent back either, so the state stays
            // as received and the days after this one keep their letters.
            if (state == 't') {
                continue;
            }
            const std::string tip = state == 'c' ? fmt::format("Day {} is claimed", day)
                                    : state == 'n'
                                        ? fmt::format("Come back tomorrow to claim day {}", day)
                                        : fmt::format("Day {} comes once the days before it are claimed", day);
            EXPECT_EQ(TextOf("RollUpTipsWindow/#-1"), tip);
            // Take removes the lines it counts, otherwise a tip that returns in a later case, such
            // as the one for day 1, would count twice.
            EXPECT_EQ(log.Take("[Tips]: " + tip), 1) << "told once";
        }
        manager->Close(WindowIDsStatic::SignInWindow());
        Settle();
    }
}

TEST_F(SignInWindows, EachRewardShowsItsOwnCountAndABoxOpensAtExactlyItsDays)
{
    // 30 days in loop 2, its first three boxes claimed: the fourth asks for exactly 30.
    Receive(Wire::G2U_SignInInfo{.dayReward = 3, .totalSignin = 30, .totalLoop = 2, .totalLoopReward = 0b111});
    Open(WindowIDsStatic::SignInWindow());
    RunSeconds(0.3);
    EXPECT_TRUE(Exists(At("TotalSignIn/Total4/light")));
    EXPECT_FALSE(Exists(At("TotalSignIn/Total4/Geted")));
    EXPECT_EQ(TextOf(At("DaySignIn/Day4/Day/EquipItem/Num")), "2000");
    // A day with one reward draws it in EquipItem, while a day with several numbers them from
    // EquipItem1.
    EXPECT_EQ(TextOf(At("DaySignIn/Day7/Day/EquipItem2/Num")), "5000") << "the seventh day's second reward";
    // The last day claimed is claimed, not to come.
    Tap(At("DaySignIn/Day3/Day/Text"));
    EXPECT_EQ(TextOf("RollUpTipsWindow/#-1"), "Day 3 is claimed");
    // A box not reached shows what it holds, with its count.
    Tap(At("TotalSignIn/Total5/Box"));
    EXPECT_TRUE(TakeSent<Wire::U2G_SignInTotalReward>().empty());
    EXPECT_EQ(TextOf("RewardPreviewWindow/PopBg/#1/Num"), "120");
}

TEST_F(SignInWindows, ADayShowsOnlyTheRewardsItHas)
{
    // Day 3 has a count of no item; day 7 has two rewards, and a third of no count.
    Testing::LoadSampleTables(
        {{"Signin", "id,day,item_1,item_1_num,item_2,item_2_num,item_3,item_3_num,item_4,item_4_num\n"
                    "1,1,201,1000,,,,,,\n2,2,202,20,,,,,,\n3,3,0,10,,,,,,\n4,4,201,2000,,,,,,\n"
                    "5,5,202,30,,,,,,\n6,6,102,20,,,,,,\n7,7,202,100,201,5000,102,0,,\n"}});
    // With two days claimed, day 3 is today's, so the day without a reward is also the one that
    // has to light.
    Receive(Wire::G2U_SignInInfo{.dayReward = 2, .totalSignin = 2, .totalLoop = 1});
    Open(WindowIDsStatic::SignInWindow());
    struct Case {
        std::string_view icon;
        bool shown;
    };
    for (const Case& c :
         {Case{"Day2/Day/EquipItem", true}, Case{"Day3/Day/EquipItem", false}, Case{"Day7/Day/EquipItem1", true},
          Case{"Day7/Day/EquipItem2", true}, Case{"Day7/Day/EquipItem3", false}, Case{"Day7/Day/EquipItem4", false}}) {
        SCOPED_TRACE(c.icon);
        EXPECT_EQ(Exists(At("DaySignIn/" + std::string(c.icon))), c.shown);
    }
    EXPECT_TRUE(Exists(At("DaySignIn/Day3/light"))) << "a day without a reward is claimed all the same";
}

TEST_F(SignInWindows, TheDaysSignedInTakeTheWordOfTheirNumber)
{
    // Zero takes the plural too, so a test for "more than one" would give the wrong word for it.
    for (const auto& [total, unit] : {std::pair{0, "Days"}, std::pair{1, "Day"}, std::pair{2, "Days"}}) {
        SCOPED_TRACE(total);
        Receive(Wire::G2U_SignInInfo{.totalSignin = total, .totalLoop = 1});
        Open(WindowIDsStatic::SignInWindow());
        EXPECT_EQ(TextOf(At("TotalSignIn/Days/Unit")), unit);
        manager->Close(WindowIDsStatic::SignInWindow());
        Settle();
    }
}

TEST_F(SignInWindows, StartTheCycleAgainAfterTheSeventhDayAndShowTheLastLoopClaimedPastTheTable)
{
    // The table ends with loop 2, so loop 3 has no boxes of its own. The window falls back to loop
    // 2, whose last box asks for 35, and shows all five as claimed.
    Receive(Wire::G2U_SignInInfo{.dayReward = 7, .totalSignin = 40, .totalLoop = 3});
    Open(WindowIDsStatic::SignInWindow());
    RunSeconds(0.3);
    EXPECT_TRUE(Exists(At("DaySignIn/Day1/light"))) << "no eighth day: the first is next";
    EXPECT_TRUE(Exists(At("DaySignIn/Day7/Day/Geted")));
    for (int32_t box = 1; box <= 5; ++box) {
        const std::string cell = At("TotalSignIn/Total" + std::to_string(box));
        EXPECT_TRUE(Exists(cell + "/Geted")) << box;
        EXPECT_FALSE(Exists(cell + "/light")) << box;
        EXPECT_FLOAT_EQ(Fill(box), 1) << box;
    }
    EXPECT_EQ(TextOf(At("TotalSignIn/Total5/Text")), "35");
}

TEST_F(SignInWindows, ClaimingTheTablesLastBoxLeavesItsLoopShownClaimedWithTheBarFull)
{
    // Loop 2 is the table's last: its first four boxes claimed, 40 days signed.
    Receive(Wire::G2U_SignInInfo{.dayReward = 3, .totalSignin = 40, .totalLoop = 2, .totalLoopReward = 0b1111});
    Open(WindowIDsStatic::SignInWindow());
    RunSeconds(0.3);
    // An ASSERT, because the claim and all that follows mean nothing if the last box is not open.
    ASSERT_TRUE(Exists(At("TotalSignIn/Total5/light")));
    Tap(At("TotalSignIn/Total5/Box"));
    ASSERT_EQ(TakeSent<Wire::U2G_SignInTotalReward>().at(0).cfgId, 10025);
    Receive(Wire::G2U_SignInTotalRewardResult{.cfgId = 10025, .result = 0});
    RunSeconds(0.3);
    // So it stays in a window made anew past the table's loops, as after the lobby's windows were unloaded.
    for (const bool anew : {false, true}) {
        SCOPED_TRACE(anew ? "made anew" : "as claimed");
        if (anew) {
            manager->Close(WindowIDsStatic::SignInWindow());
            // Closing alone is not enough here: the window is unloaded so that the next Open has
            // to build it from the state in NetSignIn.
            manager->UnloadWindows({WindowIDsStatic::SignInWindow()});
            RunFrames();
            Open(WindowIDsStatic::SignInWindow());
            RunSeconds(0.3);
        }
        const std::string_view days[] = {"15", "20", "25", "30", "35"};
        for (int32_t box = 1; box <= 5; ++box) {
            SCOPED_TRACE(box);
            const std::string cell = At("TotalSignIn/Total" + std::to_string(box));
            EXPECT_TRUE(Exists(cell + "/Geted"));
            EXPECT_FALSE(Exists(cell + "/light"));
            EXPECT_EQ(TextOf(cell + "/Text"), days[box - 1]);
            EXPECT_FLOAT_EQ(Fill(box), 1);
        }
        // A box of the loop done claims nothing.
        Tap(At("TotalSignIn/Total5/Box"));
        EXPECT_TRUE(TakeSent<Wire::U2G_SignInTotalReward>().empty());
        TapAt({10, 10});
    }
}

TEST_F(SignInWindows, SevenDaysFillTheBarUpToTheThirdBox)
{
    // The restart puts other tables under the game, so the connection and NetSignIn are made again
    // before the state is received.
    RestartWith({}, {{"SigninTotal", "id,index,days\n10011,1,2\n10012,2,5\n10013,3,10\n10014,4,15\n10015,5,20\n"}});
    Connect();
    NetSignIn::Create();
    Receive(Wire::G2U_SignInInfo{.daySignIn = true, .totalSignin = 7, .totalLoop = 1});
    Open(WindowIDsStatic::SignInWindow());
    RunSeconds(0.3);
    // Seven days pass the boxes at 2 and 5 and stand at (7 - 5) / (10 - 5) = 0.4 of the way to the
    // one at 10.
    const float fills[] = {1, 1, 0.4F, 0, 0};
    for (int32_t box = 1; box <= 5; ++box) {
        EXPECT_FLOAT_EQ(Fill(box), fills[box - 1]) << box;
    }
    EXPECT_TRUE(Exists(At("TotalSignIn/Total2/light")));
    EXPECT_FALSE(Exists(At("TotalSignIn/Total3/light")));
}

TEST_F(SignInWindows, ALoopOfFewerBoxesFillsItsOwnAndLeavesTheRestEmpty)
{
    // Only three rows, so boxes 4 and 5 have no days to count towards: their parts stay at 0 and
    // nothing may be logged as an error.
    RestartWith({}, {{"SigninTotal", "id,index,days\n10011,1,2\n10012,2,5\n10013,3,10\n"}});
    Connect();
    NetSignIn::Create();
    Receive(Wire::G2U_SignInInfo{.daySignIn = true, .totalSignin = 7, .totalLoop = 1});
    Open(WindowIDsStatic::SignInWindow());
    RunSeconds(0.3);
    const float fills[] = {1, 1, 0.4F, 0, 0};
    for (int32_t box = 1; box <= 5; ++box) {
        EXPECT_FLOAT_EQ(Fill(box), fills[box - 1]) << box;
    }
    EXPECT_TRUE(log.errors().empty()) << "a box the loop lacks is no fault";
}

TEST_F(SignInWindows, FillAPartOfTheBarBetweenItsTwoBoxes)
{
    // The share is (total - prev) / (cur - prev), held between 0 and 1: 36 would give 1.2 and
    // counts as 1, 29 would give -0.2 and counts as 0. With prev equal to cur that division has no
    // answer, so the case needs a rule of its own.
    const struct {
        int32_t total, prev, cur;
        float fill;
    } cases[] = {{32, 30, 35, 0.4F},
                 {35, 30, 35, 1},
                 {36, 30, 35, 1},
                 {29, 30, 35, 0},
                 {30, 30, 35, 0},
                 // Two boxes that ask for the same days: the part between them is full once they are reached.
                 {30, 30, 30, 1},
                 {29, 30, 30, 0}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(SignInWindow::SegmentFill(c.total, c.prev, c.cur), c.fill) << c.total;
    }
}

TEST_F(SignInWindows, TheResetCountdownRunsToTheDaysEndNotTheWeeks)
{
    // A Wednesday at 13:19:30: the day ends in 10 h 40 min, the week four days later.
    GameTime::SetServerTime(1'768'396'770);
    Receive(Wire::G2U_SignInInfo{.dayReward = 3, .totalSignin = 32, .totalLoop = 2});
    Open(WindowIDsStatic::SignInWindow());
    RunSeconds(0.3);
    // Exactly 10 h 40 min 30 s are left when the time is set. The 0.3 s run takes off less than a
    // second, and the text leaves the seconds out.
    EXPECT_EQ(TextOf(At("DaySignIn/Time/Text")), "Resets in 10h 40m");
}

} // namespace
} // namespace TansyGame
