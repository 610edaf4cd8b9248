/*
 * Checks the badges of the daily, guild, boss, war game, arena, equipment and preview features at
 * the edges where they turn on or off. Each test sets the server's clock where time matters,
 * receives a record from the server and calls the check, which reads the managers the fixture
 * created. Passing nil asks about the whole feature, while a bound value asks about one box, boss,
 * slot or list of menus. Later messages replace what earlier ones left, so the order of the steps
 * within a test matters.
 */
#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/ArenaWire.h"
#include "devserver/wire/BossRushWire.h"
#include "devserver/wire/GuildWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/MainMenuWire.h"
#include "devserver/wire/SideStageWire.h"
#include "devserver/wire/WarGameWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/growth/NetPet.h"
#include "game/features/lobby/NetMainMenu.h"
#include "game/features/player/NetItem.h"
#include "game/features/social/NetArena.h"
#include "game/features/social/NetGuild.h"
#include "game/features/stages/NetBossRush.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetWarGame.h"
#include "game/guides/RedPointChecks.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/BossRushMessages.h"
#include "game/net/GameTime.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace TansyGame::RedPointChecks;
using namespace Testing;
using OrvenKit::SValue;

namespace {

constexpr int32_t kZone = 8 * 3600;
// A whole number of days in seconds, so it falls on midnight universal time; the server's own
// midnight is kZone earlier.
constexpr int32_t kDay = 20'000 * 86400;

/// Boss 1 opens at 10:00 of the server's day for two hours. The advert menu runs activity 50, which allows two adverts
/// an hour apart. Slot 1 refines to level 2 at most, for 5 of item 201 a level.
class RedPointChecksModesTest : public ManagerTest {
protected:
    RedPointChecksModesTest()
    {
        // Boss times are in minutes: 600 is 10:00 and 120 is two hours. An EquipFortify id is the
        // slot times 100000 plus the level, so 100002 is slot 1 at level 2. The advert row of
        // activity 49 has no wait and a higher count, so reading it in place of row 2 would give
        // other answers.
        LoadTables({{"Global", "id,clint_value_1\nGuild_askforEnergy,3\nGuild_askforEnergyTime,3600\nWarGameNum,2\n"},
                    {"MainMenu", "id,sp_value,index\n200005,50,0\n100001,0,1\n100002,0,2\n"},
                    {"ActivityTv", "id,activity_id,ad_count,ad_cd\n1,49,9,0\n2,50,2,3600\n"},
                    {"BossRush", "id,time_start,duration,challenge_num\n1,600,120,2\n"},
                    {"ArenaRank", "id\n3\n"},
                    {"ArenaSupport", "id,unlock\n1,5\n2,3\n"},
                    {"EquipFortify", "id,cost_item,cost_itemNum\n100000,201,5\n100001,201,5\n100002,201,5\n"
                                     "900000,201,5\n900001,201,5\n"}});
        GameTime::SetTimeZone(kZone);
        NetDailyStage::Create();
        NetActivityManager::Create();
        NetGuild::Create();
        NetBossRush::Create();
        NetWarGame::Create();
        NetArena::Create();
        NetPet::Create();
        NetItem::Create();
        NetMainMenu::Create();
    }
    ~RedPointChecksModesTest() override
    {
        // The constructor does not create UnlockManager, yet it is destroyed here, so that an
        // instance that came up during a test does not last into the next one.
        UnlockManager::Destroy();
        NetMainMenu::Destroy();
        NetItem::Destroy();
        NetPet::Destroy();
        NetArena::Destroy();
        NetWarGame::Destroy();
        NetBossRush::Destroy();
        NetGuild::Destroy();
        NetActivityManager::Destroy();
        NetDailyStage::Destroy();
    }

    /// The server's clock at this time of its own day.
    static void At(int32_t hours, int32_t minutes, int32_t seconds)
    {
        // Subtracting the zone turns the server's local time into universal seconds: 10:00:00 is
        // 1728000000 + 36000 - 28800 = 1728007200, which is 02:00 universal. The day is fixed, so
        // calls differ only in their time of day.
        GameTime::SetServerTime(kDay + hours * 3600 + minutes * 60 + seconds - kZone);
    }
};

TEST_F(RedPointChecksModesTest, DailyChallengeBoxesFollowTheBossesKilled)
{
    EXPECT_EQ(CheckDailyChallengeReward(SValue::nil), 0) << "no record";
    struct Case {
        int8_t killed, claimed;
        std::vector<int32_t> boxes;
        int32_t any;
    };
    // Box n, counted from 0, needs n + 1 kills, and bit n of the claimed value marks it as taken.
    // With 2 kills and 0b01, box 0 is taken, box 1 lights and box 2 still needs a third kill.
    const Case cases[] = {
        {2, 0, {1, 1, 0}, 1}, {2, 0b01, {0, 1, 0}, 1}, {2, 0b11, {0, 0, 0}, 0}, {3, 0b11, {0, 0, 1}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.killed} << " " << int{c.claimed});
        Receive(Wire::G2U_StageChallengeDayInfo{.bossKill = c.killed, .bossKillReward = c.claimed});
        for (int32_t box = 0; box < 3; ++box) {
            EXPECT_EQ(CheckDailyChallengeReward(SValue::Ctor(box)), c.boxes[static_cast<size_t>(box)]) << box;
        }
        EXPECT_EQ(CheckDailyChallengeReward(SValue::nil), c.any);
    }
}

TEST_F(RedPointChecksModesTest, TheAdvertBadgeWaitsForItsCoolDownAndStopsAtItsCount)
{
    At(12, 0, 0);
    EXPECT_EQ(CheckTvReward(SValue::nil), 1) << "no record yet";
    const int32_t now = GameTime::GetServerTime(false);
    struct Case {
        int32_t count, secondsAgo, lit;
    };
    // The wait is 3600 seconds and the limit 2 adverts. One advert 3600 seconds ago lights and
    // 3599 does not; two adverts stay dark however long ago they were. The last case has a count
    // of 0 but a time of just now, so the wait alone keeps it dark.
    for (const Case& c : {Case{1, 3600, 1}, Case{1, 3599, 0}, Case{2, 7200, 0}, Case{0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.secondsAgo);
        Receive(Wire::G2U_ActivityTvInfo{.time = now - c.secondsAgo, .count = c.count});
        EXPECT_EQ(CheckTvReward(SValue::nil), c.lit);
    }
}

TEST_F(RedPointChecksModesTest, GuildEnergyCanBeAskedForUpToTheDaysAllowanceOnceTheIntervalHasPassed)
{
    At(12, 0, 0);
    EXPECT_EQ(CheckGuildRequestPower(SValue::nil), 0) << "in no guild";
    const int32_t now = GameTime::GetServerTime(false);
    struct Case {
        uint8_t asked;
        int32_t lastAsked, lit;
    };
    // The allowance is 3 and the interval 3600 seconds, and both must hold. Asked twice, the badge
    // returns at exactly 3600 seconds; asked three times, it stays dark even after 7200. A last
    // time of 0 lies so far back that the interval has passed.
    for (const Case& c : {Case{0, 0, 1}, Case{2, now - 3600, 1}, Case{2, now - 3599, 0}, Case{3, now - 7200, 0}}) {
        SCOPED_TRACE(testing::Message() << int{c.asked} << " " << c.lastAsked);
        Receive(Wire::G2U_GuildInfo{.code = 9, .ownInfo = {.powerApplyCount = c.asked, .powerApplyTime = c.lastAsked}});
        EXPECT_EQ(CheckGuildRequestPower(SValue::nil), c.lit);
    }
}

TEST_F(RedPointChecksModesTest, ABossLightsOnlyWithinItsHoursOfTheServersDay)
{
    // One of the two challenges is used, so one is left and the hours alone decide the cases
    // below.
    Receive(Wire::G2U_BossRushInfo{.boss = {{.type = 1, .count = 1}}});
    struct Case {
        int32_t hours, minutes, seconds, lit;
    };
    // The start belongs to the window and the end does not: 10:00:00 lights, 11:59:59 still does
    // and 12:00:00 no longer does.
    for (const Case& c : {Case{9, 59, 59, 0}, Case{10, 0, 0, 1}, Case{11, 59, 59, 1}, Case{12, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.hours << ":" << c.minutes << ":" << c.seconds);
        At(c.hours, c.minutes, c.seconds);
        EXPECT_EQ(CheckBossRushChallengeCount(SValue::nil), c.lit);
    }
    // Back inside the opening hours, so that the dark badge below comes from the used challenges
    // and not from the time.
    At(10, 30, 0);
    Receive(Wire::G2U_BossRushInfo{.boss = {{.type = 1, .count = 2, .dayReward = 4}}});
    EXPECT_EQ(CheckBossRushChallengeCount(SValue::nil), 0) << "both challenges used";
    EXPECT_EQ(CheckBossRankReward(SValue::nil), 1);
    // Binding the boss's own record must give the same answer as the search over all bosses.
    const auto boss = NetBossRush::sharedInstance().GetBossRushInfo()->m_boss[0];
    EXPECT_EQ(CheckBossRankReward(SValue::Ctor(boss)), 1);
}

TEST_F(RedPointChecksModesTest, AWarGameRankRewardOfMinusOneLightsNothingByItself)
{
    struct Case {
        int32_t rankReward;
        int8_t challenged;
        int32_t challenge, rank;
    };
    // Two challenges a day.
    const Case cases[] = {{-1, 2, 0, 0}, {7, 2, 1, 1}, {0, 1, 1, 1}, {0, 2, 0, 0}};
    // A reward of -1 with both challenges used lights neither badge, while reward 7 lights both.
    // With reward 0 the remaining challenge decides: one used of two lights both badges, two used
    // lights none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rankReward);
        Receive(Wire::G2U_WarInfo{.rankRewardId = c.rankReward, .dayChallengeCount = c.challenged});
        EXPECT_EQ(CheckWarGameChallenge(SValue::nil), c.challenge);
        EXPECT_EQ(CheckWarGameSweepCount(SValue::nil), 0) << "no wave played";
        EXPECT_EQ(CheckWarGameRankReward(SValue::nil), c.rank);
    }
}

TEST_F(RedPointChecksModesTest, ArenaRewardsAndTheDefenceTeamsEmptyPlaces)
{
    EXPECT_EQ(CheckArenaReward(SValue::nil), 0) << "no record";
    struct Case {
        int32_t day, week, lit;
    };
    // Rewards 30015 and 30001 belong to rank 3, the one row of ArenaRank, so either the day's or
    // the week's lights. Reward 40015 names rank 4, which has no row, and 0 is no reward.
    for (const Case& c : {Case{30015, 0, 1}, Case{40015, 0, 0}, Case{0, 30001, 1}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.day);
        Receive(Wire::G2U_ArenaBaseInfo{.info = {.dayReward = c.day, .weekReward = c.week, .allFightCount = 2}});
        EXPECT_EQ(CheckArenaReward(SValue::nil), c.lit);
    }

    // The loop above left allFightCount at 2. All three partners and the pet are set, so only the
    // support place could be empty, and it needs 3 fights.
    Receive(Wire::G2U_ArenaDefendInfo{.info = {.rolePartner1 = 1, .rolePartner2 = 2, .rolePartner3 = 3, .pet = 5}});
    EXPECT_EQ(CheckArenaDefender(SValue::nil), 0) << "two fights open no support place";
    // The unlocks are listed as 5 and then 3, so the smallest one is not in the first row.
    Receive(Wire::G2U_ArenaBaseInfo{.info = {.allFightCount = 3}});
    EXPECT_EQ(CheckArenaDefender(SValue::nil), 1) << "the smallest unlock is reached";
    Receive(Wire::G2U_ArenaDefendInfo{
        .info = {.rolePartner1 = 1, .rolePartner2 = 2, .rolePartner3 = 3, .pet = 5, .support = 1}});
    EXPECT_EQ(CheckArenaDefender(SValue::nil), 0) << "the support place is taken";
}

TEST_F(RedPointChecksModesTest, ASlotAtItsTopRefineLevelNeverLights)
{
    // A level costs 5, so 100 items pay for all the levels tried here and only the top level can
    // turn the badge off.
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = 201, .num = 100}}});
    struct Case {
        int16_t level;
        int32_t slotOne, any;
    };
    // At level 2 slot 1 stays dark although row 100002 exists and its cost is held, because the
    // cap comes before the price.
    for (const Case& c : {Case{0, 1, 1}, Case{1, 1, 1}, Case{2, 0, 0}}) {
        SCOPED_TRACE(c.level);
        Receive(Wire::G2U_EquipFortify{.list = {{.pos = 1, .level = c.level}}});
        EXPECT_EQ(CheckEquipRefine(SValue::Ctor(1)), c.slotOne);
        // Slot 9 could be refined, but only a bound slot 9 is looked at.
        EXPECT_EQ(CheckEquipRefine(SValue::nil), c.any);
    }
    // No message gave slot 9 a level, so it counts as level 0 and pays the 5 items of row 900000.
    EXPECT_EQ(CheckEquipRefine(SValue::Ctor(9)), 1);
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = 201, .num = 4}}});
    EXPECT_EQ(CheckEquipRefine(SValue::Ctor(9)), 0) << "too few items";
}

TEST_F(RedPointChecksModesTest, APreviewRewardWaitsUntilItsIndexIsClaimed)
{
    // Before any record arrives no reward counts as claimed, so the menus with an index light.
    EXPECT_EQ(CheckSystemPreviewLabel(SValue::nil), 1);
    EXPECT_EQ(CheckSystemPreviewLabel(SValue::Ctor(OrvenKit::List<int32_t>{200005})), 0) << "a menu without a reward";
    // A menu's index n is bit n - 1 of the reward value: 0b01 claims menu 100001 with index 1, and
    // 0b11 also claims 100002 with index 2. A list lights while one of its menus is unclaimed.
    Receive(Wire::G2U_MainMenuInfo{.reward = {0b01}});
    EXPECT_EQ(CheckSystemPreviewLabel(SValue::Ctor(OrvenKit::List<int32_t>{100001})), 0);
    EXPECT_EQ(CheckSystemPreviewLabel(SValue::Ctor(OrvenKit::List<int32_t>{100001, 100002})), 1);
    Receive(Wire::G2U_MainMenuInfo{.reward = {0b11}});
    EXPECT_EQ(CheckSystemPreviewLabel(SValue::nil), 0);
}

} // namespace
