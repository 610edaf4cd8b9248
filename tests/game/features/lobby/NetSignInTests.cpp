/*
 * Checks the sign-in manager's seven-day cycle and its loops of cumulative rewards, and the read
 * marks of the notice manager. Most tests play the server with Receive and read the state back;
 * one goes through a login and exchanges messages, so that game and server must agree on where a
 * loop ends. The claimed rewards of a loop are bits, the lowest one standing for index 1.
 */
#include "devserver/wire/NoticeWire.h"
#include "devserver/wire/SignInWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/lobby/NetNotice.h"
#include "game/features/lobby/NetSignIn.h"
#include "game/signals/MainSignals.h"
#include "game/signals/NoticeSignals.h"
#include "game/signals/Sig.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

/// Seven days of daily rewards. Loop 1 has four cumulative rewards (10011 to 10014), loop 2 one (10021).
class NetSignInTest : public ManagerTest {
protected:
    NetSignInTest()
    {
        LoadTables({{"Signin", "id,day\n1,1\n2,2\n3,3\n4,4\n5,5\n6,6\n7,7\n"},
                    {"SigninTotal", "id,index\n10011,1\n10012,2\n10013,3\n10014,4\n10021,1\n"}});
        NetSignIn::Create();
        NetNotice::Create();
    }
    ~NetSignInTest() override
    {
        NetNotice::Destroy();
        NetSignIn::Destroy();
    }

    static NetSignIn& signIn() { return NetSignIn::sharedInstance(); }
    // Leaves daySignIn at its default, so a test that needs today already claimed sends the whole
    // message itself.
    void Snapshot(uint8_t day, uint16_t loop, int8_t claimed)
    {
        Receive(Wire::G2U_SignInInfo{.dayReward = day, .totalLoop = loop, .totalLoopReward = claimed});
    }
};

TEST_F(NetSignInTest, TheSnapshotsLoopIsKeptWithinTheTable)
{
    // Past the table, the last loop shows each of its rewards claimed: loop 2's one.
    struct Case {
        uint16_t loop;
        int8_t claimed;
        uint16_t shownLoop;
        int8_t shownClaimed;
    };
    // Loop 0 is raised to 1 and keeps its bits, loop 2 is in range and stays, and loop 3 falls
    // back to 2 with its claimed bits replaced.
    for (const Case& c : {Case{0, 3, 1, 3}, Case{2, 0, 2, 0}, Case{3, 0, 2, 0b1}}) {
        SCOPED_TRACE(c.loop);
        Snapshot(0, c.loop, c.claimed);
        EXPECT_EQ(signIn().GetTotalLoop(), c.shownLoop);
        EXPECT_EQ(signIn().GetTotalLoopReward(), c.shownClaimed);
    }
}

TEST_F(NetSignInTest, DailyClaimsGoRoundTheCycle)
{
    Snapshot(7, 1, 0);
    Receive(Wire::G2U_SignInDayRewardResult{-1});
    EXPECT_EQ(signIn().GetDayReward(), 7);
    EXPECT_FALSE(signIn().GetDaySignIn());
    Receive(Wire::G2U_SignInDayRewardResult{0});
    EXPECT_EQ(signIn().GetDayReward(), 1) << "there is no day 8";
    EXPECT_TRUE(signIn().GetDaySignIn());
    EXPECT_EQ(signIn().GetTotalSignin(), 1);

    struct Case {
        uint8_t day, afterTheNight;
    };
    // Each day signed in, and then the night.
    for (const Case& c : {Case{7, 0}, Case{6, 6}}) {
        Receive(Wire::G2U_SignInInfo{.dayReward = c.day, .daySignIn = true, .totalLoop = 1});
        // Makes sure the mark is set beforehand, so that finding it cleared below is the work of
        // the night.
        ASSERT_TRUE(signIn().GetDaySignIn());
        Sig().Main.TheNextDay.Raise();
        EXPECT_EQ(signIn().GetDayReward(), c.afterTheNight);
        EXPECT_FALSE(signIn().GetDaySignIn());
    }
}

TEST_F(NetSignInTest, ClaimingTheLastRewardOfALoopBeginsTheNext)
{
    // Indexes 1 to 3 are claimed. Reward 10014 has index 4 and completes 0b1111, so the loop moves
    // on and the bits start again from 0.
    Snapshot(0, 1, 0b0111);
    Receive(Wire::G2U_SignInTotalRewardResult{10014, -2});
    EXPECT_EQ(signIn().GetTotalLoop(), 1);
    Receive(Wire::G2U_SignInTotalRewardResult{10014, 0});
    EXPECT_EQ(signIn().GetTotalLoop(), 2);
    EXPECT_EQ(signIn().GetTotalLoopReward(), 0);

    Snapshot(0, 1, 0);
    // Index 2 sets the second bit. The other three are still missing, so the loop stays.
    Receive(Wire::G2U_SignInTotalRewardResult{10012, 0});
    EXPECT_EQ(signIn().GetTotalLoop(), 1);
    EXPECT_EQ(signIn().GetTotalLoopReward(), 0b0010);
}

TEST_F(NetSignInTest, TheServerBeginsTheNextLoopWhereTheGameDoes)
{
    // Loop 1 holds four boxes: once they are claimed, the next login finds loop 2, not loop 1 claimed to its end.
    LogIn();
    for (const int32_t box : {10011, 10012, 10013, 10014}) {
        signIn().RequestSignInTotalReward(box);
        Exchange();
    }
    ASSERT_EQ(signIn().GetTotalLoop(), 2);
    // The second login brings the server's own state, which shows that the server moved on too.
    LogIn();
    EXPECT_EQ(signIn().GetTotalLoop(), 2);
    EXPECT_EQ(signIn().GetTotalLoopReward(), 0);
}

TEST_F(NetSignInTest, EveryNoticeListStartsUnread)
{
    NetNotice& notices = NetNotice::sharedInstance();
    int lists = 0;
    Sig().Notice.NoticeInfo.Add(this, [&](const Msg::G2U_NoticeInfo&) { ++lists; });
    Receive(Wire::G2U_NoticeInfo{.list = {{1, 1, "a", "b"}, {2, 1, "c", "d"}, {3, 1, "e", "f"}}});
    // Marks go by position from 0, not by notice id: 1 marks the second notice, and 5, past the
    // end, changes nothing and reads as unread.
    notices.SetNoticeStatus(1, true);
    notices.SetNoticeStatus(5, true);
    EXPECT_EQ(notices.noticeStatus(), (OrvenKit::List<bool>{false, true, false}));
    EXPECT_FALSE(notices.GetNoticeStatus(5));

    Receive(Wire::G2U_NoticeInfo{});
    EXPECT_EQ(notices.noticeStatus().Count(), 0);
    EXPECT_EQ(lists, 2) << "an empty list is told too";
}

} // namespace
