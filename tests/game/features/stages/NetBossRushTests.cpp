/*
 * Feeds server replies to NetBossRush and checks the state it keeps, the requests it sends and the
 * signals it raises. G2U_BossRushInfo brings the main state, and some replies that come before it
 * are logged but still partly handled. The reply to a begin stores the line-up and the boss, and
 * the later end request takes the boss from there. The fixture listens to three signals and keeps
 * what they carried, so tests can also see when a reply raises none.
 */
#include "devserver/wire/BossRushWire.h"
#include "devserver/wire/GuildWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/social/NetGuild.h"
#include "game/features/stages/NetBossRush.h"
#include "game/messages/BossRushMessages.h"
#include "game/messages/ItemMessages.h"
#include "game/signals/BossRushSignals.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/BossRushAward.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;

namespace {

/// Bosses 1 and 2 score into band group 7: bands 31, 32 and 33 at 10, 20 and 30 thousand. Band 30 belongs to
/// another group.
class NetBossRushTest : public ManagerTest {
protected:
    // The boss rush has no end signal of its own here: its ends arrive through
    // MainStage.StageMainEnd, the one the fixture listens to.
    NetBossRushTest()
    {
        LoadTables({{"BossRush", "id,award_group\n1,7\n2,7\n"},
                    {"BossRushAward", "id,group_id,damage\n30,8,1\n31,7,10\n32,7,20\n33,7,30\n"}});
        NetBossRush::Create();
        Sig().MainStage.StageMainEnd.Add(
            this, [this](int32_t result, const OrvenKit::List<Engine::Shared<Msg::Item>>&) { ends.push_back(result); });
        Sig().BossRush.BossRushReward.Add(this, [this] { ++rewardSignals; });
        Sig().BossRush.BossRushRankInfo.Add(this, [this](int32_t type) { rankSignals.push_back(type); });
    }
    ~NetBossRushTest() override { NetBossRush::Destroy(); }

    static NetBossRush& rush() { return NetBossRush::sharedInstance(); }

    // Packs each role as id times 10 plus its fights, so 33 means role 3 fought three times. This
    // reads clearly only for counts below 10.
    static std::vector<int32_t> RoleCounts()
    {
        std::vector<int32_t> counts;
        for (const auto& role : rush().GetBossRushInfo()->m_role) {
            counts.push_back(role->m_roleId * 10 + role->m_count);
        }
        return counts;
    }

    // Results, ranking types and reward signals in the order they were raised.
    std::vector<int32_t> ends;
    std::vector<int32_t> rankSignals;
    int32_t rewardSignals = 0;
};

TEST_F(NetBossRushTest, ABeginSendsTheRealRolesAndItsReplyCountsThem)
{
    // The 0 among the roles is an empty place and is left out, so {3, 0, 5} travels as {3, 5}.
    rush().RequestBossRushStageBegin(2, {3, 0, 5}, 4);
    const auto sent = TakeSent<Wire::U2G_BossRushStageBegin>().at(0);
    EXPECT_EQ(sent.role, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(sent.type, 2);
    EXPECT_EQ(sent.cfgId, 4);

    // Role 3 starts with 2 fights and role 5 is not listed.
    Receive(Wire::G2U_BossRushInfo{.role = {{3, 2}}});
    struct Case {
        int8_t result;
        std::vector<int32_t> counts;
    };
    // The rows build on each other. The first success makes 3 fights for role 3 and adds role 5
    // with 1; the two refusals change nothing; the second success gives 4 and 2.
    for (const Case& c : {Case{0, {33, 51}}, Case{-7, {33, 51}}, Case{-8, {33, 51}}, Case{0, {34, 52}}}) {
        SCOPED_TRACE(int{c.result});
        Receive(Wire::G2U_BossRushStageBeginResult{2, {3, 5}, 4, c.result});
        EXPECT_EQ(RoleCounts(), c.counts);
    }
    EXPECT_EQ(rush().roles(), (OrvenKit::List<int32_t>{3, 5}));
    EXPECT_EQ(rush().curChallengeBosType, 2);
    EXPECT_TRUE(rush().CheckRoleIsUsed(5));
    EXPECT_FALSE(rush().CheckRoleIsUsed(7));
}

// A partner is used once the list counts a fight of it; one listed with none is free to fight.
TEST_F(NetBossRushTest, APartnerListedWithNoFightTodayIsFree)
{
    Receive(Wire::G2U_BossRushInfo{.role = {{3, 0}, {5, 1}}});
    EXPECT_FALSE(rush().CheckRoleIsUsed(3));
    EXPECT_TRUE(rush().CheckRoleIsUsed(5));
}

// Without the state there is nothing to count the roles in, but the line-up and the boss are kept
// all the same, because the end request relies on the boss.
TEST_F(NetBossRushTest, ABeginBeforeTheStateIsLoggedAndStillRecordsTheLineUp)
{
    EXPECT_FALSE(rush().CheckRoleIsUsed(3));
    Receive(Wire::G2U_BossRushStageBeginResult{1, {3}, 4, 0});
    EXPECT_EQ(log.Take("before G2U_BossRushInfo"), 1);
    EXPECT_EQ(rush().roles(), (OrvenKit::List<int32_t>{3}));
    EXPECT_EQ(rush().curChallengeBosType, 1);
}

TEST_F(NetBossRushTest, BandsAreTheHighestReachedInTheBossesGroup)
{
    struct Case {
        int64_t score;
        int32_t band;
    };
    // Damage is in thousands: 25000 reaches 20 but not 30, so band 32. A band counts from its
    // exact limit, as 10000 shows. At 9999 the answer is none, written here as 0, although band 30
    // of the other group would be reached.
    for (const Case c : {Case{9999, 0}, Case{10000, 31}, Case{25000, 32}, Case{30000, 33}, Case{900000, 33}}) {
        SCOPED_TRACE(c.score);
        const auto band = NetBossRush::GetRewards(1, c.score);
        EXPECT_EQ(band ? band->id : 0, c.band);
    }
    EXPECT_FALSE(NetBossRush::GetRewards(9, 900000)) << "no such boss";
}

TEST_F(NetBossRushTest, TheEndReportsAFinishedFightOfTheBossBegun)
{
    // Sets the boss to 2. The end request below is not given a boss, so its type can only come
    // from this reply.
    Receive(Wire::G2U_BossRushStageBeginResult{2, {3}, 4, 0});
    log.Take("before G2U_BossRushInfo");
    // The last argument is -1, yet the message carries result 1 and harm 0.
    rush().RequestBossRushStageChallengeEnd(4, 75, -1);
    const auto sent = TakeSent<Wire::U2G_BossRushStageEnd>().at(0);
    EXPECT_EQ(sent.type, 2);
    EXPECT_EQ(sent.cfgId, 4);
    EXPECT_EQ(sent.usedTime, 75);
    EXPECT_EQ(sent.result, 1);
    EXPECT_EQ(sent.harm, 0);
    EXPECT_EQ(sent.rewardCfgId, 30) << "below every band: the first of the table";

    // Refused ends are signalled as well as accepted ones, with the result unchanged.
    for (const int8_t result : {int8_t{1}, int8_t{-11}, int8_t{-3}}) {
        Receive(Wire::G2U_BossRushStageEndResult{.result = result});
    }
    EXPECT_EQ(ends, (std::vector<int32_t>{1, -11, -3}));
}

TEST_F(NetBossRushTest, RankingsGoBestFirstAndTiesByTheLowerId)
{
    // Guilds 12 and 30 tie at 9, so the lower code goes first, and 40 with 5 comes last.
    Receive(Wire::G2U_BossRushInfo{.guildRank = {{40, 5}, {12, 9}, {30, 9}}});
    std::vector<int32_t> guilds;
    for (const auto& guild : rush().GetBossRushInfo()->m_guildRank) {
        guilds.push_back(guild->m_guildCode);
    }
    EXPECT_EQ(guilds, (std::vector<int32_t>{12, 30, 40}));
    EXPECT_EQ(rush().GetGuildRank(), 0) << "in no guild";
    NetGuild::Create();
    // The rank is the place in the sorted list counted from 1: guild 30 is second.
    Receive(Wire::G2U_GuildInfo{.code = 30});
    EXPECT_EQ(rush().GetGuildRank(), 2);
    NetGuild::Destroy();

    Receive(Wire::G2U_BossRushBossRank{1, {{.code = 8, .score = 1}, {.code = 9, .score = 4}, {.code = 2, .score = 4}}});
    // An empty ranking leaves no data for boss 2, so the getter gives null, but the signal is
    // still raised.
    Receive(Wire::G2U_BossRushBossRank{2, {}});
    std::vector<int32_t> players;
    for (const auto& player : *rush().GetBossRankData(1)) {
        players.push_back(player->m_code);
    }
    EXPECT_EQ(players, (std::vector<int32_t>{2, 9, 8}));
    EXPECT_EQ(rush().GetBossRankData(2), nullptr);
    EXPECT_EQ(rankSignals, (std::vector<int32_t>{1, 2}));

    std::vector<int64_t> scorers;
    // The listener holds a reference to the local list, so this signal must not be raised once the
    // test body has ended.
    Sig().BossRush.BossRushBaseRankInfo.Add(this, [&](const Msg::G2U_BossRushBaseRankInfo& info) {
        for (const auto& entry : info.m_userRank) {
            scorers.push_back(entry->m_userId);
        }
    });
    Receive(Wire::G2U_BossRushBaseRankInfo{1, {{5, 1}, {7, 3}, {6, 3}}, 3});
    EXPECT_EQ(scorers, (std::vector<int64_t>{6, 7, 5}));
}

TEST_F(NetBossRushTest, ADayRewardIsClaimedForEveryEntryOfItsBoss)
{
    Receive(Wire::G2U_BossRushBossRewardResult{2, 0});
    EXPECT_EQ(log.Take("before G2U_BossRushInfo"), 1);
    EXPECT_EQ(rewardSignals, 1) << "the window still hears of it";

    // Boss 2 is listed twice, and one successful claim must mark both entries.
    Receive(Wire::G2U_BossRushInfo{
        .boss = {{.type = 1, .dayReward = 1}, {.type = 2, .dayReward = 2}, {.type = 2, .dayReward = 1}}});
    // The refused claim changes no entry and raises no signal: the total of 2 comes from the early
    // reply and the success that follows.
    Receive(Wire::G2U_BossRushBossRewardResult{2, -1});
    Receive(Wire::G2U_BossRushBossRewardResult{2, 0});
    std::vector<int32_t> rewards;
    for (const auto& boss : rush().GetBossRushInfo()->m_boss) {
        rewards.push_back(boss->m_dayReward);
    }
    EXPECT_EQ(rewards, (std::vector<int32_t>{1, -1, -1}));
    EXPECT_EQ(rewardSignals, 2);
}

TEST_F(NetBossRushTest, TheRedDotSummaryStartsAsTheFirstBossWithNothingToClaim)
{
    const Msg::G2U_BossRushInfoRead& made = rush().bossRushRedInfo();
    // The summary is made once and kept, so a second call gives the same object.
    EXPECT_EQ(&rush().bossRushRedInfo(), &made);
    ASSERT_EQ(made.m_boss.Count(), 1);
    EXPECT_EQ(made.m_boss[0]->m_type, 1);
    EXPECT_FALSE(made.m_guildReward);

    Receive(Wire::G2U_BossRushInfoRead{{{2, 1, 1}}, true});
    EXPECT_TRUE(rush().bossRushRedInfo().m_guildReward);
    // This message clears the guild reward flag that the summary before it had set.
    Receive(Wire::G2U_BossRushGuildRewardShow{3, {}});
    EXPECT_FALSE(rush().bossRushRedInfo().m_guildReward);
}

TEST_F(NetBossRushTest, EachEntryBoughtCostsThePriceOfItsTurnAndTheLastPriceAfterThat)
{
    LoadTables({{"Global", "id,clint_value_2\nBossRushBuyCost,50 100 150\n"}});
    struct Case {
        int32_t bought, price;
    };
    // The number already bought is the place in the price list. With 5 bought the list of three
    // has run out, and its last price, 150, stays.
    for (const Case& c : {Case{0, 50}, Case{1, 100}, Case{2, 150}, Case{5, 150}}) {
        EXPECT_EQ(NetBossRush::PriceAfter(c.bought), c.price) << c.bought;
    }
    // With no prices listed the answer is no price at all, not a price of zero.
    LoadTables({{"Global", "id,clint_value_2\nBossRushBuyCost,\n"}});
    EXPECT_FALSE(NetBossRush::PriceAfter(0)) << "no price, no purchase";
}

} // namespace
