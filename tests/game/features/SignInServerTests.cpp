/*
 * Plays the daily sign-in and its boxes from the client's requests through to the development
 * server's answers. A test asks through the sign-in manager, lets Exchange carry the requests and
 * replies, and then reads the client's managers, so a value read before Exchange is still the old
 * one. Time moves only when a test advances the engine's clock, and a fresh LogIn then shows what
 * the server holds for the new day. The day within the week starts again after seven sign-ins,
 * while the total that opens the boxes runs on.
 */
#include "engine/core/Clock.h"
#include "game/features/ManagerTest.h"
#include "game/features/lobby/NetSignIn.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/messages/SignInMessages.h"
#include "game/net/NetMessageReg.h"
#include "support/game/Tables.h"

#include <cstdint>
#include <map>
#include <vector>

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kGold = 201;
constexpr int32_t kDiamonds = 202;
constexpr int32_t kDay = 24 * 3600;

/// The sign-in on the development server, on the sample's tables: day 1 gives 1000 gold, day 2 20 diamonds; loop 1's
/// boxes ask for 1, 3, 5, 7 and 10 days, the first for 500 gold.
class SignInServerTest : public ManagerTest {
protected:
    // The tables are loaded first and the login comes last, so that the managers exist by the time
    // its answers arrive.
    SignInServerTest()
    {
        LoadSampleTables();
        NetPlayer::Create();
        NetItem::Create();
        NetSignIn::Create();
        LogIn();
    }
    ~SignInServerTest() override
    {
        NetSignIn::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetSignIn& signIn() { return NetSignIn::sharedInstance(); }
    static int32_t Held(int32_t id) { return NetItem::sharedInstance().GetItemNumByID(id); }
};

TEST_F(SignInServerTest, SignOnceADayInOrderAndOpenTheBoxesOfTheDaysSignedInAll)
{
    // Both kinds of reply go into one list, so the order of the answers is checked across day
    // rewards and boxes alike.
    std::vector<int32_t> results;
    NetMessageReg replies;
    replies.Bind([&](const Msg::G2U_SignInDayRewardResult& reply) { results.push_back(reply.m_result); });
    replies.Bind([&](const Msg::G2U_SignInTotalRewardResult& reply) { results.push_back(reply.m_result); });
    EXPECT_EQ(signIn().GetDayReward(), 0);
    EXPECT_FALSE(signIn().GetDaySignIn());
    signIn().RequestSignInTotalReward(10011);
    Exchange();
    EXPECT_EQ(signIn().GetTotalLoopReward(), 0) << "no day signed yet";

    // Both requests go out before a single Exchange, so the second reaches the server on the same
    // day as the first.
    signIn().RequestSignInDayReward();
    signIn().RequestSignInDayReward();
    Exchange();
    EXPECT_EQ(signIn().GetDayReward(), 1);
    EXPECT_EQ(Held(kGold), 1000) << "the second sign-in of the day is refused";

    // After one day signed, box 10011 opens once and adds 500 gold to the day's 1000, while 10012
    // still needs three days.
    signIn().RequestSignInTotalReward(10011);
    signIn().RequestSignInTotalReward(10011);
    signIn().RequestSignInTotalReward(10012);
    signIn().RequestSignInTotalReward(10021);
    Exchange();
    EXPECT_EQ(signIn().GetTotalLoopReward(), 0b1);
    EXPECT_EQ(Held(kGold), 1500);
    using Day = Msg::SignInDayRefusal;
    using Box = Msg::SignInBoxRefusal;
    EXPECT_EQ(results, (std::vector<int32_t>{Box::kNotReached, 0, Day::kSignedToday, 0, Box::kClaimedBefore,
                                             Box::kNotReached, Box::kNoSuchBox}))
        << "each refused for its reason";
    // The handlers fill a local list, and the next day's sign-in is not meant to be recorded.
    replies.Dispose();

    Engine::Clock::Advance(kDay);
    LogIn();
    EXPECT_FALSE(signIn().GetDaySignIn());
    signIn().RequestSignInDayReward();
    Exchange();
    EXPECT_EQ(signIn().GetDayReward(), 2);
    EXPECT_EQ(signIn().GetTotalSignin(), 2);
    EXPECT_EQ(Held(kDiamonds), 20);
}

TEST_F(SignInServerTest, ADaysRewardPaysEachOfItsItemsInItsOwnCount)
{
    // A week of one day, whose reward holds four items in counts of their own, one of them a single diamond.
    LoadSampleTables({{"Signin", "id,day,item_1,item_1_num,item_2,item_2_num,item_3,item_3_num,item_4,item_4_num\n"
                                 "1,1,201,1000,202,1,205001,3,206001,4\n"}});
    // The whole map is compared, so an item too many fails as surely as a count taken from another
    // item's column.
    EXPECT_EQ(Gained([] { signIn().RequestSignInDayReward(); }),
              (std::map<int32_t, int32_t>{{kGold, 1000}, {kDiamonds, 1}, {205001, 3}, {206001, 4}}));
    EXPECT_EQ(Held(kGold), 1000) << "as the client is told";
    EXPECT_EQ(Held(kDiamonds), 1);
    EXPECT_EQ(Held(205001), 3);
    EXPECT_EQ(Held(206001), 4);
}

TEST_F(SignInServerTest, ADaysRewardThatNeedsAPlaceTheBagLacksWaitsForOne)
{
    // The currencies' tab holds one kind: diamonds held leave no place for day 1's gold.
    LoadSampleTables({{"ItemBag", "id,name,showUI,maxCell\n1,0,0,1"}});
    struct Case {
        int32_t diamonds;
        int32_t day, gold;
    };
    // The clock stands still between the cases: the refusal with 5 diamonds must leave the day
    // unsigned, or the second try would be refused as signed today.
    for (const Case& c : {Case{5, 0, 0}, Case{0, 1, 1000}}) {
        SCOPED_TRACE(c.diamonds);
        HoldOnServer(kDiamonds, c.diamonds);
        signIn().RequestSignInDayReward();
        Exchange();
        EXPECT_EQ(signIn().GetDayReward(), c.day);
        EXPECT_EQ(signIn().GetDaySignIn(), c.day != 0);
        EXPECT_EQ(Held(kGold), c.gold);
    }
}

TEST_F(SignInServerTest, AWeekClaimedToItsEndStartsAgainTheNextDay)
{
    // The clock also advances after the seventh sign-in, so the login below falls on the eighth
    // day and finds the week at 0.
    for (int32_t day = 1; day <= 7; ++day) {
        signIn().RequestSignInDayReward();
        Exchange();
        Engine::Clock::Advance(kDay);
    }
    LogIn();
    EXPECT_EQ(signIn().GetDayReward(), 0);
    signIn().RequestSignInDayReward();
    Exchange();
    EXPECT_EQ(signIn().GetDayReward(), 1);
    // Seven sign-ins of the finished week and one of the new: the total does not start again with
    // the week.
    EXPECT_EQ(signIn().GetTotalSignin(), 8);
}

// Ten days signed open all five boxes of the first loop, the fifth too, and the next loop begins.
TEST_F(SignInServerTest, TheFifthBoxOfALoopOpensAndEndsTheLoop)
{
    // Ten sign-ins run past the week's end, so the fifth box depends on the total and not on the
    // day of the week.
    for (int32_t day = 1; day <= 10; ++day) {
        signIn().RequestSignInDayReward();
        Exchange();
        Engine::Clock::Advance(kDay);
    }
    for (int32_t box = 10011; box <= 10015; ++box) {
        signIn().RequestSignInTotalReward(box);
    }
    Exchange();
    EXPECT_EQ(signIn().GetTotalLoop(), 2);
    // The five claimed boxes leave no bit behind: the mask belongs to the current loop, and none
    // of loop 2's boxes is claimed.
    EXPECT_EQ(signIn().GetTotalLoopReward(), 0);
}

TEST_F(SignInServerTest, ALoginOnTheDayOfTheWeeksLastSignInShowsTheWholeWeekSigned)
{
    for (int32_t day = 1; day <= 7; ++day) {
        // Advancing before each sign-in but the first leaves the clock on the seventh day, where
        // the finished week must still read 7 and not yet 0.
        if (day > 1) {
            Engine::Clock::Advance(kDay);
        }
        signIn().RequestSignInDayReward();
        Exchange();
    }
    LogIn();
    EXPECT_EQ(signIn().GetDayReward(), 7);
    EXPECT_TRUE(signIn().GetDaySignIn());
}

} // namespace
