#include "engine/core/Clock.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/ActivityMessages.h"
#include "game/messages/CommonMessages.h"
#include "game/net/Send.h"
#include "game/signals/ActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <functional>
#include <map>
#include <string_view>

using namespace TansyGame;

namespace {

constexpr int32_t kGold = 201;
constexpr int32_t kDiamonds = 202;
constexpr int32_t kFromRoleCreation = 1;
constexpr uint8_t kAdvertForAGift = 4;

/// The first week's gifts (activity 1101) and sign-in (1103) against the development server, on the sample's
/// tables, for a role made at noon.
class ActivityGiftServer : public Testing::ManagerTest {
protected:
    /// `timeZone` is the server's, in seconds east of UTC.
    explicit ActivityGiftServer(const Testing::InlineTables& tables = {}, int32_t timeZone = 0)
    {
        realmOptions.timeZone = timeZone;
        Testing::LoadSampleTables(tables);
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetActivityManager::Create();
        Sig().Activity.ActivityShopGoodsBuyResult.Add(this, [this] { ++claims; });
        Sig().Activity.ActivitySignInResult.Add(this, [this] { ++signIns; });
        LogIn();
    }
    ~ActivityGiftServer() override
    {
        NetActivityManager::Destroy();
        NetStage::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetActivityManager& activities() { return NetActivityManager::sharedInstance(); }
    static int32_t held(int32_t item) { return NetItem::sharedInstance().GetItemNumByID(item); }

    void Claim(int32_t gift)
    {
        activities().RequestActivityShopBuy(kFromRoleCreation, 1101, gift);
        Exchange();
    }
    void SignIn(int32_t day)
    {
        activities().RequestActivitySignInGet(kFromRoleCreation, 1103, day);
        Exchange();
    }

    /// As the login flow does, the manager forgets what the last login told it.
    void LogInAgain()
    {
        activities().Init();
        LogIn();
    }

    int32_t claims = 0;
    int32_t signIns = 0;
};

TEST_F(ActivityGiftServer, AGiftIsClaimedFreeThenForVideosAndNoMore)
{
    // 110102: one free claim and two after videos, 20 diamonds and 200 gold each.
    Claim(110102);
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(held(kDiamonds), 20);
    Claim(110102);
    EXPECT_EQ(claims, 1) << "the second claim needs a video";
    Send<Msg::U2G_AdBegin>({.type = kAdvertForAGift, .id = 110101});
    Exchange();
    Claim(110102);
    EXPECT_EQ(claims, 1) << "a video for another gift";
    for (int32_t video = 0; video < 3; ++video) {
        Send<Msg::U2G_AdBegin>({.type = kAdvertForAGift, .id = 110102});
        Exchange();
        Claim(110102);
    }
    EXPECT_EQ(claims, 3) << "past its free claim and its two videos";
    EXPECT_EQ(held(kDiamonds), 60);
    EXPECT_EQ(held(kGold), 600);

    for (const int32_t refused : {110105, 110106, 999}) {
        SCOPED_TRACE(refused);
        Claim(refused);
        EXPECT_EQ(claims, 3) << "hidden, locked by stage 1005, or no such gift";
    }
    LogInAgain();
    const Msg::ActivityShopGoodsInfo* record = activities().GetActivityShopGoods(kFromRoleCreation, 1101, 110102);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_buyCount, 3);
}

// Each refusal of a gift or a day signed for is said in the words of its own reason.
TEST_F(ActivityGiftServer, EachRefusalOfAGiftOrASignInIsSaidForItsReason)
{
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    const auto claim = [this](int32_t gift) { return [this, gift] { Claim(gift); }; };
    const auto signIn = [this](int32_t day) { return [this, day] { SignIn(day); }; };
    const auto video = [this] {
        Send<Msg::U2G_AdBegin>({.type = kAdvertForAGift, .id = 110102});
        Exchange();
        Claim(110102);
    };
    struct Case {
        std::string_view what;
        std::function<void()> ask;
        std::string_view tip;
    };
    const Case cases[] = {
        {"no such gift", claim(999), "No such gift"},
        {"a hidden gift", claim(110105), "That gift is not open yet"},
        {"a gift of stage 1005", claim(110106), "That gift is not open yet"},
        {"the free claim", claim(110102), ""},
        {"a second claim without a video", claim(110102), "Watch the video first"},
        {"a claim after a video", video, ""},
        {"another", video, ""},
        {"past the free claim and two videos", video, "Claimed as often as it can be"},
        {"no such day", signIn(999999), "No such day"},
        {"day 2 before day 1", signIn(110302), "Sign in day by day"},
        {"day 1", signIn(110301), ""},
        {"day 2 on day 1", signIn(110302), "Signed in today already"},
        {"the week's gift after the week",
         [this] {
             Engine::Clock::Advance(9 * 24 * 3600);
             Claim(110101);
         },
         "The activity is over"},
        {"the week's sign-in after the week", signIn(110302), "The sign-in is over"},
    };
    Testing::ShownTips tips;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.ask();
        log.Clear();
        EXPECT_EQ(tips.Take(), Testing::ShownTips::Only(c.tip));
    }
    EXPECT_EQ(claims, 3);
    EXPECT_EQ(signIns, 1);
}

TEST_F(ActivityGiftServer, AVideoWatchedPaysOneClaimOnly)
{
    // 110102: one free claim and two after videos.
    Claim(110102);
    Send<Msg::U2G_AdBegin>({.type = kAdvertForAGift, .id = 110102});
    Exchange();
    Claim(110102);
    Claim(110102);
    EXPECT_EQ(claims, 2) << "the second after the video wants a video of its own";
    EXPECT_EQ(held(kDiamonds), 40);
}

TEST_F(ActivityGiftServer, ASignInIsOneDayAServerDayInOrder)
{
    SignIn(110302);
    EXPECT_EQ(signIns, 0) << "day 2 before day 1";
    SignIn(110301);
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(held(kGold), 500);
    SignIn(110302);
    EXPECT_EQ(signIns, 1) << "a second in one server day";

    Engine::Clock::Advance(12 * 3600 + 60);
    SignIn(110303);
    EXPECT_EQ(signIns, 1) << "day 3 before day 2";
    SignIn(110302);
    EXPECT_EQ(signIns, 2);
    LogInAgain();
    const Msg::G2U_ActivitySignInInfo* record = activities().GetActivitySignInInfo(1103);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_days, 2);
}

/// The first week's sign-in on a server eight hours east of UTC: the role is made at 20:00 there, and the day turns
/// at 16:00 in UTC.
class ActivityGiftEastOfUtc : public ActivityGiftServer {
protected:
    ActivityGiftEastOfUtc() : ActivityGiftServer({}, Testing::kEastOfUtc) {}
};

TEST_F(ActivityGiftEastOfUtc, TheNextDaysSignInWaitsForTheZonesMidnight)
{
    SignIn(110301);
    ASSERT_EQ(signIns, 1);
    for (const Testing::ZoneTurn& turn : Testing::kZoneDayTurns) {
        SCOPED_TRACE(turn.when);
        Engine::Clock::Advance(turn.wait);
        SignIn(110302);
        EXPECT_EQ(signIns, turn.turned ? 2 : 1);
        LogInAgain();
        const Msg::G2U_ActivitySignInInfo* record = activities().GetActivitySignInInfo(1103);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_days, turn.turned ? 2 : 1) << "the days signed, as the server keeps them";
    }
}

// A record kept from tables that gave the activity its days is not told once the tables give it none.
TEST_F(ActivityGiftServer, ASignInIsToldOnlyOfAnActivityThatHasDays)
{
    SignIn(110301);
    ASSERT_EQ(signIns, 1);
    Testing::InlineTables tables = Testing::SampleTables({"ActivitySignin"});
    tables["ActivitySignin"] = tables["ActivitySignin"].substr(0, tables["ActivitySignin"].find('\n') + 1);
    Testing::LoadSampleTables(tables);
    LogInAgain();
    EXPECT_EQ(activities().GetActivitySignInInfo(1103), nullptr);
}

// A day that no sign-in has, one of another activity, and one asked for by another kind of activity are refused, and
// leave the first day to be signed for.
TEST_F(ActivityGiftServer, ASignInOfADayThatTheActivityLacksIsRefused)
{
    struct Case {
        int32_t type, activity, day;
    };
    for (const Case& c : {Case{kFromRoleCreation, 1103, 999999}, Case{kFromRoleCreation, 1101, 110301},
                          Case{kFromRoleCreation + 1, 1103, 110301}}) {
        activities().RequestActivitySignInGet(c.type, c.activity, c.day);
        Exchange();
        EXPECT_EQ(signIns, 0) << c.type << " " << c.activity << " " << c.day;
    }
    EXPECT_EQ(held(kGold), 0);
    SignIn(110301);
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(held(kGold), 500);
}

/// The sign-in's first day pays four items, each in a count of its own.
class FourItemSignInTest : public ActivityGiftServer {
protected:
    FourItemSignInTest()
        : ActivityGiftServer({{"ActivitySignin", "id,activity_id,day,item_1,item_1_num,item_2,item_2_num,item_3,"
                                                 "item_3_num,item_4,item_4_num\n"
                                                 "110301,1103,1,201,500,202,20,204001,3,205001,7\n"
                                                 "110302,1103,2,201,1,202,0,,,205001,1\n"}})
    {}
};

TEST_F(FourItemSignInTest, ADayPaysEachOfItsItemsInItsOwnCount)
{
    SignIn(110301);
    ASSERT_EQ(signIns, 1);
    EXPECT_EQ(held(kGold), 500);
    EXPECT_EQ(held(kDiamonds), 20);
    EXPECT_EQ(held(204001), 3);
    EXPECT_EQ(held(205001), 7);
    // The second day pays its single gold and single stone, and no diamonds, which it names without a count.
    Engine::Clock::Advance(24 * 3600);
    EXPECT_EQ(Gained([this] { SignIn(110302); }), (std::map<int32_t, int32_t>{{kGold, 1}, {205001, 1}}));
    EXPECT_EQ(signIns, 2);
}

} // namespace
