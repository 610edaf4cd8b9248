#include "devserver/wire/ActivityWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/guides/RedPointChecks.h"
#include "game/net/GameTime.h"
#include "game/tables/ActivityFundList.h"
#include "game/tables/ActivitySignin.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace TansyGame::RedPointChecks;
using namespace Testing;
using OrvenKit::SValue;

namespace {

constexpr int32_t kZone = 8 * 3600;
constexpr int32_t kDay = 20'000 * 86400;
constexpr int32_t kHour = 3600;

/// Activity 7 signs in over three days. Fund group 1 is a free track (fund 1) and a paid one (fund 2) of five steps;
/// step k needs k of condition 10 + k, and each row gives an item.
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
                    {"ActivityFund", "id,group_id,type\n1,1,0\n2,1,1\n"},
                    {"ActivityFundList", steps},
                    {"Cond", "id,count\n11,1\n12,2\n13,3\n14,4\n15,5\n"}});
        GameTime::SetTimeZone(kZone);
        NetActivityManager::Create();
    }
    ~RedPointChecksActivitiesTest() override { NetActivityManager::Destroy(); }

    /// The server's clock at this hour of its day `day` after the first.
    static int32_t ServerTime(int32_t day, int32_t hours) { return kDay + day * 86400 + hours * kHour - kZone; }
    static SValue Day(int32_t id) { return SValue::Ctor(DBConfig::ActivitySignin::Get(id)); }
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
    log.Take("跨天了");
    log.Take("跨周了");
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
}

} // namespace
