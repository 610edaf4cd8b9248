#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/FireExpansionWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetFireExpansion.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/RedPointChecks.h"
#include "game/guides/UnlockManager.h"
#include "game/net/GameTime.h"
#include "game/tables/ActivityFundList.h"
#include "game/tables/ActivitySignin.h"
#include "game/tables/ActivityTask.h"
#include "game/tables/ActivityTaskTotal.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

using namespace TansyGame;
using namespace TansyGame::RedPointChecks;
using namespace Testing;
using OrvenKit::SValue;

namespace {

constexpr int32_t kZone = 8 * 3600;
constexpr int32_t kDay = 20'000 * 86400;
constexpr int32_t kHour = 3600;
constexpr int32_t kDaySeconds = 86400;
/// The first week runs eight days from the role's first midnight.
constexpr int32_t kWeekSeconds = 8 * kDaySeconds;

/// Activity 7 signs in over three days. Fund group 1 is a free track (fund 1) and a paid one (fund 2) of five steps;
/// step k needs k of condition 10 + k, and each row gives an item. Group 3's one step gives nothing: its free row names
/// no item, its paid row no count.
/// The first week (activity 1001 of menu 200003) begins at the server's midnight on which the role was made; its tasks
/// 1, 2 and 3 open on days 1, 2 and 3, each needs 2 of condition 21, and claimed they score 10, 9 and 1 towards the
/// boxes 31 (10 points) and 32 (20 points). The fire packs 1 and 2 make cycle 1, of three days and a day's pause; pack
/// 3 is cycle 2's.
class RedPointChecksActivitiesTest : public ManagerTest {
protected:
    RedPointChecksActivitiesTest()
    {
        std::string steps = "id,fund_id,index,cond_id,item,item_num\n";
        for (int32_t step = 1; step <= 5; ++step) {
            steps += fmt::format("{},1,{},{},201,1\n{},2,{},{},201,1\n", 100 + step, step, 10 + step, 200 + step, step,
                                 10 + step);
        }
        LoadTables({{"ActivitySignin", "id,activity_id,day\n1,7,1\n2,7,2\n3,7,3\n"},
                    {"ActivityFund", "id,group_id,type\n1,1,0\n2,1,1\n3,3,0\n4,3,1\n"},
                    {"ActivityFundList", steps + "301,3,1,11,0,1\n302,4,1,11,201,0\n"},
                    {"Cond", "id,count\n11,1\n12,2\n13,3\n14,4\n15,5\n21,2\n"},
                    {"MainMenu", "id,sp_cond,sp_value\n200003,2,1001\n"},
                    {"Activity",
                     fmt::format("id,start_type,start_day,start_time,duration_time\n1001,1,1,0,{}\n", kWeekSeconds)},
                    {"ActivityTask", "id,activity_id,cond_id,unlock_day,total\n1,1001,21,1,10\n2,1001,21,2,9\n"
                                     "3,1001,21,3,1\n"},
                    {"ActivityTaskTotal", "id,activity_id,need_total,index\n31,1001,10,1\n32,1001,20,2\n"},
                    {"FireExpansion", "id,group,index,finishTime,nextTime,next_group\n1,1,1,259200,86400,2\n"
                                      "2,1,2,259200,86400,2\n3,2,1,259200,86400,1\n"}});
        GameTime::SetTimeZone(kZone);
        NetActivityManager::Create();
        NetPlayer::Create();
        NetFireExpansion::Create();
        NetPlayer::sharedInstance().playerData().createRoleTime = Into(0);
    }
    ~RedPointChecksActivitiesTest() override
    {
        UnlockManager::Destroy();
        NetFireExpansion::Destroy();
        NetPlayer::Destroy();
        NetActivityManager::Destroy();
    }

    /// The server's clock at this hour of its day `day` after the first.
    static int32_t ServerTime(int32_t day, int32_t hours) { return kDay + day * 86400 + hours * kHour - kZone; }
    static SValue Day(int32_t id) { return SValue::Ctor(DBConfig::ActivitySignin::Get(id)); }
    /// The clock this many seconds after the server's midnight that begins the first week.
    static int32_t Into(int32_t seconds) { return kDay - kZone + seconds; }
    static SValue Task(int32_t id) { return SValue::Ctor(DBConfig::ActivityTask::Get(id)); }
    static SValue Box(int32_t id) { return SValue::Ctor(DBConfig::ActivityTaskTotal::Get(id)); }
    /// The first week's tasks as the server counts them: `claimed` ones at -1, `done` at its target, the others at 0.
    void Tasks(std::vector<int32_t> claimed, int32_t done = 0, int32_t taken = 0)
    {
        Wire::G2U_ActivityTaskInfo info{.type = 1, .id = 1001, .totalReward = taken};
        for (int32_t id = 1; id <= 3; ++id) {
            const bool isClaimed = std::ranges::find(claimed, id) != claimed.end();
            info.list.push_back({id, isClaimed ? -1 : id == done ? 2 : 0});
        }
        NetActivityManager::sharedInstance().Init();
        Receive(info);
    }
};

TEST_F(RedPointChecksActivitiesTest, ASignInDayOpensAtTheServersMidnight)
{
    GameTime::SetServerTime(ServerTime(0, 12));
    EXPECT_EQ(CheckActivitySign(Day(1)), 1) << "no record: day 1 only";
    EXPECT_EQ(CheckActivitySign(Day(2)), 0);

    struct Case {
        int32_t signedDay, signedHour, nowDay, nowHour, dayTwo;
    };
    // The zone is eight hours ahead: 23:00 on the server is 15:00 universal, and 07:00 on the server the universal
    // day before. Only the server's day counts.
    const Case cases[] = {
        {0, 23, 0, 23, 0}, {0, 23, 1, 0, 1}, {0, 7, 0, 9, 0}, {0, 1, 1, 1, 1}, {0, 12, 2, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.signedDay << " " << c.signedHour << " " << c.nowDay << " " << c.nowHour);
        NetActivityManager::sharedInstance().Init();
        Receive(Wire::G2U_ActivitySignInInfo{.id = 7, .days = 1, .signInTime = ServerTime(c.signedDay, c.signedHour)});
        GameTime::SetServerTime(ServerTime(c.nowDay, c.nowHour));
        EXPECT_EQ(CheckActivitySign(Day(2)), c.dayTwo);
        EXPECT_EQ(CheckActivitySign(Day(1)), 0) << "signed already";
        EXPECT_EQ(CheckActivitySign(Day(3)), 0) << "not the next";
        EXPECT_EQ(CheckActivitySign(SValue::nil), c.dayTwo);
    }
    log.Take(GameTime::kNextDayLine);
    log.Take(GameTime::kNextWeekLine);
}

TEST_F(RedPointChecksActivitiesTest, AFundLadderStopsAtTheFirstStepNotReached)
{
    struct Case {
        std::vector<int32_t> progress; // of the paid steps 1 to 5
        int64_t freeTaken, paidTaken;
        int32_t lit;
    };
    const Case cases[] = {
        // Step 3 falls short, so step 5 is never looked at.
        {{1, 2, 2, 4, 9}, 0b11, 0b11, 0},
        {{1, 2, 3, 4, 9}, 0b11, 0b11, 1},
        // A taken free step leaves its paid partner to light.
        {{1, 0, 0, 0, 0}, 0b1, 0, 1},
        {{1, 0, 0, 0, 0}, 0b1, 0b1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.freeTaken << " " << c.paidTaken << " " << c.lit);
        Wire::G2U_ActivityFundInfo info{
            .list = {{.cfgId = 1, .reward = c.freeTaken}, {.cfgId = 2, .reward = c.paidTaken}}};
        for (int32_t step = 1; step <= 5; ++step) {
            const int32_t done = c.progress[static_cast<size_t>(step - 1)];
            info.cond.push_back({.cfgId = 100 + step, .count = done});
            info.cond.push_back({.cfgId = 200 + step, .count = done});
        }
        Receive(info);
        EXPECT_EQ(CheckFundByGroup(SValue::Ctor(1)), c.lit);
        EXPECT_EQ(CheckFund(SValue::nil), c.lit);
    }
    EXPECT_EQ(CheckFundByGroup(SValue::Ctor(2)), 0) << "no such group";
    Wire::G2U_ActivityFundInfo lastOnly{.list = {{.cfgId = 1}, {.cfgId = 2}}};
    for (int32_t step = 1; step <= 5; ++step) {
        lastOnly.cond.push_back({.cfgId = 100 + step, .count = 0});
        lastOnly.cond.push_back({.cfgId = 200 + step, .count = step == 5 ? 9 : 0});
    }
    Receive(lastOnly);
    EXPECT_EQ(CheckFund(SValue::nil), 0);
    EXPECT_EQ(CheckFund(SValue::Ctor(DBConfig::ActivityFundList::Get(205))), 1) << "a bound step is not held back";

    Receive(Wire::G2U_ActivityFundInfo{.list = {{.cfgId = 3}, {.cfgId = 4}},
                                       .cond = {{.cfgId = 301, .count = 1}, {.cfgId = 302, .count = 1}}});
    EXPECT_EQ(CheckFund(SValue::Ctor(DBConfig::ActivityFundList::Get(301))), 0) << "no item";
    EXPECT_EQ(CheckFund(SValue::Ctor(DBConfig::ActivityFundList::Get(302))), 0) << "none of it";
    EXPECT_EQ(CheckFundByGroup(SValue::Ctor(3)), 0);
}

TEST_F(RedPointChecksActivitiesTest, AnActivityTaskLightsAtItsTargetAndOnlyWhereItsRowIsBound)
{
    GameTime::SetServerTime(Into(kHour));
    struct Case {
        int32_t count, lit;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        NetActivityManager::sharedInstance().Init();
        Receive(Wire::G2U_ActivityTaskInfo{.type = 1, .id = 1001, .list = {{1, c.count}}});
        EXPECT_EQ(CheckActivityTask(Task(1)), c.lit);
        EXPECT_EQ(CheckActivityTask(SValue::nil), 0) << "the list binds each row";
    }
    log.Take(GameTime::kNextDayLine);
}

TEST_F(RedPointChecksActivitiesTest, AWeeksDayTabOpensOnceItsDayHasBegunAndTheWeekHasNotEnded)
{
    struct Case {
        int32_t secondsIn, done, tab;
        int32_t tabLit, anyLit;
    };
    const Case cases[] = {
        // The week's first second is day 0, in which nothing is open.
        {0, 1, 1, 0, 0},
        {1, 1, 1, 1, 1},
        {kDaySeconds, 2, 2, 0, 0},
        {kDaySeconds + 1, 2, 2, 1, 1},
        // Thirty-six hours in is day 2: the third day's tab stays dark, and the unbound check leaves its task out.
        {36 * kHour, 3, 3, 0, 0},
        {36 * kHour, 2, 2, 1, 1},
        // A tab shows its own day's tasks, neither those of the days after it nor those of the days before.
        {36 * kHour, 2, 1, 0, 1},
        {36 * kHour, 1, 2, 0, 1},
        {2 * kDaySeconds, 3, 3, 0, 0},
        {2 * kDaySeconds + 1, 3, 3, 1, 1},
        {2 * kDaySeconds + 1, 3, 2, 0, 1},
        // The week's menu closes with it.
        {kWeekSeconds - 1, 3, 3, 1, 1},
        {kWeekSeconds, 3, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.secondsIn << "s, task " << c.done << ", tab " << c.tab);
        GameTime::SetServerTime(Into(c.secondsIn));
        Tasks({}, c.done);
        EXPECT_EQ(CheckActivityTaskDay(SValue::Ctor(c.tab)), c.tabLit);
        EXPECT_EQ(CheckActivityTaskDay(SValue::nil), c.anyLit);
    }
    log.Take(GameTime::kNextDayLine);
    log.Take(GameTime::kNextWeekLine);
}

TEST_F(RedPointChecksActivitiesTest, AWeeksScoreBoxLightsFromItsScoreUntilTakenWhileTheWeekRuns)
{
    struct Case {
        std::vector<int32_t> claimed;
        int32_t taken, secondsIn;
        int32_t first, second, any;
    };
    const Case cases[] = {
        {{2}, 0, kHour, 0, 0, 0},
        {{1}, 0, kHour, 1, 0, 1},
        {{1}, 0b1, kHour, 0, 0, 0},
        {{1, 2}, 0b1, kHour, 0, 0, 0},
        {{1, 2, 3}, 0b1, kHour, 0, 1, 1},
        {{1, 2, 3}, 0b11, kHour, 0, 0, 0},
        {{1, 2, 3}, 0, kWeekSeconds - 1, 1, 1, 1},
        {{1, 2, 3}, 0, kWeekSeconds, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.claimed.size() << " claimed, last " << c.claimed.back() << ", taken "
                                        << c.taken << ", " << c.secondsIn << "s");
        GameTime::SetServerTime(Into(c.secondsIn));
        Tasks(c.claimed, 0, c.taken);
        EXPECT_EQ(CheckActivityTaskTotalBox(Box(31)), c.first);
        EXPECT_EQ(CheckActivityTaskTotalBox(Box(32)), c.second);
        EXPECT_EQ(CheckActivityTaskTotalBox(SValue::nil), c.any);
    }
    log.Take(GameTime::kNextDayLine);
    log.Take(GameTime::kNextWeekLine);
}

TEST_F(RedPointChecksActivitiesTest, AFirePackLightsWhileTodaysBitOfItsCycleIsClear)
{
    struct Case {
        int32_t secondsIn;
        int8_t first, second;
        int32_t packOne, packTwo, packThree, any;
    };
    const Case cases[] = {
        {kHour, 0b1, 0, 0, 1, 0, 1},
        {kHour, 0b1, 0b1, 0, 0, 0, 0},
        // Day 1 lasts to the midnight after the cycle began.
        {kDaySeconds, 0b1, 0b1, 0, 0, 0, 0},
        {kDaySeconds + 1, 0b1, 0b1, 1, 1, 0, 1},
        {kDaySeconds + 1, 0b11, 0b1, 0, 1, 0, 1},
        {kDaySeconds + 1, 0b11, 0b11, 0, 0, 0, 0},
        // In the pause after the cycle's three days no pack of it is offered.
        {3 * kDaySeconds + 1, 0b111, 0b111, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.secondsIn << "s, " << int{c.first} << " " << int{c.second});
        GameTime::SetServerTime(Into(c.secondsIn));
        Receive(
            Wire::G2U_FireExpansion{.gorup = 1,
                                    .time = Into(0),
                                    .info = {{.index = 1, .dayReward = c.first}, {.index = 2, .dayReward = c.second}}});
        EXPECT_EQ(CheckFireExpansion(SValue::Ctor(1)), c.packOne);
        EXPECT_EQ(CheckFireExpansion(SValue::Ctor(2)), c.packTwo);
        EXPECT_EQ(CheckFireExpansion(SValue::Ctor(3)), c.packThree) << "another cycle's";
        EXPECT_EQ(CheckFireExpansion(SValue::nil), c.any);
    }
    log.Take(GameTime::kNextDayLine);
}

} // namespace
