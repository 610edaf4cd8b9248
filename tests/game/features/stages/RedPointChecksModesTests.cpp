/*
 * Checks the conditions behind the red points of the game's modes. A test hands server messages to
 * the managers through Receive, sets the clock where time matters, then calls a check, which
 * answers 1 for lit and 0 for dark. SValue::nil asks about the whole feature, while a bound value
 * asks about one box, boss, slot, task or group, and the two can differ. Two fixtures with tables
 * of their own create the managers that the checks read; as those are shared instances, the
 * fixtures destroy them again after each test.
 */
#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/ArenaWire.h"
#include "devserver/wire/BossRushWire.h"
#include "devserver/wire/CompetitionWire.h"
#include "devserver/wire/GuildWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/MainMenuWire.h"
#include "devserver/wire/PetWire.h"
#include "devserver/wire/PlayerWire.h"
#include "devserver/wire/ShopWire.h"
#include "devserver/wire/SideStageWire.h"
#include "devserver/wire/TowerWire.h"
#include "devserver/wire/WarGameWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/growth/NetPet.h"
#include "game/features/lobby/NetMainMenu.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/social/NetArena.h"
#include "game/features/social/NetGuild.h"
#include "game/features/stages/NetBossRush.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetTower.h"
#include "game/features/stages/NetWarGame.h"
#include "game/guides/RedPointChecks.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/BossRushMessages.h"
#include "game/net/GameTime.h"
#include "game/tables/GuildTask.h"
#include "game/tables/GuildTaskTotal.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace TansyGame::RedPointChecks;
using namespace Testing;
using OrvenKit::SValue;

namespace {

// The server's zone in seconds, eight hours ahead of UTC. It is far enough from UTC that a check
// reading the wrong clock would miss the bosses' two-hour windows.
constexpr int32_t kZone = 8 * 3600;
// Midnight UTC of an arbitrary day, a whole multiple of 86400. At builds its times on it, and the
// sum still fits an int32_t.
constexpr int32_t kDay = 20'000 * 86400;

/// Boss 1 opens at 10:00 of the server's day for two hours, boss 2 at 20:00, when UTC is still on the same day. The
/// advert menu runs activity 50, which allows two adverts an hour apart. Slot 1 refines to level 2 at most, for 5 of
/// item 201 a level. The arena's support places open after 3 and 5 fights.
class RedPointChecksModesTest : public ManagerTest {
protected:
    RedPointChecksModesTest()
    {
        // An EquipFortify id is the slot times 100000 plus the level: 100002 is slot 1 at level 2,
        // its top because no 100003 follows. BossRush times are minutes, so 600 is 10:00 and 120
        // is two hours. The ActivityTv row of activity 49 comes before the one in use, and the
        // ArenaSupport unlocks are not in rising order, so a check that took the first row would
        // give wrong answers.
        LoadTables({{"Global", "id,clint_value_1\nGuild_askforEnergy,3\nGuild_askforEnergyTime,3600\nWarGameNum,2\n"},
                    {"MainMenu", "id,sp_value,index\n200005,50,0\n100001,0,1\n100002,0,2\n100033,0,0\n100036,0,0\n"},
                    {"Pets", "id\n7\n"},
                    {"ActivityTv", "id,activity_id,ad_count,ad_cd\n1,49,9,0\n2,50,2,3600\n"},
                    {"BossRush", "id,time_start,duration,challenge_num\n1,600,120,2\n2,1200,120,2\n"},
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
        // Two tests shut menus through UnlockManager, which the constructor does not create.
        // Destroying it here keeps those shut menus out of the next test. The rest go in the
        // reverse of the order they were created in.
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
        // Taking the zone off turns the server's time of day into the UTC seconds that the clock
        // is set to: 10:00 becomes kDay + 36000 - 28800, which is 02:00 UTC. Hours before 8:00
        // would fall on the UTC day before.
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
    // A box counts from 0, opens once more bosses than its index are killed, and has its claim in
    // the bit of the same index. With two killed and 0b01 claimed, box 0 is taken, box 1 waits and
    // box 2 is still closed. With three killed and 0b11, box 2 alone is left.
    const Case cases[] = {
        {2, 0, {1, 1, 0}, 1}, {2, 0b01, {0, 1, 0}, 1}, {2, 0b11, {0, 0, 0}, 0}, {3, 0b11, {0, 0, 1}, 1}};
    for (const Case& c : cases) {
        // The braces widen the int8_t values to int, as a stream would otherwise print them as
        // characters.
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
    // The cool-down is over at exactly 3600 seconds, and 3599 is too soon. At a count of 2 the
    // allowance is used up, however long ago the last advert was. The last case shows that the
    // cool-down holds even with a count of 0: the time alone keeps the badge dark.
    for (const Case& c : {Case{1, 3600, 1}, Case{1, 3599, 0}, Case{2, 7200, 0}, Case{0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.secondsAgo);
        Receive(Wire::G2U_ActivityTvInfo{.time = now - c.secondsAgo, .count = c.count});
        EXPECT_EQ(CheckTvReward(SValue::nil), c.lit);
    }
    // Puts back the record that lit the badge in the first case, so that the shut menu is the one
    // thing left to turn it off.
    Receive(Wire::G2U_ActivityTvInfo{.time = now - 3600, .count = 1});
    UnlockManager::sharedInstance().SetServerControlMenuState(200005, false);
    EXPECT_EQ(CheckTvReward(SValue::nil), 0) << "its menu shut";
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
    // Both limits have to be met. Two of the three requests used and 3600 seconds gone lights it,
    // one second less does not, and three used stays dark even after 7200. A member who has not
    // asked yet has 0 for a time, which is long enough ago.
    for (const Case& c : {Case{0, 0, 1}, Case{2, now - 3600, 1}, Case{2, now - 3599, 0}, Case{3, now - 7200, 0}}) {
        SCOPED_TRACE(testing::Message() << int{c.asked} << " " << c.lastAsked);
        Receive(Wire::G2U_GuildInfo{.code = 9, .ownInfo = {.powerApplyCount = c.asked, .powerApplyTime = c.lastAsked}});
        EXPECT_EQ(CheckGuildRequestPower(SValue::nil), c.lit);
    }
}

TEST_F(RedPointChecksModesTest, ABossLightsOnlyWithinItsHoursOfTheServersDay)
{
    struct Case {
        uint8_t boss;
        int32_t hours, minutes, seconds, lit;
    };
    // The hours include their first second and leave out the one they end on: boss 1 is lit from
    // 10:00:00 to 11:59:59 and dark at 12:00:00.
    for (const Case& c : {Case{1, 9, 59, 59, 0}, Case{1, 10, 0, 0, 1}, Case{1, 11, 59, 59, 1}, Case{1, 12, 0, 0, 0},
                          Case{2, 19, 59, 59, 0}, Case{2, 20, 0, 0, 1}, Case{2, 21, 59, 59, 1}, Case{2, 22, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "boss " << int{c.boss} << " at " << c.hours << ":" << c.minutes << ":"
                                        << c.seconds);
        // One of the boss's two challenges is used, so the count allows another and the clock
        // decides. The record comes before the clock is set, which means that the check has to
        // compare the hours when it is called.
        Receive(Wire::G2U_BossRushInfo{.boss = {{.type = c.boss, .count = 1}}});
        At(c.hours, c.minutes, c.seconds);
        EXPECT_EQ(CheckBossRushChallengeCount(SValue::nil), c.lit);
    }
    // Well inside boss 1's hours, so the used-up count is what keeps the first check dark. The
    // rank reward is a matter apart: dayReward 4 lights it although no challenge is left.
    At(10, 30, 0);
    Receive(Wire::G2U_BossRushInfo{.boss = {{.type = 1, .count = 2, .dayReward = 4}}});
    EXPECT_EQ(CheckBossRushChallengeCount(SValue::nil), 0) << "both challenges used";
    EXPECT_EQ(CheckBossRankReward(SValue::nil), 1);
    const auto boss = NetBossRush::sharedInstance().GetBossRushInfo()->m_boss[0];
    EXPECT_EQ(CheckBossRankReward(SValue::Ctor(boss)), 1);
}

TEST_F(RedPointChecksModesTest, ABossRankRewardLightsForADayRewardOfAnyBossOrElseTheGuilds)
{
    struct Case {
        int32_t dayReward;
        bool guild;
        int32_t lit;
    };
    // The whole feature lights for a boss's day reward or for the guild's, which comes in a
    // message of its own, G2U_BossRushInfoRead. A bound boss leaves the guild's out: in the second
    // case the feature is lit and the boss is dark.
    for (const Case& c : {Case{1, false, 1}, Case{0, true, 1}, Case{0, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.dayReward << " " << c.guild);
        Receive(Wire::G2U_BossRushInfoRead{.guildReward = c.guild});
        Receive(Wire::G2U_BossRushInfo{.boss = {{.type = 1, .dayReward = c.dayReward}}});
        EXPECT_EQ(CheckBossRankReward(SValue::nil), c.lit);
        const auto boss = NetBossRush::sharedInstance().GetBossRushInfo()->m_boss[0];
        // Comparing with dayReward itself works because the cases hold 0 or 1. The check answers 1
        // for larger ids too, so a case with such an id would need an expected value of its own.
        EXPECT_EQ(CheckBossRankReward(SValue::Ctor(boss)), c.dayReward) << "the boss's own";
    }
}

TEST_F(RedPointChecksModesTest, AWarGameRankRewardOfMinusOneLightsNothingByItself)
{
    struct Case {
        int32_t rankReward;
        int8_t challenged;
        int32_t challenge, rank;
    };
    // Two challenges a day. Of the ids that are not rewards, only -1 means none: another negative one still lights.
    const Case cases[] = {{-1, 2, 0, 0}, {-2, 2, 0, 1}, {7, 2, 1, 1}, {0, 1, 1, 1}, {0, 2, 0, 0}};
    // The challenge check lights for a positive reward id or a challenge left of the two a day;
    // the rank check lights for those as well and also for -2. So {0, 1} lights both through the
    // free challenge, {7, 2} lights both through the reward, and {-2, 2} lights the rank check
    // alone.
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
        int32_t day, week, season, lit;
    };
    // A reward names its rank row by its ten-thousands: 30000 to 39999 are row 3's.
    for (const Case& c : {Case{30015, 0, 0, 1}, Case{40015, 0, 0, 0}, Case{0, 30001, 0, 1}, Case{0, 0, 30001, 1},
                          Case{0, 0, 0, 0}, Case{30000, 0, 0, 1}, Case{39999, 0, 0, 1}, Case{29999, 0, 0, 0}}) {
        // The row is the reward id divided by 10000 with the rest dropped: 30015 gives row 3,
        // which the ArenaRank table has, while 40015 gives 4 and 29999 gives 2, which it lacks.
        // The day's, the week's and the season's reward are each enough to light it.
        SCOPED_TRACE(testing::Message() << c.day << " " << c.week << " " << c.season);
        Receive(Wire::G2U_ArenaBaseInfo{
            .info = {.dayReward = c.day, .weekReward = c.week, .seasonReward = c.season, .allFightCount = 2}});
        EXPECT_EQ(CheckArenaReward(SValue::nil), c.lit);
    }

    // Partners and pet are placed, which leaves the support place as the one thing that can light.
    // The fight count is still 2 from the cases above, below both unlocks.
    Receive(Wire::G2U_ArenaDefendInfo{.info = {.rolePartner1 = 1, .rolePartner2 = 2, .rolePartner3 = 3, .pet = 5}});
    EXPECT_EQ(CheckArenaDefender(SValue::nil), 0) << "two fights open no support place";
    // Three fights reach the unlock of row 2, not of row 1, which needs 5. The check must
    // therefore go by the smallest unlock and not by the first row.
    Receive(Wire::G2U_ArenaBaseInfo{.info = {.allFightCount = 3}});
    EXPECT_EQ(CheckArenaDefender(SValue::nil), 1) << "the smallest unlock is reached";
    Receive(Wire::G2U_ArenaDefendInfo{
        .info = {.rolePartner1 = 1, .rolePartner2 = 2, .rolePartner3 = 3, .pet = 5, .support = 1}});
    EXPECT_EQ(CheckArenaDefender(SValue::nil), 0) << "the support place is taken";
}

TEST_F(RedPointChecksModesTest, TheDefenceTeamLightsForAnEmptyPartnerPlaceOrAPetToPlace)
{
    using Team = Wire::ArenaDefendInfo;
    struct Case {
        const char* what;
        Team team;
        bool petActive;
        int32_t lit;
    };
    // Every case has its support place taken, and pet 7 is owned, active or not.
    const Case cases[] = {
        {"the first partner place empty", {.rolePartner2 = 2, .rolePartner3 = 3, .pet = 7, .support = 1}, false, 1},
        {"a partner place empty", {.rolePartner1 = 1, .rolePartner3 = 3, .pet = 7, .support = 1}, false, 1},
        {"the last partner place empty", {.rolePartner1 = 1, .rolePartner2 = 2, .pet = 7, .support = 1}, false, 1},
        {"the pet place empty, no active pet",
         {.rolePartner1 = 1, .rolePartner2 = 2, .rolePartner3 = 3, .support = 1},
         false,
         0},
        {"the pet place empty, an active pet",
         {.rolePartner1 = 1, .rolePartner2 = 2, .rolePartner3 = 3, .support = 1},
         true,
         1},
        {"every place taken",
         {.rolePartner1 = 1, .rolePartner2 = 2, .rolePartner3 = 3, .pet = 7, .support = 1},
         true,
         0},
    };
    // Nine fights are past both unlocks, so an empty support place would light; that is why the
    // cases fill it.
    Receive(Wire::G2U_ArenaBaseInfo{.info = {.allFightCount = 9}});
    EXPECT_EQ(CheckArenaDefender(SValue::nil), 0) << "before the defence is told";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Receive(
            Wire::G2U_PetInfo{.info = c.petActive ? std::vector<Wire::PetInfo>{{7, 1}} : std::vector<Wire::PetInfo>{}});
        // Pet 7 has to be there even when the message lists no pets. Otherwise the case without an
        // active pet would be dark for want of a pet and not because the pet is inactive.
        ASSERT_TRUE(NetPet::sharedInstance().GetPet(7));
        Receive(Wire::G2U_ArenaDefendInfo{.info = c.team});
        EXPECT_EQ(CheckArenaDefender(SValue::nil), c.lit);
    }
    // With the partners' and the pets' menus shut, their empty places wait.
    UnlockManager::sharedInstance().SetServerControlMenuState(100033, false);
    // Pet 7 is still active from the last case, and the team below lacks its second partner and
    // its pet. With the menus open either gap would light, so both menus have to be shut to give
    // 0.
    UnlockManager::sharedInstance().SetServerControlMenuState(100036, false);
    Receive(Wire::G2U_ArenaDefendInfo{.info = {.rolePartner1 = 1, .rolePartner3 = 3, .support = 1}});
    EXPECT_EQ(CheckArenaDefender(SValue::nil), 0);
}

TEST_F(RedPointChecksModesTest, WithoutABossRecordTheRedRecordAnswers)
{
    EXPECT_EQ(CheckBossRushChallengeCount(SValue::nil), 0);
    struct Case {
        bool guild;
        int32_t dayReward, lit;
    };
    // Until the full boss record has come, the challenge check falls back on G2U_BossRushInfoRead
    // and lights for a boss's day reward or the guild's. The rank check has no such fallback and
    // stays dark in the same cases.
    for (const Case& c : {Case{false, 1, 1}, Case{true, 0, 1}, Case{false, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.guild << " " << c.dayReward);
        Receive(Wire::G2U_BossRushInfoRead{.boss = {{.type = 1, .dayReward = c.dayReward}}, .guildReward = c.guild});
        EXPECT_EQ(CheckBossRushChallengeCount(SValue::nil), c.lit);
        EXPECT_EQ(CheckBossRankReward(SValue::nil), 0) << "no boss record";
    }
    // The guild's reward is still set when the empty record arrives. Having a record at all ends
    // the fallback, and with no boss in it the rank check does not get as far as the guild's
    // reward either.
    Receive(Wire::G2U_BossRushInfoRead{.guildReward = true});
    Receive(Wire::G2U_BossRushInfo{});
    EXPECT_EQ(CheckBossRushChallengeCount(SValue::nil), 0) << "a record without bosses";
    EXPECT_EQ(CheckBossRankReward(SValue::nil), 0);
}

TEST_F(RedPointChecksModesTest, ASlotAtItsTopRefineLevelNeverLights)
{
    // A hundred of item 201 is far more than the 5 a level costs, so in the cases below the level
    // decides and not the price.
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = 201, .num = 100}}});
    struct Case {
        int16_t level;
        int32_t slotOne, any;
    };
    // A slot can be refined while a row for its next level exists. Level 1 leads to row 100002 and
    // lights; level 2 would need 100003 and stays dark, although its own row still names a cost
    // the player can pay.
    for (const Case& c : {Case{0, 1, 1}, Case{1, 1, 1}, Case{2, 0, 0}}) {
        SCOPED_TRACE(c.level);
        Receive(Wire::G2U_EquipFortify{.list = {{.pos = 1, .level = c.level}}});
        EXPECT_EQ(CheckEquipRefine(SValue::Ctor(1)), c.slotOne);
        // Slot 9 could be refined, but only a bound slot 9 is looked at.
        EXPECT_EQ(CheckEquipRefine(SValue::nil), c.any);
    }
    // Slot 9 has not been in any message and counts as level 0, so row 900001 is its next level.
    // This shows that it could indeed be refined while the unbound check above gave 0.
    EXPECT_EQ(CheckEquipRefine(SValue::Ctor(9)), 1);
    Receive(Wire::G2U_ItemList{.list = {{.cfgId = 201, .num = 4}}});
    EXPECT_EQ(CheckEquipRefine(SValue::Ctor(9)), 0) << "too few items";
}

TEST_F(RedPointChecksModesTest, ARefineLightsOnlyWithBothItsCostsHeldInAnySlotToTheLast)
{
    // Slot 1 costs 5 of item 201 and 3 of item 202; slot 8, the last, 1 of item 203.
    LoadTables({{"EquipFortify", "id,cost_item,cost_itemNum,cost_item2,cost_itemNum2\n100000,201,5,202,3\n"
                                 "100001,201,5,0,0\n800000,203,1,0,0\n800001,203,1,0,0\n"}});
    struct Case {
        int32_t first, second, last;
        int32_t slotOne, any;
    };
    // No slot levels are sent, so both slots stand at level 0 and pay the cost in their row of
    // that level. Slot 1 needs both items: 5 and 3 light it, while 5 and 2 or 4 and 3 fall short.
    // The last case holds a single 203, which leaves slot 1 dark and lights the whole feature
    // through slot 8.
    for (const Case c : {Case{5, 3, 0, 1, 1}, Case{5, 2, 0, 0, 0}, Case{4, 3, 0, 0, 0}, Case{0, 0, 1, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second << " " << c.last);
        Receive(Wire::G2U_ItemList{
            .list = {{.cfgId = 201, .num = c.first}, {.cfgId = 202, .num = c.second}, {.cfgId = 203, .num = c.last}}});
        EXPECT_EQ(CheckEquipRefine(SValue::Ctor(1)), c.slotOne);
        EXPECT_EQ(CheckEquipRefine(SValue::nil), c.any);
    }
}

TEST_F(RedPointChecksModesTest, APreviewRewardWaitsUntilItsIndexIsClaimed)
{
    // No message has come yet, and the rewards count as not claimed.
    EXPECT_EQ(CheckSystemPreviewLabel(SValue::nil), 1);
    EXPECT_EQ(CheckSystemPreviewLabel(SValue::Ctor(OrvenKit::List<int32_t>{200005})), 0) << "a menu without a reward";
    // A menu's index, counted from 1, picks its bit: index 1 of menu 100001 is bit 0 and index 2
    // of menu 100002 is bit 1. With 0b01 the first is claimed and the second still waits.
    Receive(Wire::G2U_MainMenuInfo{.reward = {0b01}});
    EXPECT_EQ(CheckSystemPreviewLabel(SValue::Ctor(OrvenKit::List<int32_t>{100001})), 0);
    // One unclaimed menu in the list is enough, even when the one before it is claimed.
    EXPECT_EQ(CheckSystemPreviewLabel(SValue::Ctor(OrvenKit::List<int32_t>{100001, 100002})), 1);
    Receive(Wire::G2U_MainMenuInfo{.reward = {0b11}});
    EXPECT_EQ(CheckSystemPreviewLabel(SValue::nil), 0);
}

} // namespace

namespace {

// A fixed clock for this fixture. Competitions are given begin times counted back from it, which
// makes their age exact to the second.
constexpr int32_t kModesNow = 1'700'000'000;

/// Competitions 11, 12 and 13 run in groups 1, 2 and 3, and take sign-ups for 100 seconds. Guild tasks 1 (group 1) and
/// 2 (group 2) need 3 of condition 95; the guild's boxes open at 10 and 20 points. The tower allows two challenges and
/// one sweep a day, the war game two sweeps. The arena's first season has a fund of two rungs, at 5 and 10 of its
/// conditions. Item 801 is of the usable type and 802 has a use, both in bag 1; 803 (bag 1) and 804 (bag 2) have none.
/// Free reward 91 is claimed once free and twice for adverts, 92 never; the select-reward shop offers 93 for a price
/// and 91 for nothing.
class RedPointChecksOtherModesTest : public ManagerTest {
protected:
    RedPointChecksOtherModesTest()
    {
        // Some rows are linked by ids across tables. Arena season 1 names fund group 3, which
        // holds funds 31 and 32; their rungs in ArenaFundList name conditions 96 and 97, whose
        // counts in Cond are 5 and 10. The guild tasks reach their count of 3 through condition 95
        // in the same way.
        LoadTables({{"Competition", "id,group,competitiontype\n11,1,1\n12,2,1\n13,3,1\n"},
                    {"CompetitionType", "id,joinTime,endTime\n1,100,1000\n"},
                    {"GuildTask", "id,group,cond_id\n1,1,95\n2,2,95\n"},
                    {"GuildTaskTotal", "id,need_total,index\n1,10,1\n2,20,2\n"},
                    {"Global", "id,clint_value_1\nTowerNum,2\nTowerQuickNum,1\nWarGameNum,2\nWarGameQuickNum,2\n"},
                    {"TowerMaps", "id\n1\n2\n3\n4\n"},
                    {"Arena", "id,season_fund\n1,3\n"},
                    {"ArenaFund", "id,group_id,type\n31,3,0\n32,3,1\n"},
                    {"ArenaFundList", "id,fund_id,index,cond_id,item,item_num\n301,31,1,96,201,1\n302,31,2,97,201,1\n"
                                      "311,32,1,96,201,1\n312,32,2,97,201,1\n"},
                    {"Cond", "id,count\n95,3\n96,5\n97,10\n"},
                    {"Item", "id,type,use_type,bag_type\n801,10,0,1\n802,1,1,1\n803,1,0,1\n804,1,0,2\n"},
                    {"FreeItem", "id,free_num,ad_num\n91,1,2\n92,0,0\n93,1,0\n"},
                    {"OptionalItem", "id,type,cost_value\n1,0,93\n2,1,91\n"}});
        GameTime::SetServerTime(kModesNow);
        NetCompetition::Create();
        NetGuild::Create();
        NetTower::Create();
        NetWarGame::Create();
        NetArena::Create();
        NetPlayer::Create();
        NetItem::Create();
        NetShop::Create();
    }
    ~RedPointChecksOtherModesTest() override
    {
        NetShop::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
        NetArena::Destroy();
        NetWarGame::Destroy();
        NetTower::Destroy();
        NetGuild::Destroy();
        NetCompetition::Destroy();
    }
};

TEST_F(RedPointChecksOtherModesTest, ACompetitionLightsWhileItTakesSignUpsAndEachConditionHasItsGroup)
{
    struct Case {
        int32_t group, begunAgo;
        bool joined;
        std::vector<int32_t> conditions;
    };
    // Conditions 1, 2 and 3 look at groups 2, 1 and 3.
    const Case cases[] = {
        {2, 99, false, {1, 0, 0}},
        {1, 99, false, {0, 1, 0}},
        {3, 99, false, {0, 0, 1}},
        {2, 100, false, {0, 0, 0}},
        // Signed up: its rank list is not known yet.
        {2, 99, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << " " << c.begunAgo << " " << c.joined);
        // Drops the competition of the case before, which could otherwise light a group that this
        // case leaves dark.
        NetCompetition::sharedInstance().Init();
        // Adding the group to 10 gives the matching row: group 2 is competition 12. Sign-ups are
        // open while less than joinTime has passed, so 99 seconds lights and 100 does not.
        Receive(Wire::G2U_Competition{
            .list = {{.cfgId = 10 + c.group, .beginTime = kModesNow - c.begunAgo, .join = c.joined}}});
        EXPECT_EQ(CheckCompetition1(SValue::nil), c.conditions[0]);
        EXPECT_EQ(CheckCompetition2(SValue::nil), c.conditions[1]);
        EXPECT_EQ(CheckCompetition3(SValue::nil), c.conditions[2]);
        // Each case runs a single competition, so its lit state is 1 if one of the three
        // conditions is. A bound group takes the place of the condition's own, which is why
        // CheckCompetition1 can be asked about group 1 or 3 here.
        const int32_t lit = c.conditions[0] | c.conditions[1] | c.conditions[2];
        EXPECT_EQ(CheckCompetition1(SValue::Ctor(c.group)), lit) << "a bound group";
    }
}

TEST_F(RedPointChecksOtherModesTest, GuildTasksOfTheMembersGroupAndTheGuildsBoxesLightAtTheirCounts)
{
    EXPECT_EQ(CheckGuildTask(SValue::nil), 0) << "in no guild";
    struct Case {
        int32_t first, second, total;
        int8_t claimedBoxes;
        int32_t tasks, secondTask;
        std::vector<int32_t> boxes;
    };
    // A task lights at its count of 3: progress of 2 or -1 stays dark. A box needs its total and
    // an unclaimed bit, where box 1 has bit 0. At 20 points with 0b01 claimed box 2 is left, and
    // with 0b11 none is; 9 points is one short of the first.
    const Case cases[] = {
        {3, 0, 9, 0, 1, 0, {0, 0}},
        // Task 2 is of the other group: bound, it lights; the whole feature does not.
        {2, 3, 10, 0, 0, 1, {1, 0}},
        {2, 2, 20, 0b01, 0, 0, {0, 1}},
        {-1, 0, 20, 0b11, 0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second << " " << c.total << " " << int{c.claimedBoxes});
        Receive(Wire::G2U_GuildInfo{
            .code = 9,
            .ownInfo = {.task = {{1, c.first}, {2, c.second}}, .taskGroup = 1, .taskTotalReward = c.claimedBoxes}});
        // The guild's points come in this message and the member's tasks and claims in the one
        // before. The box check needs both, so a case has to send the two.
        Receive(Wire::G2U_GuildHomePage{.homePageInfo = {.taskTotal = c.total}});
        EXPECT_EQ(CheckGuildTask(SValue::nil), c.tasks);
        EXPECT_EQ(CheckGuildTask(SValue::Ctor(DBConfig::GuildTask::Get(1))), c.tasks);
        EXPECT_EQ(CheckGuildTask(SValue::Ctor(DBConfig::GuildTask::Get(2))), c.secondTask);
        int32_t any = 0;
        // The boxes' ids start at 1 and the expected values at 0. Their combined result is what
        // the unbound check must give.
        for (int32_t box = 1; box <= 2; ++box) {
            const int32_t lit = c.boxes[static_cast<size_t>(box - 1)];
            EXPECT_EQ(CheckGuildTaskTotal(SValue::Ctor(DBConfig::GuildTaskTotal::Get(box))), lit) << box;
            any |= lit;
        }
        EXPECT_EQ(CheckGuildTaskTotal(SValue::nil), any);
    }
}

TEST_F(RedPointChecksOtherModesTest, TowerAndWarGameCountsLightBelowTheDaysAllowance)
{
    struct TowerCase {
        int32_t floor;
        uint8_t challenged, swept;
        int32_t challenge, sweep;
    };
    // With the last of the four floors cleared, no climb is left to take, whatever the day's allowance.
    for (const TowerCase& c :
         {TowerCase{0, 1, 0, 1, 0}, TowerCase{3, 2, 0, 0, 1}, TowerCase{3, 1, 1, 1, 0}, TowerCase{4, 0, 0, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.floor << " " << int{c.challenged} << " " << int{c.swept});
        // Here the counts are what was used, out of two challenges and one sweep. A sweep also
        // needs a cleared floor, so floor 0 gives none although the day's sweep is unused. Floor 4
        // is the last row of TowerMaps: nothing is left to climb, but it can still be swept.
        Receive(Wire::G2U_TowerInfo{.id = c.floor, .challengeCount = c.challenged, .sweepCount = c.swept});
        EXPECT_EQ(CheckTowerChallengeCount(SValue::nil), c.challenge);
        EXPECT_EQ(CheckTowerSweepCount(SValue::nil), c.sweep);
    }

    struct WarCase {
        uint16_t wave;
        int8_t swept;
        int32_t lit;
    };
    // Sweeps used are in dayRewardCount, with two allowed: 1 lights and 2 does not. At wave 0
    // there is nothing to sweep, even with both left.
    for (const WarCase& c : {WarCase{5, 1, 1}, WarCase{5, 2, 0}, WarCase{0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.wave << " " << int{c.swept});
        // Both challenges used, and no rank reward: only sweeps count.
        Receive(Wire::G2U_WarInfo{.nowWave = c.wave, .dayChallengeCount = 2, .dayRewardCount = c.swept});
        EXPECT_EQ(CheckWarGameSweepCount(SValue::nil), c.lit);
        // The rank check takes in the sweeps as well, so with the other causes ruled out it has to
        // give the same answer as the sweep check.
        EXPECT_EQ(CheckWarGameRankReward(SValue::nil), c.lit);
    }
}

TEST_F(RedPointChecksOtherModesTest, TheArenasChallengesAndEveryRungOfItsFundAreLookedAt)
{
    struct Case {
        uint8_t challenges;
        int32_t first, second;
        int64_t claimed;
        int32_t challenge, fund;
    };
    // Unlike the tower's count, challengeCount lights while it is above 0. The fund's rungs need 5
    // and 10, and a rung lights when it is reached and its bit in claimed is clear. The scan must
    // not stop at a rung that is short or claimed: {4, 10} lights through the second, and so does
    // 0b01 with both reached.
    const Case cases[] = {
        {1, 5, 0, 0, 1, 1},
        {0, 4, 0, 0, 0, 0},
        // The first rung is short, the second is reached.
        {0, 4, 10, 0, 0, 1},
        {0, 4, 9, 0, 0, 0},
        {0, 5, 10, 0b11, 0, 0},
        {0, 5, 10, 0b01, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.challenges} << " " << c.first << " " << c.second << " " << c.claimed);
        Receive(Wire::G2U_ArenaBaseInfo{.info = {.seasonId = 1, .challengeCount = c.challenges}});
        // Rungs 311 and 312 belong to fund 32 and stay at 0, so that fund 31 alone decides the
        // result in these cases.
        Receive(Wire::G2U_ArenaFundInfo{.list = {{31, c.claimed}},
                                        .cond = {{301, c.first}, {302, c.second}, {311, 0}, {312, 0}}});
        EXPECT_EQ(CheckArenaChallenge(SValue::nil), c.challenge);
        EXPECT_EQ(CheckArenaFund(SValue::nil), c.fund);
    }
    // Fund 32 has no entry in the list, which counts as nothing claimed. Its rung 311 has reached
    // 5, so the check has to look at both funds of the season's group.
    Receive(Wire::G2U_ArenaFundInfo{.list = {{31, 0b11}}, .cond = {{301, 5}, {302, 10}, {311, 5}, {312, 0}}});
    EXPECT_EQ(CheckArenaFund(SValue::nil), 1) << "the free rungs claimed, the paid fund's first is reached";
}

TEST_F(RedPointChecksOtherModesTest, UsableItemsLightTheirBagTab)
{
    struct OneCase {
        int32_t id, lit;
    };
    // The item's row decides here, not the bag: nothing has been received yet, and 801 and 802
    // light all the same. 999 has no row and gives 0.
    for (const OneCase& c : {OneCase{801, 1}, OneCase{802, 1}, OneCase{803, 0}, OneCase{999, 0}}) {
        EXPECT_EQ(CheckBagItemUse(SValue::Ctor(c.id)), c.lit) << c.id;
    }
    EXPECT_EQ(CheckBagItemUse(SValue::nil), 0);

    struct Case {
        std::vector<Wire::Item> held;
        int32_t firstBag, secondBag, any;
    };
    // This check does go by what is held. Item 802 lights bag 1 and the unbound check while one is
    // held, and a count of 0 turns both off. Item 804 is held throughout and never lights bag 2,
    // as it has no use.
    const Case cases[] = {
        {{{.cfgId = 803, .num = 1}, {.cfgId = 804, .num = 1}}, 0, 0, 0},
        {{{.cfgId = 802, .num = 1}, {.cfgId = 804, .num = 1}}, 1, 0, 1},
        // A usable item used up.
        {{{.cfgId = 802, .num = 0}, {.cfgId = 804, .num = 1}}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Reads the first item held, so a new case must list at least one; front() on an empty
        // vector is undefined.
        SCOPED_TRACE(c.held.front().cfgId);
        Receive(Wire::G2U_ItemList{.list = c.held});
        EXPECT_EQ(CheckBagItemUseByType(SValue::Ctor(1)), c.firstBag);
        EXPECT_EQ(CheckBagItemUseByType(SValue::Ctor(2)), c.secondBag);
        EXPECT_EQ(CheckBagItemUseByType(SValue::nil), c.any);
    }
}

TEST_F(RedPointChecksOtherModesTest, AFreeRewardLightsUntilItsFreeAndAdvertClaimsAreUsed)
{
    EXPECT_EQ(CheckFreeReward(91), 1) << "never claimed";
    EXPECT_EQ(CheckFreeReward(92), 0) << "nothing to claim";
    EXPECT_EQ(CheckFreeReward(94), 0) << "no row";
    struct Case {
        uint8_t free, adverts;
        int32_t lit;
    };
    // The two allowances of 91 are counted apart: one free claim and two for adverts. Either one
    // left over lights it, so {1, 1} has an advert claim left and {0, 2} the free one. With {1, 2}
    // both are used.
    for (const Case& c : {Case{1, 1, 1}, Case{0, 2, 1}, Case{1, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << int{c.free} << " " << int{c.adverts});
        Receive(Wire::G2U_FreeReward{.list = {{.cfgId = 91, .freeCount = c.free, .adCount = c.adverts}}});
        EXPECT_EQ(CheckFreeReward(91), c.lit);
        // Pack 93 could be had too, but it is sold.
        EXPECT_EQ(CheckSelectRewardShop(SValue::nil), c.lit);
    }
}

TEST_F(RedPointChecksOtherModesTest, TheFollowRewardLightsUntilClaimed)
{
    EXPECT_EQ(CheckFollowUs(SValue::nil), 0);
    // A message with its default values is enough to light the reward; before it has come, the
    // check stays dark.
    Receive(Wire::G2U_PayAttentionTo{});
    EXPECT_EQ(CheckFollowUs(SValue::nil), 1);
}

} // namespace
