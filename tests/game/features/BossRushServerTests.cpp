#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "engine/core/Clock.h"
#include "game/features/ManagerTest.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetGuild.h"
#include "game/features/stages/BattleResult.h"
#include "game/features/stages/NetBossRush.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/BossRushMessages.h"
#include "game/messages/ItemMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/net/WindowNames.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

namespace {

constexpr int32_t kGold = 201;
constexpr int32_t kDiamonds = 202;
constexpr int32_t kHour = 3600;
constexpr int32_t kDay = 24 * kHour;
/// Two of the sample's guilds.
constexpr int32_t kWardens = 1001;
constexpr int32_t kKeepers = 1002;

/// The boss rush against the development server, on the sample's tables: the troll all day, the ogre until noon and
/// the cave troll from noon, two free attempts each, and two attempts a day to buy at 50 and then 100 diamonds. The
/// day starts at 11 o'clock, the ogre here and the cave troll to come.
class BossRushServerTest : public Testing::ManagerTest {
protected:
    /// `timeZone` is the server's, in seconds east of UTC.
    explicit BossRushServerTest(int32_t timeZone = 0)
    {
        realmOptions.timeZone = timeZone;
        Testing::LoadSampleTables();
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
        NetRole::Create();
        NetGuild::Create();
        NetBossRush::Create();
        m_replies.Bind([this](const Msg::G2U_BossRushStageBeginResult& reply) {
            replies.emplace_back("begin", reply.m_type, reply.m_result);
        });
        m_replies.Bind([this](const Msg::G2U_BossRushStageEndResult& reply) {
            replies.emplace_back("end", reply.m_type, reply.m_result);
            rewards = reply.m_rewardList;
        });
        m_replies.Bind([this](const Msg::G2U_BossRushBossRewardResult& reply) {
            replies.emplace_back("claim", reply.m_type, reply.m_result);
        });
        m_replies.Bind([this](const Msg::G2U_BossRushBaseRankInfo& reply) { ownScore = reply.m_score; });
        m_replies.Bind([this](const Msg::G2U_BossRushGuildRank& reply) { guildRanks = reply.m_rank; });
        LogIn();
        AdvanceTo(11 * kHour);
        rush().RequestBossRushInfo();
        Exchange();
    }
    ~BossRushServerTest() override
    {
        BattleResult::Lobby()->record.reset();
        m_replies.Dispose();
        NetBossRush::Destroy();
        NetGuild::Destroy();
        NetRole::Destroy();
        NetStage::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetBossRush& rush() { return NetBossRush::sharedInstance(); }
    static int32_t Held(int32_t item) { return NetItem::sharedInstance().GetItemNumByID(item); }
    const Msg::BossRushInfo& Boss(int32_t type) const { return *rush().GetBossRushInfo()->m_boss[type - 1]; }

    /// Moves the clock on to this second of the server's day, into the next day when it has passed.
    void AdvanceTo(int32_t secondOfDay)
    {
        int32_t now = 0;
        OnServer([&now](DevServer::Player& server) { now = server.secondOfDay(); });
        Engine::Clock::Advance(((secondOfDay - now) % kDay + kDay) % kDay);
    }
    /// Leaves the player's guild, which ends it when the player was its last member, and joins another.
    void Join(int32_t guild)
    {
        NetGuild::sharedInstance().RequestGuildJoin(guild);
        Exchange();
    }
    void MoveTo(int32_t guild)
    {
        NetGuild::sharedInstance().RequestGuildQuit();
        Join(guild);
    }
    void Begin(int32_t type, OrvenKit::List<int32_t> roles = {})
    {
        rush().RequestBossRushStageBegin(type, roles, type);
        Exchange();
    }
    /// A fight begun and ended with so much damage.
    void Fight(int32_t type, int64_t damage, OrvenKit::List<int32_t> roles = {})
    {
        Begin(type, roles);
        End(type, damage);
    }
    void End(int32_t type, int64_t damage)
    {
        rush().curChallengeBosType = type;
        BattleResult::Lobby()->record = BattleResult::Record{.heroSkillHurt = damage};
        rush().RequestBossRushStageChallengeEnd(type, 60, 1);
        Exchange();
        BattleResult::Lobby()->record.reset();
        rush().RequestBossRushInfo();
        Exchange();
    }

    using Reply = std::tuple<std::string, int32_t, int32_t>;
    std::vector<Reply> replies;
    OrvenKit::List<Shared<Msg::Item>> rewards;
    int64_t ownScore = -1;
    OrvenKit::List<Shared<Msg::BossRushGuildRank>> guildRanks;

private:
    NetMessageReg m_replies;
};

/// The boss rush on a server eight hours east of UTC, whose day turns at 16:00 in UTC.
class BossRushEastOfUtcTest : public BossRushServerTest {
protected:
    BossRushEastOfUtcTest() : BossRushServerTest(Testing::kEastOfUtc) {}
};

TEST_F(BossRushEastOfUtcTest, TheDaysAttemptsScoresAndGuildPlacesLastUntilTheZonesMidnightAndThenTurn)
{
    Join(kWardens);
    Fight(1, 150'000);
    struct Turn {
        int32_t secondOfDay;
        bool spent;
        std::string_view when;
    };
    for (const Turn& turn :
         {Turn{20 * kHour, true, "20:00 there"}, Turn{24 * kHour - 1, true, "a second before its midnight"},
          Turn{0, false, "its midnight"}}) {
        SCOPED_TRACE(turn.when);
        AdvanceTo(turn.secondOfDay);
        LogIn();
        EXPECT_EQ(rush().bossRushRedInfo().m_guildReward, !turn.spent) << "the guild's place of the day before waits";
        rush().RequestBossRushInfo();
        rush().RequestBossRushBaseRankInfo(1);
        Exchange();
        EXPECT_EQ(Boss(1).m_count, turn.spent ? 1 : 0) << "the attempts";
        EXPECT_EQ(ownScore, turn.spent ? 150'000 : 0) << "the day's best";
        EXPECT_EQ(rush().GetBossRushInfo()->m_guildRank.Count(), turn.spent ? 1 : 0) << "the day's guild places";
    }
    Fight(1, 100'000);
    const auto& scores = rush().GetBossRushInfo()->m_guildRank;
    ASSERT_EQ(scores.Count(), 1);
    EXPECT_EQ(scores[0]->m_score, 100'000) << "the new day's first fight counts whole";
}

TEST_F(BossRushServerTest, TheDaysBossesComeWithTheirRowsAndCounts)
{
    const Shared<Msg::G2U_BossRushInfo>& info = rush().GetBossRushInfo();
    ASSERT_TRUE(info);
    ASSERT_EQ(info->m_boss.Count(), 3);
    for (int32_t type = 1; type <= 3; ++type) {
        EXPECT_EQ(Boss(type).m_type, type);
        EXPECT_EQ(Boss(type).m_mapCfgId, type) << "each boss appears as the row of its number";
        EXPECT_EQ(Boss(type).m_count, 0);
        EXPECT_EQ(Boss(type).m_dayReward, 0);
    }
    EXPECT_EQ(info->m_buyCount, 0);
}

TEST_F(BossRushServerTest, FreeAttemptsComeFirstThenOnesBoughtUpToTheDaysLimit)
{
    const int32_t held = Held(kDiamonds);
    OnServer([held](DevServer::Player& server) {
        DevServer::Pay(server, {{kDiamonds, held}}, DevServer::kNoItemReason);
        DevServer::Give(server, {{kDiamonds, 120}}, DevServer::kNoItemReason);
    });
    const int32_t diamonds = Held(kDiamonds);
    Fight(1, 1000);
    Fight(1, 1000);
    Fight(1, 1000);
    EXPECT_EQ(diamonds - Held(kDiamonds), 50) << "the third attempt is the first bought";
    EXPECT_EQ(rush().GetBossRushInfo()->m_buyCount, 1);
    EXPECT_EQ(Boss(1).m_count, 3);
    replies.clear();
    Fight(2, 1000);
    Fight(2, 1000);
    Begin(2);
    EXPECT_EQ(std::get<2>(replies.back()), -4) << "70 diamonds left for a price of 100";
    OnServer([](DevServer::Player& server) { DevServer::Give(server, {{kDiamonds, 100}}, DevServer::kNoItemReason); });
    replies.clear();
    Fight(2, 1000);
    Begin(2);
    EXPECT_THAT(replies, ElementsAre(Reply{"begin", 2, 0}, Reply{"end", 2, 1}, Reply{"begin", 2, -3}))
        << "the day's two purchases are used";

    // The next day each boss has its free attempts again, and two more may be bought.
    Engine::Clock::Advance(kDay);
    rush().RequestBossRushInfo();
    Exchange();
    EXPECT_EQ(rush().GetBossRushInfo()->m_buyCount, 0);
    EXPECT_EQ(Boss(1).m_count, 0);
    EXPECT_EQ(Boss(2).m_count, 0);
    const int32_t before = Held(kDiamonds);
    replies.clear();
    Fight(2, 1000);
    Fight(2, 1000);
    EXPECT_THAT(replies,
                ElementsAre(Reply{"begin", 2, 0}, Reply{"end", 2, 1}, Reply{"begin", 2, 0}, Reply{"end", 2, 1}));
    EXPECT_EQ(Held(kDiamonds), before) << "both free";
}

TEST_F(BossRushServerTest, ABoughtAttemptWhoseFightTheGameLostIsFoughtAgainWithoutPaying)
{
    OnServer([](DevServer::Player& server) { DevServer::Give(server, {{kDiamonds, 150}}, DevServer::kNoItemReason); });
    Fight(1, 1000);
    Fight(1, 1000);
    Fight(1, 1000);
    const int32_t diamonds = Held(kDiamonds);
    Begin(1);
    EXPECT_EQ(diamonds - Held(kDiamonds), 100) << "the day's second purchase";
    // The game is killed in the fight; the next login shows the attempt as one to fight, not to buy.
    LogIn();
    rush().RequestBossRushInfo();
    Exchange();
    EXPECT_EQ(rush().GetBossRushInfo()->m_buyCount, 2);
    EXPECT_EQ(Boss(1).m_count, 1) << "one attempt left";
    replies.clear();
    Fight(1, 1000);
    EXPECT_THAT(replies, ElementsAre(Reply{"begin", 1, 0}, Reply{"end", 1, 1}));
    EXPECT_EQ(diamonds - Held(kDiamonds), 100) << "paid once";
    EXPECT_EQ(Boss(1).m_count, 4);
}

// A bought attempt's price and a fight's end told again after its answer was lost are the boss rush's changes of the
// bag, which its own result shows: none opens the window of gains.
TEST_F(BossRushServerTest, EveryChangeOfTheBagThatABoughtFightMakesIsTheBossRushs)
{
    using Reason = Testing::ChangeReasons::Reason;
    OnServer([](DevServer::Player& server) { DevServer::Give(server, {{kDiamonds, 50}}, DevServer::kNoItemReason); });
    Fight(1, 1000);
    Fight(1, 1000);
    const int32_t diamonds = Held(kDiamonds);
    Testing::ChangeReasons reasons;
    Begin(1);
    EXPECT_EQ(diamonds - Held(kDiamonds), 50) << "the first attempt bought";
    EXPECT_EQ(reasons.Take(), std::vector{Reason::BossRushChallenge});
    rush().curChallengeBosType = 1;
    BattleResult::Lobby()->record = BattleResult::Record{.heroSkillHurt = 1000};
    rush().RequestBossRushStageChallengeEnd(1, 60, 1);
    LoseAnswersAndResume();
    // The resume tells the whole bag again, as every feature's gains since the cut; the end asked again is the rush's.
    reasons.Take();
    windows().opened.clear();
    End(1, 1000);
    const std::vector<Reason> heard = reasons.Take();
    EXPECT_GE(heard.size(), 1U) << "the retold end";
    EXPECT_THAT(heard, testing::Each(testing::AnyOf(Reason::BossRushChallenge, Reason::LevelUp)));
    EXPECT_THAT(windows().opened, Not(Contains(WindowNames::GetItemWindow)));
}

// A fight that dealt no damage scores none, and so does a figure below none, which only a broken client could send:
// the day's best stays 0, and the first band, of no damage, still pays its box.
TEST_F(BossRushServerTest, AFightOfNoDamageOrLessScoresNothing)
{
    for (const int64_t damage : {int64_t{0}, int64_t{-50}}) {
        SCOPED_TRACE(damage);
        Fight(1, damage);
        EXPECT_EQ(std::get<2>(replies.back()), 1) << "fought";
        EXPECT_GT(rewards.Count(), 0);
        rush().RequestBossRushBaseRankInfo(1);
        Exchange();
        EXPECT_EQ(ownScore, 0);
    }
}

TEST_F(BossRushServerTest, ABossIsFoughtOnlyInItsHoursAndAPartnerOnceADay)
{
    rush().RequestBossRushStageBegin(9, {}, 9);
    rush().RequestBossRushStageBegin(3, {}, 3);
    rush().RequestBossRushStageBegin(1, {}, 2);
    Exchange();
    EXPECT_THAT(replies, ElementsAre(Reply{"begin", 9, -1}, Reply{"begin", 3, -2}, Reply{"begin", 1, -1}))
        << "no such boss, the cave troll before noon, and another boss's row";
    replies.clear();
    rush().RequestBossRushStageChallengeEnd(1, 60, 1);
    Exchange();
    EXPECT_THAT(replies, ElementsAre(Reply{"end", 0, -11})) << "nothing begun";

    replies.clear();
    Fight(1, 1000, {1});
    Begin(2, {1});
    Begin(2, {99});
    Begin(2, {2, 3, 1, 4});
    EXPECT_THAT(replies, ElementsAre(Reply{"begin", 1, 0}, Reply{"end", 1, 1}, Reply{"begin", 2, -5},
                                     Reply{"begin", 2, -6}, Reply{"begin", 2, -7}))
        << "Fern has fought today; 99 is no partner; four are too many";
    ASSERT_EQ(rush().GetBossRushInfo()->m_role.Count(), 1);
    EXPECT_EQ(rush().GetBossRushInfo()->m_role[0]->m_roleId, 1);
}

TEST_F(BossRushServerTest, ABossesHoursRunFromTheirFirstSecondToTheSecondBeforeTheirEnd)
{
    // The ogre (2) fights until noon, the cave troll (3) from noon.
    AdvanceTo(12 * kHour - 1);
    Begin(3);
    Begin(2);
    End(2, 1000);
    AdvanceTo(12 * kHour);
    Begin(2);
    Begin(3);
    EXPECT_THAT(replies, ElementsAre(Reply{"begin", 3, -2}, Reply{"begin", 2, 0}, Reply{"end", 2, 1},
                                     Reply{"begin", 2, -2}, Reply{"begin", 3, 0}));
}

// The game may have lost a fight begun and not ended: the player starts it again, so its attempt is still to have.
TEST_F(BossRushServerTest, AFightBegunAndNotEndedLeavesItsAttemptToHave)
{
    Begin(1);
    rush().RequestBossRushInfo();
    Exchange();
    EXPECT_EQ(Boss(1).m_count, 0);
    End(1, 1000);
    EXPECT_EQ(Boss(1).m_count, 1);
}

TEST_F(BossRushServerTest, AFightTakesUpToThreePartners)
{
    Begin(1, {1, 2, 3});
    EXPECT_THAT(replies, ElementsAre(Reply{"begin", 1, 0}));
}

TEST_F(BossRushServerTest, AFightBegunBeforeMidnightEndsInTheNewDayAndCountsThere)
{
    AdvanceTo(24 * kHour - 60);
    Begin(1);
    AdvanceTo(60);
    replies.clear();
    End(1, 150'000);
    EXPECT_THAT(replies, ElementsAre(Reply{"end", 1, 1}));
    EXPECT_FALSE(rewards.empty()) << "its band is paid";
    rush().RequestBossRushBaseRankInfo(1);
    Exchange();
    EXPECT_EQ(ownScore, 150'000);
    EXPECT_EQ(Boss(1).m_count, 0) << "its attempt was the day before's";

    // One begun before midnight that the game never ended, as a game killed in it, is fought again the next day as an
    // attempt of that day's.
    AdvanceTo(24 * kHour - 60);
    Begin(1);
    AdvanceTo(60);
    Fight(1, 1000);
    EXPECT_EQ(Boss(1).m_count, 1);
}

TEST_F(BossRushServerTest, AFightAtABandsDamageExactlyPaysThatBand)
{
    struct Case {
        int64_t damage;
        int32_t gold;
    };
    // The third band begins at 100 thousand and pays 800 gold; the second, below it, 400.
    for (const Case c : {Case{99'999, 400}, Case{100'000, 800}}) {
        SCOPED_TRACE(c.damage);
        const int32_t gold = Held(kGold);
        Fight(2, c.damage);
        EXPECT_EQ(Held(kGold) - gold, c.gold);
    }
}

TEST_F(BossRushServerTest, TheDaysBestDamageRanksAndPaysItsBandAndThePlaceOnceTheBossHasGone)
{
    const int32_t gold = Held(kGold);
    const int32_t diamondsBefore = Held(kDiamonds);
    windows().opened.clear();
    Fight(2, 150'000);
    // 150 thousand reaches the third band, whose drop 9403 is 800 gold, 40 experience and 5 diamonds. The battle's
    // result lists them, and the window of the gains does not open over it.
    EXPECT_EQ(Held(kGold) - gold, 800);
    EXPECT_EQ(Held(kDiamonds) - diamondsBefore, 5);
    EXPECT_THAT(windows().opened, Not(Contains("GetItemWindow")));
    std::vector<std::pair<int32_t, int32_t>> listed;
    for (const Shared<Msg::Item>& item : rewards) {
        listed.emplace_back(item->m_cfgId, item->m_num);
    }
    EXPECT_EQ(listed, (std::vector<std::pair<int32_t, int32_t>>{{kGold, 800}, {101, 40}, {kDiamonds, 5}}));
    Fight(2, 30'000);
    rush().RequestBossRushBaseRankInfo(2);
    Exchange();
    EXPECT_EQ(ownScore, 150'000) << "the day keeps the best fight";

    replies.clear();
    rush().RequestBossRushBossReward(2);
    Exchange();
    EXPECT_THAT(replies, ElementsAre(Reply{"claim", 2, -2})) << "the ogre is still here";

    AdvanceTo(13 * kHour);
    rush().RequestBossRushInfo();
    Exchange();
    EXPECT_EQ(Boss(2).m_dayReward, 2001) << "first place on the ogre";
    EXPECT_EQ(Boss(3).m_dayReward, 0) << "no damage on the cave troll";
    replies.clear();
    const int32_t diamonds = Held(kDiamonds);
    const int32_t goldBefore = Held(kGold);
    rush().RequestBossRushBossReward(2);
    rush().RequestBossRushBossReward(2);
    rush().RequestBossRushBossReward(3);
    Exchange();
    EXPECT_THAT(replies, ElementsAre(Reply{"claim", 2, 0}, Reply{"claim", 2, -3}, Reply{"claim", 3, -2}));
    // Row 2001's drop 9411: 50 diamonds and 2,000 gold, which the boss rush's own page shows.
    EXPECT_EQ(Held(kDiamonds) - diamonds, 50);
    EXPECT_EQ(Held(kGold) - goldBefore, 2000);
    EXPECT_THAT(windows().opened, Not(Contains("GetItemWindow")));
    rush().RequestBossRushInfo();
    Exchange();
    EXPECT_EQ(Boss(2).m_dayReward, -1);

    rush().RequestBossRushBossRank(2);
    rush().RequestBossRushGuildRank();
    Exchange();
    const NetBossRush::UserRanks* ranks = rush().GetBossRankData(2);
    ASSERT_TRUE(ranks);
    ASSERT_EQ(ranks->Count(), 1);
    EXPECT_EQ((*ranks)[0]->m_code, NetPlayer::sharedInstance().playerData().code);
    EXPECT_EQ((*ranks)[0]->m_score, 150'000);

    // The next day's ranking starts empty, and its places are there to claim again.
    AdvanceTo(11 * kHour);
    rush().RequestBossRushBaseRankInfo(2);
    rush().RequestBossRushBossRank(2);
    rush().RequestBossRushInfo();
    Exchange();
    EXPECT_EQ(ownScore, 0);
    const NetBossRush::UserRanks* next = rush().GetBossRankData(2);
    EXPECT_TRUE(next == nullptr || next->Count() == 0);
    EXPECT_EQ(Boss(2).m_dayReward, 0);

    // That day's fight ranks that day alone, as the first day's did.
    Fight(2, 40'000);
    Engine::Clock::Advance(kDay);
    rush().RequestBossRushBaseRankInfo(2);
    rush().RequestBossRushBossRank(2);
    Exchange();
    EXPECT_EQ(ownScore, 0) << "the day after the second day's fight";
    const NetBossRush::UserRanks* third = rush().GetBossRankData(2);
    EXPECT_TRUE(third == nullptr || third->Count() == 0);
}

TEST_F(BossRushServerTest, AGuildRanksByItsMembersDamageAndItsPlaceIsPaidOnceAsTheBossRushOpensTheDayAfter)
{
    // At the top level, the places' experience brings no level's diamonds.
    OnServer([](DevServer::Player& server) { DevServer::Record(server).level = 30; });
    Fight(1, 90'000);
    EXPECT_EQ(rush().GetBossRushInfo()->m_guildRank.Count(), 0) << "a fight outside a guild counts for none";
    Join(kWardens);
    Fight(1, 150'000);
    MoveTo(kKeepers);
    Fight(2, 50'000);
    Fight(2, 30'000);

    const auto& scores = rush().GetBossRushInfo()->m_guildRank;
    ASSERT_EQ(scores.Count(), 2);
    EXPECT_EQ(std::pair(scores[0]->m_guildCode, scores[0]->m_score), std::pair(kWardens, int64_t{150'000}));
    EXPECT_EQ(std::pair(scores[1]->m_guildCode, scores[1]->m_score), std::pair(kKeepers, int64_t{50'000}))
        << "a member's best on a boss counts, as the player's ranking counts it, and not every fight";
    EXPECT_EQ(rush().GetGuildRank(), 2);
    rush().RequestBossRushGuildRank();
    Exchange();
    ASSERT_EQ(guildRanks.Count(), 2);
    EXPECT_EQ(guildRanks[0]->m_name, "Meadow Wardens");
    EXPECT_EQ(guildRanks[0]->m_icon, 2);
    EXPECT_EQ(guildRanks[1]->m_name, "Lantern Keepers");
    EXPECT_EQ(guildRanks[1]->m_score, 50'000);

    struct Case {
        std::string_view name;
        int32_t days;
        bool answersLost;
        bool waiting;
        int32_t shown, paid;
        /// The place's gold and experience, beside its diamonds.
        int32_t gold, exp;
        /// Damage of the Keepers, alone that day, after the look.
        int64_t fought;
    };
    // Drop 9422 of the second place is 60 diamonds, 2,000 gold and 60 experience, and 9421 of the first 100, 3,000
    // and 100.
    const Case cases[] = {
        {"the day after, the guild's second place waits for the boss rush", 1, false, true, 1, 60, 2000, 60, 10'000},
        {"a place whose answers the link lost is paid once, and the bag told again", 1, true, true, 0, 100, 3000, 100,
         0},
        {"paid once", 0, false, false, 0, 0, 0, 0, 0},
        {"a day after one without a fight pays nothing", 1, false, false, 0, 0, 0, 0, 10'000},
        {"two days after a fight, the day between unseen, ranks anew and pays nothing", 2, false, false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Clock::Advance(c.days * kDay);
        LogIn();
        EXPECT_EQ(rush().bossRushRedInfo().m_guildReward, c.waiting);
        windows().opened.clear();
        const int32_t before = Held(kDiamonds);
        const int32_t goldBefore = Held(kGold);
        int32_t expBefore = 0;
        OnServer([&](DevServer::Player& server) { expBefore = DevServer::Record(server).exp; });
        rush().RequestBossRushInfo();
        if (c.answersLost) {
            LoseAnswersAndResume();
            rush().RequestBossRushInfo();
        }
        Exchange();
        EXPECT_EQ(std::ranges::count(windows().opened, "GuildRankRewardWindow"), c.shown);
        if (!c.answersLost) {
            EXPECT_EQ(std::ranges::count(windows().opened, "GetItemWindow"), 0) << "the place's window shows them";
        }
        EXPECT_EQ(Held(kDiamonds) - before, c.paid);
        EXPECT_EQ(Held(kGold) - goldBefore, c.gold);
        int32_t exp = 0;
        OnServer([&](DevServer::Player& server) { exp = DevServer::Record(server).exp; });
        EXPECT_EQ(exp - expBefore, c.exp);
        EXPECT_FALSE(rush().bossRushRedInfo().m_guildReward) << "nothing waits any more";
        EXPECT_EQ(rush().GetBossRushInfo()->m_guildRank.Count(), 0) << "each day ranks anew";
        if (c.fought > 0) {
            Fight(1, c.fought);
        }
    }
    EXPECT_TRUE(
        std::ranges::none_of(unhandled, [](std::string_view name) { return name.starts_with("G2U_BossRush"); }));
}

TEST_F(BossRushServerTest, AGuildsPlaceNotTakenTheDayAfterIsGoneTheDayAfterThat)
{
    Join(kWardens);
    Fight(1, 150'000);
    Engine::Clock::Advance(kDay);
    LogIn();
    EXPECT_TRUE(rush().bossRushRedInfo().m_guildReward) << "the first place waits the day after";
    Engine::Clock::Advance(kDay);
    LogIn();
    EXPECT_FALSE(rush().bossRushRedInfo().m_guildReward) << "and not the day after that";
    const int32_t diamonds = Held(kDiamonds);
    rush().RequestBossRushInfo();
    Exchange();
    EXPECT_EQ(Held(kDiamonds), diamonds) << "nothing is paid for it";
}

TEST_F(BossRushServerTest, AGuildsDayCountsOnlyItsMembersBestOfThatDay)
{
    Join(kWardens);
    Fight(1, 150'000);
    Engine::Clock::Advance(kDay);
    LogIn();
    Fight(1, 100'000);
    const auto& scores = rush().GetBossRushInfo()->m_guildRank;
    ASSERT_EQ(scores.Count(), 1);
    EXPECT_EQ(std::pair(scores[0]->m_guildCode, scores[0]->m_score), std::pair(kWardens, int64_t{100'000}))
        << "the day's first fight counts whole, below the day before's best";
}

TEST_F(BossRushServerTest, AGuildThatHasEndedCountsNoMoreInTheDaysPlaces)
{
    NetGuild& guilds = NetGuild::sharedInstance();
    OnServer([](DevServer::Player& server) { DevServer::Give(server, {{kDiamonds, 100}}, DevServer::kNoItemReason); });
    guilds.RequestGuildCreate("Bright Oaks", 3, 1, 0, 1);
    Exchange();
    Fight(1, 150'000);
    // Its last member leaves, and the guild is no more.
    MoveTo(kKeepers);
    Fight(2, 50'000);

    rush().RequestBossRushGuildRank();
    Exchange();
    ASSERT_EQ(guildRanks.Count(), 1);
    EXPECT_EQ(guildRanks[0]->m_guildCode, kKeepers);
    const auto& scores = rush().GetBossRushInfo()->m_guildRank;
    ASSERT_EQ(scores.Count(), 1) << "the boss rush's state ranks the guilds as the ranking does";
    EXPECT_EQ(scores[0]->m_guildCode, kKeepers);
    EXPECT_EQ(rush().GetGuildRank(), 1);
}

} // namespace
