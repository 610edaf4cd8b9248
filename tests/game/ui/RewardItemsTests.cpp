/*
 * Checks three reward cells, a sign-in day, a free reward and a daily stage, against small tables
 * written here and a server clock eight hours ahead of universal time. The fixture restarts the
 * game with those tables and a template holding the cells, creates the managers and opens the
 * window. A test then sets the clock, the used counts or the cleared stage before it calls
 * SetData, since the cell draws from them, and reads the buttons and texts.
 */
#include "devserver/wire/ShopWire.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetStage.h"
#include "game/net/GameTime.h"
#include "game/tables/Activity.h"
#include "game/tables/ActivitySignin.h"
#include "game/tables/DailyMaps.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/rewards/RewardItems.h"

namespace TansyGame {
namespace {

// Seconds the server's clock is ahead of universal time. ServerTime takes them off again, so hour
// 7 of day 0 is kDay - 3600, on the universal day before.
constexpr int32_t kZone = 8 * 3600;
// Midnight at the start of a universal day, 1,728,000,000 s, which still fits an int32_t with the
// few days added.
constexpr int32_t kDay = 20'000 * 86400;

constexpr std::string_view kRows = R"(
use "ui"
local rewards = require "rewardcells"
template("UI/Window/Prefabs/RewardRows", box "RewardRows" {
    component "CommonBgWindow" {},
    column "Rows" {
        size = {900, 1400}, at = "top", pos = {0, -100},
        rewards.signDay "Sign" {},
        rewards.freeReward "Free" {},
        rewards.dailyStage "Daily" {},
    },
})
)";

/// Activity 7 signs in over three days. Free reward 4 is free once and twice for adverts, 5 free twice. Daily stage 21
/// opens once main stage 1002 is cleared, twice a day.
class RewardRows : public Testing::BattleWindowTest {
protected:
    RewardRows()
    {
        RestartWith(
            {{"templates/rewardrows.lua", std::string(kRows)}},
            {{"Activity", "id,start_type\n7,1\n"},
             {"ActivitySignin", "id,activity_id,day,item_1,item_1_num\n1,7,1,201,5\n2,7,2,201,5\n3,7,3,201,5\n"},
             {"FreeItem", "id,free_num,ad_num\n4,1,2\n5,2,0\n"},
             {"DailyMaps", "id,group_id,count,main_id,name\n21,2,2,1002,1000848\n"},
             {"MainMaps", "id,name\n1002,1000848\n"},
             {"Item", "id,quality,icon\n201,10,Item/gold\n"}});
        Connect();
        GameTime::SetTimeZone(kZone);
        NetActivityManager::Create();
        NetShop::Create();
        NetDailyStage::Create();
        NetStage::Create();
        // An existing window id is given the template's name, so opening it builds the rows above;
        // the rename must come before Open.
        WindowIDsStatic::SupermarketWindow()->SetName("RewardRows");
        Open(WindowIDsStatic::SupermarketWindow());
    }
    ~RewardRows() override { NetActivityManager::Destroy(); }

    /// The server's clock at this hour of its day `day` after the first.
    static int32_t ServerTime(int32_t day, int32_t hours) { return kDay + day * 86400 + hours * 3600 - kZone; }
};

TEST_F(RewardRows, ASignInDayOpensAtTheServersMidnightAsItsBadgeDoes)
{
    const auto day = [](int32_t id) { return DBConfig::ActivitySignin::Get(id); };
    // signDay is the number of days signed, the next pair the last sign-in, the last pair now. Row
    // 2 is one hour after row 1 yet past the server's midnight, so day 2 opens. Row 3 would open
    // too if universal days were compared: its 07:00 and 09:00 are 23:00 and 01:00 there.
    struct Case {
        int32_t signDay, signedDay, signedHour, nowDay, nowHour;
        SignDayStatus dayTwo;
    };
    // The zone is eight hours ahead: a sign-in at 07:00 on the server is the universal day before.
    const Case cases[] = {
        {1, 0, 23, 0, 23, SignDayStatus::Tomorrow}, {1, 0, 23, 1, 0, SignDayStatus::Claimable},
        {1, 0, 7, 0, 9, SignDayStatus::Tomorrow},   {2, 0, 7, 0, 9, SignDayStatus::Claimed},
        {0, 0, 7, 0, 9, SignDayStatus::Later},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.signDay << " " << c.signedHour << " " << c.nowDay << " " << c.nowHour);
        GameTime::SetServerTime(ServerTime(c.nowDay, c.nowHour));
        EXPECT_EQ(ActivitySignItem::GetDayStatus(day(2), c.signDay, ServerTime(c.signedDay, c.signedHour)), c.dayTwo);
    }
    EXPECT_EQ(ActivitySignItem::GetDayStatus(day(1), -1, 0), SignDayStatus::Claimable) << "no record: day 1";
    EXPECT_EQ(ActivitySignItem::GetDayStatus(day(2), -1, 0), SignDayStatus::Later);

    GameTime::SetServerTime(ServerTime(0, 23));
    // Signed an hour ago, at 23:00 now: midnight is 3600 s off, shown in hours and minutes.
    Get<ActivitySignItem>("Rows/Sign")->SetData(DBConfig::Activity::Get(7), day(2), 1, ServerTime(0, 22));
    Settle();
    EXPECT_FALSE(Exists("Rows/Sign/BtnGet"));
    EXPECT_EQ(TextOf("Rows/Sign/TxtDesc"), "Opens in 1h 0m");
    EXPECT_EQ(TextOf("Rows/Sign/TxtDay"), "Day 2");
    // The count returned is not checked, so the test holds whether or not these lines were logged.
    log.Take(GameTime::kNextDayLine);
    log.Take(GameTime::kNextWeekLine);
}

TEST_F(RewardRows, ASignInDayIsDrawnAsClaimedClaimableOrCountingToTheServersMidnight)
{
    struct Case {
        int32_t signDay, signedDay;
        bool claimButton, claimedMark;
        std::string_view desc;
    };
    // At 23:50:30 on the server, day 2 opens at midnight, 9 min 30 s away; read as it is drawn; the
    // countdown is last, for its timer runs on.
    const Case cases[] = {{2, 0, false, true, ""}, {1, -1, true, false, ""}, {1, 0, false, false, "Opens in 9m 30s"}};
    // One cell serves the three rows, so each SetData must also clear what the row before showed,
    // such as the claimed mark.
    const Ref<ActivitySignItem> cell = Get<ActivitySignItem>("Rows/Sign");
    GameTime::SetServerTime(ServerTime(0, 23) + 50 * 60 + 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.signDay << " " << c.signedDay);
        cell->SetData(DBConfig::Activity::Get(7), DBConfig::ActivitySignin::Get(2), c.signDay,
                      ServerTime(c.signedDay, 7));
        EXPECT_EQ(Exists("Rows/Sign/BtnGet"), c.claimButton);
        EXPECT_EQ(Exists("Rows/Sign/BtnReceived"), c.claimedMark);
        EXPECT_EQ(TextOf("Rows/Sign/TxtDesc"), c.desc);
    }
    // From 570 s, 60 s leave 510 s, or 8m 30s; the extra half second lets the sixtieth tick land
    // without reaching the next.
    RunSeconds(60.5);
    EXPECT_EQ(TextOf("Rows/Sign/TxtDesc"), "Opens in 8m 30s") << "the countdown runs down each second";
    log.Take(GameTime::kNextDayLine);
    log.Take(GameTime::kNextWeekLine);
}

TEST_F(RewardRows, AFreeRewardGoesFromFreeToAdvertsAndThenHidesItself)
{
    const Ref<FreeRewardComponent> strip = Get<FreeRewardComponent>("Rows/Free");
    struct Case {
        int32_t reward;
        uint8_t free, adverts;
        bool freeButton, advertButton;
        std::string_view count;
    };
    // Left is the table's number less the count used: reward 4 has 1 - 0 free, then 2 - 0 adverts
    // once the free one is spent; reward 5 has 2 - 1 free.
    for (const Case& c : {Case{4, 0, 0, true, false, "Left: 1"}, Case{4, 1, 0, false, true, "Left: 2"},
                          Case{5, 1, 0, true, false, "Left: 1"}}) {
        // The braces widen the uint8_t to int, or it would print as a character.
        SCOPED_TRACE(testing::Message() << c.reward << " " << int{c.free});
        Receive(
            DevServer::Wire::G2U_FreeReward{.list = {{.cfgId = c.reward, .freeCount = c.free, .adCount = c.adverts}}});
        strip->SetData(c.reward);
        Settle();
        EXPECT_EQ(Exists("Rows/Free/BtnFree"), c.freeButton);
        EXPECT_EQ(Exists("Rows/Free/BtnAdv"), c.advertButton);
        EXPECT_EQ(TextOf("Rows/Free/TxtCount"), c.count);
    }
    Receive(DevServer::Wire::G2U_FreeReward{.list = {{.cfgId = 4, .freeCount = 1, .adCount = 2}}});
    strip->SetData(4);
    // It hides itself a little later, and later still while frames have no time to spare.
    RunSeconds(0.3);
    EXPECT_FALSE(Exists("Rows/Free"));
}

TEST_F(RewardRows, ADailyStageIsLockedUntilItsMainStageIsCleared)
{
    const Ref<DailyChallengeItem> entry = Get<DailyChallengeItem>("Rows/Daily");
    entry->SetData(DBConfig::DailyMaps::Get(21));
    Settle();
    EXPECT_FALSE(Exists("Rows/Daily/ObjInfo/BtnChallenge"));
    EXPECT_EQ(TextOf("Rows/Daily/ObjInfo/UnlockTips"), "Clear Wanderer to unlock");

    // 1002 is the main_id of daily stage 21; SetData runs again below so that the cell takes up
    // the new value.
    NetStage::sharedInstance().historyFinishStageId = 1002;
    entry->SetData(DBConfig::DailyMaps::Get(21));
    Settle();
    EXPECT_TRUE(Exists("Rows/Daily/ObjInfo/BtnChallenge"));
    EXPECT_EQ(TextOf("Rows/Daily/ObjInfo/TxtCount"), "Left today: 2");
}

} // namespace
} // namespace TansyGame
