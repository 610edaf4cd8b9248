#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/CommonWire.h"
#include "devserver/wire/PlayerWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/login/services/SDK_APIBridge.h"
#include "game/messages/ActivityMessages.h"
#include "game/messages/CommonMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/ActivitySignals.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Activity.h"
#include "game/tables/ActivityTv.h"
#include "game/tables/ActivityTvTotal.h"
#include "game/tables/activities/ActivityTask.h"
#include "kit/base/runtime/text/Format.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <functional>
#include <tuple>

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kNow = 1'700'000'000;

/// Activity 10 is scheduled by the server, 20 runs from the role's creation, and 21 for its first ten minutes from the
/// midnight of the role's first day; 30 has start type 2. Activity 10's tasks are 101 (worth 5, counting the player's
/// level) and 102 (worth 7); its cumulative rewards 1, 2 and 3 have the indexes 7, 2 and 5. Fund 4 of activity 10 has
/// the steps 41 (index 40) and 42 (index 8); fund 6 of activity 20 the step 61.
class NetActivityManagerTest : public ManagerTest {
protected:
    NetActivityManagerTest()
    {
        LoadTables(
            {{"Activity", "id,start_type,duration_time,start_day\n10,0,0,0\n20,1,600,0\n30,2,600,0\n21,1,600,1\n"},
             {"ActivityTask", "id,activity_id,total,cond_id\n101,10,5,1\n102,10,7,0\n"},
             {"Cond", "id,type\n1,2\n"},
             {"ActivityTaskTotal", "id,activity_id,index\n1,10,7\n2,10,2\n3,10,5\n"},
             {"ActivityFund", "id,activity_id\n4,10\n6,20\n"},
             {"ActivityFundList", "id,fund_id,index\n41,4,40\n42,4,8\n61,6,1\n"},
             {"ActivityTv", "id,loop_days\n1,5\n2,-1\n3,0\n"},
             {"ActivityTvTotal", "id,days\n1,3\n2,7\n3,7\n4,10\n"},
             {"MonthlyCard", "id,services\n1,4 10; 2 5\n2,4 3\n3,2 7\n4,1 1\n5,5 1\n"},
             {"texts", "id,en\n1010013,Closed\n1010052,Sold out\n1010131,The advert failed\n1010148,Not bought\n"
                       "1010163,Too soon\n"}});
        GameTime::SetTimeZone(0);
        GameTime::SetServerTime(kNow);
        NetActivityManager::Create();
    }
    ~NetActivityManagerTest() override { NetActivityManager::Destroy(); }

    static NetActivityManager& activities() { return NetActivityManager::sharedInstance(); }

    static std::vector<bool> Totals()
    {
        return {activities().CheckActivityTaskTotalReceive(10, 1), activities().CheckActivityTaskTotalReceive(10, 2),
                activities().CheckActivityTaskTotalReceive(10, 3)};
    }
};

TEST_F(NetActivityManagerTest, TheServersActivitiesRunByTheirRecordsAndClaimsGoToTheRunningId)
{
    Receive(Wire::G2U_ActivityInfo{{{.id = 55, .beginTime = kNow - 10, .endTime = kNow + 90, .cfgId = 10}}});
    EXPECT_EQ(activities().GetActivityId(10), 55);
    EXPECT_EQ(activities().GetActivityId(20), 20) << "counted from the role's creation";
    EXPECT_TRUE(activities().CheckActivityIsActive(10));
    EXPECT_EQ(activities().GetActivityTimeLeft(10), 90);
    EXPECT_EQ(activities().GetActivityEndTime(30), 0);
    EXPECT_FALSE(activities().CheckActivityIsActive(30));

    activities().RequestActivityTaskGet(0, 10, 101);
    const auto sent = TakeSent<Wire::U2G_ActivityTaskGet>().at(0);
    EXPECT_EQ(sent.id, 55);
    EXPECT_EQ(sent.cfgId, 101);

    Receive(Wire::G2U_ActivityChange{{.id = 55, .beginTime = 0, .endTime = kNow - 1, .cfgId = 10}});
    EXPECT_FALSE(activities().CheckActivityIsActive(10));
    Receive(Wire::G2U_ActivityRemove{55});
    EXPECT_EQ(activities().GetActivityId(10), 10);
}

TEST_F(NetActivityManagerTest, ATaskSnapshotMarksTheCumulativeRewardsByTheirIndexOrder)
{
    Receive(Wire::G2U_ActivityTaskInfo{0, 10, {{101, 2}, {101, 9}, {102, -1}}, 0b101});
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(NetActivityManager::kRepeatedTaskLine, 101)), 1);
    EXPECT_EQ(Totals(), (std::vector<bool>{true, true, false})) << "indexes 2, 5, 7: bits 0 and 2 are 2 and 7";
    EXPECT_EQ(activities().GetActivityTaskProgress(DBConfig::ActivityTask::Get(101)), 2);
    EXPECT_EQ(activities().GetActivityTaskTotalProgress(10), 7);

    Receive(Wire::G2U_ActivityTaskGetResult{0, 10, 101, -2});
    Receive(Wire::G2U_ActivityTaskGetResult{0, 10, 101, 0});
    EXPECT_EQ(activities().GetActivityTaskTotalProgress(10), 12);
    Receive(Wire::G2U_ActivityTaskTotalGetResult{0, 10, 3, -1});
    Receive(Wire::G2U_ActivityTaskTotalGetResult{0, 11, 3, 0});
    Receive(Wire::G2U_ActivityTaskTotalGetResult{1, 10, 3, 0});
    EXPECT_EQ(Totals(), (std::vector<bool>{true, true, false})) << "refused, or another activity's or kind's box";
    Receive(Wire::G2U_ActivityTaskTotalGetResult{0, 10, 3, 0});
    EXPECT_EQ(Totals(), (std::vector<bool>{true, true, true}));

    Receive(Wire::G2U_ActivityTaskInfo{0, 10, {}, 0});
    EXPECT_EQ(Totals(), (std::vector<bool>{false, false, false})) << "replaced by a snapshot without tasks";
    Receive(Wire::G2U_ActivityTaskGetResult{0, 77, 102, 0});
    EXPECT_EQ(activities().GetActivityTaskTotalProgress(77), 7) << "a claim makes the record it lacks";
}

TEST_F(NetActivityManagerTest, SignInsShopsFundsAndAdvertsChangeOnlyOnSuccess)
{
    Receive(Wire::G2U_ActivitySignInGetResult{0, 10, 1, -2});
    EXPECT_EQ(log.Take("Closed"), 1);
    EXPECT_EQ(activities().GetActivitySignInInfo(10), nullptr);
    Receive(Wire::G2U_ActivitySignInGetResult{0, 10, 1, 0});
    Receive(Wire::G2U_ActivitySignInGetResult{0, 10, 1, 0});
    EXPECT_EQ(activities().GetActivitySignInInfo(10)->m_days, 2);
    // A resumed session's record stands for a claim whose answer was lost, and for one counted twice.
    for (const uint8_t days : {uint8_t{3}, uint8_t{1}}) {
        Receive(Wire::G2U_ActivitySignInInfo{.type = 0, .id = 10, .days = days, .signInTime = kNow - 5});
        EXPECT_EQ(activities().GetActivitySignInInfo(10)->m_days, days);
        EXPECT_EQ(activities().GetActivitySignInInfo(10)->m_signInTime, kNow - 5);
    }
    // A claim counts on the sign-in of its own kind, though another kind's has the same id.
    Receive(Wire::G2U_ActivitySignInInfo{.type = 1, .id = 10, .days = 5, .signInTime = kNow - 5});
    Receive(Wire::G2U_ActivitySignInGetResult{1, 10, 1, 0});
    EXPECT_EQ(activities().GetActivitySignInInfo(10)->m_days, 1) << "the first kind's";
    Receive(Wire::G2U_ActivitySignInGetResult{0, 10, 1, 0});
    EXPECT_EQ(activities().GetActivitySignInInfo(10)->m_days, 2);
    EXPECT_EQ(activities().GetActivitySignInInfo(10)->m_signInTime, kNow) << "claimed now, so not again today";

    Receive(Wire::G2U_ActivityShopInfo{0, 10, {{.cfgId = 5, .buyCount = 3}}});
    Receive(Wire::G2U_ActivityShopInfo{0, 11, {{.cfgId = 5, .buyCount = 1}}});
    for (const int8_t result : {int8_t{0}, int8_t{-3}, int8_t{0}}) {
        Receive(Wire::G2U_ActivityShopBuyResult{0, 10, 6, 1, result});
    }
    EXPECT_EQ(activities().GetActivityShopGoods(0, 10, 6)->m_buyCount, 2);
    EXPECT_EQ(activities().GetActivityShopGoods(0, 11, 5)->m_buyCount, 1);
    EXPECT_EQ(activities().GetActivityShopGoods(0, 10, 5)->m_buyCount, 3);
    // A purchase counts in the shop of its own kind, though another kind's has the same id.
    Receive(Wire::G2U_ActivityShopInfo{1, 10, {{.cfgId = 6, .buyCount = 7}}});
    Receive(Wire::G2U_ActivityShopBuyResult{1, 10, 6, 1, 0});
    EXPECT_EQ(activities().GetActivityShopGoods(1, 10, 6)->m_buyCount, 8);
    EXPECT_EQ(activities().GetActivityShopGoods(0, 10, 6)->m_buyCount, 2);

    Receive(Wire::G2U_ActivityFundBuyResult{0, 10, 4, -1});
    EXPECT_FALSE(activities().CheckIsReceivedFund(4, 1));
    Receive(Wire::G2U_ActivityFundRewardResult{0, 10, 41, 0});
    EXPECT_TRUE(activities().CheckIsReceivedFund(4, 40));
    EXPECT_FALSE(activities().CheckIsReceivedFund(4, 8));

    Receive(Wire::G2U_ActivityTvRewardResult{0, 10, 1, 0});
    EXPECT_EQ(activities().tvInfo()->m_count, 1);
    EXPECT_EQ(activities().tvInfo()->m_time, kNow);
    Sig().Main.TheNextDay.Raise();
    EXPECT_EQ(activities().tvInfo()->m_count, 0);
    EXPECT_EQ(activities().tvInfo()->m_time, kNow);
    // A login's reset forgets the last account's videos of the day, and the time of the last, before the new
    // account's own count comes.
    Receive(Wire::G2U_ActivityTvInfo{.time = kNow, .days = 3, .count = 2});
    Receive(Wire::G2U_ActivityTvRewardResult{0, 10, 1, 0});
    Receive(Wire::G2U_ActivityInfo{{{.id = 55, .beginTime = kNow - 10, .endTime = kNow + 90, .cfgId = 10}}});
    activities().Init();
    EXPECT_FALSE(activities().CheckActivityIsActive(10)) << "the last account's running activity";
    EXPECT_EQ(activities().GetActivityId(10), 10);
    EXPECT_EQ(activities().tvInfo()->m_count, 0);
    EXPECT_EQ(activities().tvInfo()->m_time, 0);
    EXPECT_EQ(activities().tvInfo()->m_days, 0);
    EXPECT_EQ(activities().GetActivitySignInInfo(10), nullptr);
    EXPECT_EQ(activities().GetActivityShopGoods(1, 10, 6), nullptr);
    EXPECT_FALSE(activities().CheckIsReceivedFund(4, 40));
}

// A refused sign-in, purchase or advert is written in the log as well as shown, but for an advert's wait, which the
// window counts down itself; a refused task or fund step is only shown.
TEST_F(NetActivityManagerTest, RefusedSignInsPurchasesAndAdvertsAreLoggedButAnAdvertsWait)
{
    struct Case {
        std::string_view what;
        std::function<void()> answer;
        std::string_view tip;
        bool logged;
    };
    const Case cases[] = {
        {"a task", [this] { Receive(Wire::G2U_ActivityTaskGetResult{0, 10, 101, -2}); }, "Closed", false},
        {"a sign-in", [this] { Receive(Wire::G2U_ActivitySignInGetResult{0, 10, 1, -2}); }, "Closed", true},
        {"a purchase", [this] { Receive(Wire::G2U_ActivityShopBuyResult{0, 10, 6, 1, -2}); }, "Sold out", true},
        {"a fund step", [this] { Receive(Wire::G2U_ActivityFundRewardResult{0, 10, 41, -2}); }, "Not bought", false},
        {"an advert", [this] { Receive(Wire::G2U_ActivityTvRewardResult{0, 10, 1, -2}); }, "Not bought", true},
        {"an advert's wait", [this] { Receive(Wire::G2U_ActivityTvRewardResult{0, 10, 1, -3}); }, "Too soon", false},
    };
    ShownTips tips;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.answer();
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
        EXPECT_EQ(log.Take(c.tip), c.logged ? 1 : 0);
    }
}

// What the server tells of an activity, a task, a purchase or a sign-in that the client has no record of yet makes
// the record, and each of several records changes by its own id alone.
TEST_F(NetActivityManagerTest, ChangesMakeTheRecordsTheyLackAndEachChangesOnlyItsOwn)
{
    Receive(Wire::G2U_ActivityChange{{.id = 56, .beginTime = kNow - 1, .endTime = kNow + 60, .cfgId = 10}});
    EXPECT_TRUE(activities().CheckActivityIsActive(10)) << "begun while playing";
    EXPECT_EQ(activities().GetActivityId(10), 56);
    EXPECT_EQ(activities().GetActivityTimeLeft(10), 60);

    const Row<DBConfig::ActivityTask> counted = DBConfig::ActivityTask::Get(101);
    Receive(Wire::G2U_ActivityTaskInfoChange{0, 10, {101, 3}});
    EXPECT_EQ(activities().GetActivityTaskProgress(counted), 3) << "an activity without tasks yet";
    Receive(Wire::G2U_ActivityTaskInfoChange{0, 10, {102, -1}});
    EXPECT_EQ(activities().GetActivityTaskTotalProgress(10), 7) << "a task its record lacked, claimed";
    Receive(Wire::G2U_ActivityTaskInfoChange{0, 10, {101, 4}});
    EXPECT_EQ(activities().GetActivityTaskProgress(counted), 4);
    EXPECT_EQ(activities().GetActivityTaskTotalProgress(10), 7);

    Receive(Wire::G2U_ActivityShopBuyResult{0, 12, 6, 1, 0});
    ASSERT_NE(activities().GetActivityShopGoods(0, 12, 6), nullptr) << "a shop never told";
    EXPECT_EQ(activities().GetActivityShopGoods(0, 12, 6)->m_buyCount, 1);

    Receive(Wire::G2U_ActivitySignInInfo{.type = 0, .id = 11, .days = 4, .signInTime = kNow - 5});
    Receive(Wire::G2U_ActivitySignInInfo{.type = 0, .id = 10, .days = 2, .signInTime = kNow - 5});
    Receive(Wire::G2U_ActivitySignInGetResult{0, 10, 1, 0});
    Receive(Wire::G2U_ActivitySignInInfo{.type = 0, .id = 10, .days = 1, .signInTime = kNow - 5});
    Receive(Wire::G2U_ActivitySignInGetResult{0, 10, 1, 0});
    EXPECT_EQ(activities().GetActivitySignInInfo(10)->m_days, 2);
    EXPECT_EQ(activities().GetActivitySignInInfo(11)->m_days, 4) << "the other activity's sign-in";
    EXPECT_EQ(activities().GetActivitySignInInfo(11)->m_signInTime, kNow - 5);

    int refreshes = 0;
    const Engine::Subscription counting = Sig().Activity.RefreshFund.Subscribe(this, [&refreshes] { ++refreshes; });
    Receive(Wire::G2U_ActivityFundRewardResult{0, 10, 99, 0});
    EXPECT_EQ(refreshes, 0) << "a step of no fund";
    Receive(Wire::G2U_ActivityFundRewardResult{0, 10, 42, 0});
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(activities().CheckIsReceivedFund(4, 8));
}

TEST_F(NetActivityManagerTest, AServersActivityRunsFromItsBeginningToTheSecondBeforeItsEnd)
{
    struct Case {
        int32_t begin, end;
        bool active;
    };
    for (const Case c : {Case{kNow, kNow + 1, true}, Case{kNow + 1, kNow + 9, false}, Case{kNow - 9, kNow, false}}) {
        SCOPED_TRACE(c.begin - kNow);
        Receive(Wire::G2U_ActivityInfo{{{.id = 55, .beginTime = c.begin, .endTime = c.end, .cfgId = 10}}});
        EXPECT_EQ(activities().CheckActivityIsActive(10), c.active);
    }
}

// A list of the running activities replaces those that the last list held, and the goods bought in one are counted by
// its running id.
TEST_F(NetActivityManagerTest, TheRunningActivitiesAreTheLastListsAndTheirGoodsAreCountedByTheRunningId)
{
    Receive(Wire::G2U_ActivityInfo{{{.id = 55, .beginTime = kNow - 10, .endTime = kNow + 90, .cfgId = 10}}});
    Receive(Wire::G2U_ActivityShopInfo{0, 55, {{.cfgId = 5, .buyCount = 3}}});
    Receive(Wire::G2U_ActivityShopInfo{0, 10, {{.cfgId = 5, .buyCount = 1}}});
    EXPECT_EQ(activities().TimesBought(*DBConfig::Activity::Get(10), 5), 3);

    Receive(Wire::G2U_ActivityInfo{{{.id = 56, .beginTime = kNow - 10, .endTime = kNow + 90, .cfgId = 30}}});
    EXPECT_FALSE(activities().CheckActivityIsActive(10));
    EXPECT_EQ(activities().GetActivityId(10), 10);
}

// An activity of the role's days is timed from the midnight where the player lives, and so is what is left of it.
TEST_F(NetActivityManagerTest, ARolesActivityCountsDownFromTheMidnightWhereThePlayerLives)
{
    constexpr int32_t kZone = 8 * 3600;
    constexpr int32_t kCreated = 19'700 * 86'400 - kZone + 100; // 100 s past a midnight where the player lives
    GameTime::SetTimeZone(kZone);
    GameTime::SetServerTime(kCreated);
    NetPlayer::Create();
    Receive(Wire::G2U_PlayerData{.data = {.createTime = kCreated}});
    EXPECT_TRUE(activities().CheckActivityIsActive(21));
    EXPECT_EQ(activities().GetActivityTimeLeft(21), 500);
    NetPlayer::Destroy();
}

// The server counts a task in the record of its own activity; one it has not counted yet shows what its condition
// measures now.
TEST_F(NetActivityManagerTest, ATasksProgressIsItsActivitysCountOrWhatItsConditionMeasures)
{
    NetPlayer::Create();
    Receive(Wire::G2U_PlayerData{.data = {.level = 6}});
    const Row<DBConfig::ActivityTask> task = DBConfig::ActivityTask::Get(101);
    EXPECT_EQ(activities().GetActivityTaskProgress(task), 6) << "no record yet";
    Receive(Wire::G2U_ActivityTaskInfo{0, 77, {{101, 2}}, 0});
    EXPECT_EQ(activities().GetActivityTaskProgress(task), 6) << "another activity's record";
    Receive(Wire::G2U_ActivityTaskInfo{0, 10, {{101, 3}}, 0});
    EXPECT_EQ(activities().GetActivityTaskProgress(task), 3);
    NetPlayer::Destroy();
}

// A change of a fund's count replaces that count alone.
// A fund step's claim names the step, its activity's kind and the id that the activity runs under; a step that the
// tables lack asks for nothing.
TEST_F(NetActivityManagerTest, AFundStepsClaimGoesToTheIdAndKindOfItsActivity)
{
    Receive(Wire::G2U_ActivityInfo{{{.id = 55, .beginTime = kNow - 10, .endTime = kNow + 90, .cfgId = 10}}});
    for (const int32_t step : {99, 42, 61}) {
        activities().RequestFundReward(step);
    }
    const std::vector<Wire::U2G_ActivityFundReward> sent = TakeSent<Wire::U2G_ActivityFundReward>();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(std::tuple(int{sent[0].type}, sent[0].id, sent[0].cfgId), std::tuple(0, 55, 42));
    EXPECT_EQ(std::tuple(int{sent[1].type}, sent[1].id, sent[1].cfgId), std::tuple(1, 20, 61));
}

TEST_F(NetActivityManagerTest, AFundsCountChangesByItsOwnMessage)
{
    Receive(Wire::G2U_ActivityFundInfo{.list = {{.cfgId = 4}},
                                       .cond = {{.cfgId = 41, .count = 3}, {.cfgId = 42, .count = 1}}});
    Receive(Wire::G2U_ActivityFundCondInfoChange{.type = 0, .id = 10, .value = {.cfgId = 41, .count = 5}});
    EXPECT_EQ(activities().GetFundProgress(41), 5);
    EXPECT_EQ(activities().GetFundProgress(42), 1);
}

// A snapshot that names no fund says nothing of the funds held: their claimed steps and counts stay. One that names
// funds holds those alone.
TEST_F(NetActivityManagerTest, AFundSnapshotWithoutFundsLeavesTheClaimedStepsAndCountsAsTheyWere)
{
    Receive(Wire::G2U_ActivityFundInfo{.list = {{.cfgId = 4, .reward = int64_t{1} << 39}},
                                       .cond = {{.cfgId = 41, .count = 3}}});
    ASSERT_TRUE(activities().CheckIsReceivedFund(4, 40));
    Receive(Wire::G2U_ActivityFundInfo{.cond = {{.cfgId = 41, .count = 9}}});
    EXPECT_TRUE(activities().CheckIsReceivedFund(4, 40));
    EXPECT_EQ(activities().GetFundProgress(41), 3);

    Receive(Wire::G2U_ActivityFundInfo{.list = {{.cfgId = 5}}, .cond = {{.cfgId = 42, .count = 2}}});
    EXPECT_FALSE(activities().CheckIsReceivedFund(4, 40));
    EXPECT_EQ(activities().GetFundProgress(41), 3) << "a count that the snapshot does not name stays";
    EXPECT_EQ(activities().GetFundProgress(42), 2);
}

/// Card 4 gives an advert's reward without the advert, card 5 takes away the wait between adverts.
TEST_F(NetActivityManagerTest, ACardGivesAnAdvertsRewardWithoutItOrWithoutItsWaitAsItsPrivilegeSays)
{
    NetPlayer::Create();
    struct Case {
        std::vector<Wire::MonthlyCardInfo> cards;
        bool rewardedAtOnce;
        int32_t waitLeft;
    };
    const Case cases[] = {{{}, false, 50}, {{{4, kNow + 100}}, true, 50}, {{{5, kNow + 100}}, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards.empty() ? 0 : int32_t{c.cards[0].id});
        Receive(Wire::G2U_MonthlyCardInfo{c.cards});
        EXPECT_EQ(CommonUtils::IsVIP(), c.rewardedAtOnce);
        EXPECT_EQ(CommonUtils::GetAdvCD(kNow - 10, 60), c.waitLeft);
        if (c.rewardedAtOnce) {
            int32_t rewarded = 0;
            CommonUtils::PlayVideo(Msg::AdvType::Energy, Delegate<>([&rewarded] { ++rewarded; }));
            EXPECT_EQ(rewarded, 1);
            EXPECT_TRUE(TakeSent<Wire::U2G_AdBegin>().empty()) << "no advert begun";
        }
    }
    NetPlayer::Destroy();
}

/// The server hears each notice of the advert, by its number; the reward comes with its notice alone, and a video that
/// cannot be shown says so.
TEST_F(NetActivityManagerTest, AnAdvertsNoticesGoToTheServerAndItsRewardComesWithItsOwn)
{
    using Notice = OrvenKit::SDK::SDK_APIBridge::RewardVideoEvent;
    int32_t rewarded = 0;
    CommonUtils::RegisterVedioCallBack(Delegate<>([&rewarded] { ++rewarded; }));
    ShownTips tips;
    struct Case {
        Notice::Type type;
        int32_t rewards;
        std::string_view tip;
    };
    for (const Case& c : {Case{Notice::Type::RewardVideoPlayStart, 0, ""},
                          Case{Notice::Type::RewardVideoShowFailed, 0, "The advert failed"},
                          Case{Notice::Type::RewardVideoReward, 1, ""}}) {
        SCOPED_TRACE(Engine::EnumName(c.type));
        Notice notice;
        notice.type = c.type;
        OrvenKit::SDK::SDK_APIBridge::onRewardVideoEvent().Raise(notice);
        EXPECT_EQ(rewarded, c.rewards);
        EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
        const auto told = TakeSent<Wire::U2G_AdStatue>();
        ASSERT_EQ(told.size(), 1U);
        EXPECT_EQ(told[0].statue, static_cast<int8_t>(c.type));
    }
}

TEST_F(NetActivityManagerTest, AdvertDaysFallIntoBandsThatRepeatPastTheLast)
{
    struct Case {
        int32_t days, length, counted, row;
    };
    for (const Case c : {Case{0, 3, 0, 1}, Case{3, 4, 0, 2}, Case{5, 4, 2, 2}, Case{12, 5, 2, 4}}) {
        SCOPED_TRACE(c.days);
        Receive(Wire::G2U_ActivityTvInfo{0, c.days, 0});
        const auto [length, counted, row] = activities().GetLoopDay(DBConfig::ActivityTv::Get(1));
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(counted, c.counted);
        EXPECT_EQ(row->id, c.row);
    }
    // Past the last band, a row that never repeats counts nothing, and one without a length counts on.
    for (const auto& [tv, length, counted] : {std::tuple{2, -1, 0}, {3, 0, 2}}) {
        const auto [shownLength, shownCounted, row] = activities().GetLoopDay(DBConfig::ActivityTv::Get(tv));
        EXPECT_EQ(shownLength, length) << tv;
        EXPECT_EQ(shownCounted, counted) << tv;
        EXPECT_EQ(row->id, 4) << tv;
    }
    // An activity that does not repeat stays at the start of its last band.
    Receive(Wire::G2U_ActivityTvInfo{0, 12, 0});
    const auto [length, counted, row] = activities().GetLoopDay(DBConfig::ActivityTv::Get(2));
    EXPECT_EQ(length, -1);
    EXPECT_EQ(counted, 0);
    EXPECT_EQ(row->id, 4);
}

TEST_F(NetActivityManagerTest, MonthlyCardsInForceSumTheirPrivilegesForThePlayer)
{
    NetPlayer::Create();
    const PlayerData& player = NetPlayer::sharedInstance().playerData();
    // Card 2 ran out just now; card 3 has its last second left.
    Receive(Wire::G2U_MonthlyCardInfo{{{1, kNow + 100}, {2, kNow}, {3, kNow + 1}}});
    EXPECT_EQ(activities().GetMonthCardLeftTime(1), 100);
    EXPECT_EQ(activities().GetMonthCardLeftTime(2), 0);
    EXPECT_EQ(activities().GetMonthCardLeftTime(3), 1);
    EXPECT_EQ(activities().GetMonthCardLeftTime(9), 0);
    EXPECT_EQ(player.GetMonthlyEffectByType(MonthCardAddEffect::EnergyMax), 10);
    EXPECT_EQ(player.GetMonthlyEffectByType(MonthCardAddEffect::PatrolAward), 12);
    EXPECT_EQ(player.GetMonthlyEffectByType(MonthCardAddEffect::SkipAdv), 0);

    // The list replaces the cards held.
    Receive(Wire::G2U_MonthlyCardInfo{{{2, kNow + 50}}});
    EXPECT_EQ(activities().GetMonthCardLeftTime(1), 0);
    EXPECT_EQ(player.GetMonthlyEffectByType(MonthCardAddEffect::EnergyMax), 3);
    EXPECT_EQ(player.GetMonthlyEffectByType(MonthCardAddEffect::PatrolAward), 0);
    NetPlayer::Destroy();
}

} // namespace
