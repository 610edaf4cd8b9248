#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Standings.h"
#include "devserver/game/realm/Player.h"
#include "devserver/game/realm/Saved.h"
#include "engine/core/Clock.h"
#include "game/features/LobbyServerTest.h"
#include "game/features/player/NetItem.h"
#include "game/features/stages/NetWarGame.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/WarGameMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/net/Send.h"
#include "game/net/WindowNames.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

using namespace TansyGame;
using namespace Testing;
using testing::IsEmpty;

namespace {

/// The war game's weeks, waves and sweeps, among the lobby's managers.
class WarGameServerTest : public LobbyServerTest {
protected:
    explicit WarGameServerTest(const InlineTables& tables = {}) : LobbyServerTest(tables) {}

    /// A battle of the war game whose first wave is won, `seconds` after it began.
    void WinABattlesWave(int32_t seconds = 0)
    {
        NetWarGame& war = NetWarGame::sharedInstance();
        war.RequestWarChanllengeBegin(6001);
        Exchange();
        Engine::Clock::Advance(seconds);
        war.RequestWarWaveSuccess(0);
        war.RequestWarChanllengeEnd();
        Exchange();
    }
};

/// The week's ranking, as the server saves it: the furthest wave of each account and the seconds it took.
struct WarRanks {
    DevServer::Standings<int64_t, std::pair<int32_t, int32_t>> weeks;
    SAVED(WarRanks, weeks);
};

TEST_F(WarGameServerTest, TheWeeksPlaceGoesByTheFurthestWaveAndOfOneWaveByTheQuickerRun)
{
    WinABattlesWave(20);
    // The player's first wave took 20 s. Three other accounts this week: the second wave in 90 s, and the first in
    // 10 s and in 20 s, the last of them with a later account than the player's.
    OnServer([](DevServer::Player& player) {
        auto& scores = player.World().State<WarRanks>().weeks.scores;
        ASSERT_EQ(scores.size(), 1U);
        scores[player.userId() + 1] = {2, 90};
        scores[player.userId() + 2] = {1, 10};
        scores[player.userId() + 3] = {1, 20};
    });
    Engine::Clock::Advance(7 * 24 * 3600);
    LogIn();
    constexpr int32_t kThirdPlace = 103;
    EXPECT_EQ(NetWarGame::sharedInstance().GetWarInfo().m_rankRewardId, kThirdPlace);
}

TEST_F(WarGameServerTest, TheWarGameKeepsTheWeeksWavesAndCountsTheDaysBattlesAndSweeps)
{
    NetWarGame& war = NetWarGame::sharedInstance();
    war.RequestWarMainUi();
    Exchange();
    EXPECT_EQ(war.mainStageId(), 1001) << "a new player's stage";
    EXPECT_EQ(war.GetWarGameId(), 1001);

    war.RequestWarWaveSuccess(0);
    Exchange();
    EXPECT_EQ(ends, std::vector<int32_t>{-1}) << "no battle has begun: the wave is refused, and the end after it";
    ShownTips tips;
    war.RequestWarChanllengeBegin(10001);
    Exchange();
    EXPECT_THAT(shell().battles, IsEmpty()) << "not a war game's map";
    EXPECT_THAT(tips.Take(), IsEmpty()) << "a refusal that is only logged";
    EXPECT_EQ(log.Take(Msg::WarBeginRefusal::Find(Msg::WarBeginRefusal::kNoSuchMap)->logged), 1);
    war.RequestWarChanllengeBegin(6001);
    Exchange();
    war.RequestWarWaveSuccess(0);
    Exchange();
    EXPECT_EQ(war.GetWarInfo().m_nowWave, 1);
    war.RequestWarWaveSuccess(7);
    Exchange();
    EXPECT_EQ(war.GetWarInfo().m_nowWave, 1) << "no such effect was offered";
    EXPECT_EQ(ends, (std::vector<int32_t>{-1, 1})) << "the refusal ended the battle";

    // The day's one free sweep; the next costs diamonds that a new player lacks.
    for (int32_t sweep = 0; sweep < 2; ++sweep) {
        war.RequestWarDayReward();
        Exchange();
    }
    war.RequestWarRank();
    Exchange();
    ASSERT_EQ(war.GetWarRankData()->Count(), 1);
    EXPECT_EQ((*war.GetWarRankData())[0]->m_code, player().code);
    EXPECT_EQ((*war.GetWarRankData())[0]->m_wave, 1);

    struct Case {
        std::string_view name;
        int32_t days, wave, battles, sweeps;
    };
    // The clock starts on a Wednesday: the next day is in the same week, and six days after it in the next.
    for (const Case& c :
         {Case{"logged in again", 0, 1, 1, 1}, Case{"the next day", 1, 1, 0, 0}, Case{"a week later", 6, 0, 0, 0}}) {
        SCOPED_TRACE(c.name);
        Engine::Clock::Advance(c.days * 24 * 3600);
        LogIn();
        EXPECT_EQ(war.GetWarInfo().m_nowWave, c.wave);
        EXPECT_EQ(war.GetWarInfo().m_dayChallengeCount, c.battles);
        EXPECT_EQ(war.GetWarInfo().m_dayRewardCount, c.sweeps);
    }
    EXPECT_THAT(unhandled, IsEmpty());
}

TEST_F(WarGameServerTest, AWaveWonPaysItsItemsASweepItsWavesDropAndTheWeeksFirstPlaceItsDrop)
{
    // The first stage's group: wave 1 pays 500 gold and 10 diamonds, and a sweep of it drop 9301, 400 gold and 40
    // experience. The week's first place pays drop 9311: 300 diamonds, 5,000 gold and 200 experience, which takes the
    // player to level 2, whose gift is 20 diamonds.
    NetWarGame& war = NetWarGame::sharedInstance();
    const auto record = [this] {
        std::pair<int32_t, int32_t> levelAndExp;
        OnServer([&](DevServer::Player& server) {
            levelAndExp = {DevServer::Record(server).level, DevServer::Record(server).exp};
        });
        return levelAndExp;
    };
    struct Case {
        std::string_view name;
        std::function<void()> act;
        int32_t gold, diamonds;
        std::pair<int32_t, int32_t> levelAndExp;
    };
    const Case cases[] = {
        {"a wave won",
         [&] {
             war.RequestWarChanllengeBegin(6001);
             Exchange();
             war.RequestWarWaveSuccess(0);
             war.RequestWarChanllengeEnd();
         },
         500,
         10,
         {1, 0}},
        {"the day's free sweep", [&] { war.RequestWarDayReward(); }, 400, 0, {1, 40}},
        {"the week after",
         [&] {
             Engine::Clock::Advance(7 * 24 * 3600);
             LogIn();
             war.RequestWarMainUi();
         },
         5000,
         300 + 20,
         {2, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPays(c.act, c.gold, c.diamonds);
        EXPECT_EQ(record(), c.levelAndExp);
    }
}

TEST_F(WarGameServerTest, APlacePastTheRanksThatPayPaysNothing)
{
    // The first group pays its first ten places; ten accounts reached the second wave, and the player's is the
    // eleventh place.
    WinABattlesWave();
    OnServer([](DevServer::Player& player) {
        auto& scores = player.World().State<WarRanks>().weeks.scores;
        for (int64_t other = 1; other <= 10; ++other) {
            scores[player.userId() + other] = {2, 90};
        }
    });
    Engine::Clock::Advance(7 * 24 * 3600);
    LogIn();
    NetWarGame& war = NetWarGame::sharedInstance();
    EXPECT_EQ(war.GetWarInfo().m_rankRewardId, 0);
    windows().opened.clear();
    EXPECT_EQ(Gained([&war] { war.RequestWarMainUi(); }), (std::map<int32_t, int32_t>{}));
    EXPECT_EQ(std::ranges::count(windows().opened, "GuildRankRewardWindow"), 0);
}

/// The first group's waves as the sample has them, the first paying two more items, each in a count of its own, one
/// of them a count of one.
class WarGameOfFourItemsAWave : public LobbyServerTest {
protected:
    WarGameOfFourItemsAWave()
        : LobbyServerTest(
              {{"WarGame", "id,group_id,order,timeline,kill_num,hp_correction,atk_correction,extra_skill,"
                           "item_1,item_1_num,item_2,item_2_num,item_3,item_3_num,item_4,item_4_num,quick_drop\n"
                           "1001,1,1,16001,60,10000,10000,1,201,500,202,10,205001,1,206001,4,9301\n"
                           "1002,1,2,16002,90,12000,11000,,201,500,202,10,,,,,9302\n"
                           "1003,1,3,16001,60,14000,12000,1,201,500,202,10,,,,,9303\n"
                           "1004,1,4,16002,90,16000,13000,,201,500,202,10,,,,,9304\n"
                           "1005,1,5,16001,60,18000,14000,,201,500,202,10,,,,,9305\n"}})
    {}
};

TEST_F(WarGameOfFourItemsAWave, AWaveWonPaysEachOfItsItemsInItsOwnCount)
{
    NetWarGame& war = NetWarGame::sharedInstance();
    const auto win = [&] {
        war.RequestWarChanllengeBegin(6001);
        Exchange();
        war.RequestWarWaveSuccess(0);
        war.RequestWarChanllengeEnd();
    };
    EXPECT_EQ(Gained(win), (std::map<int32_t, int32_t>{{kGold, 500}, {kDiamonds, 10}, {205001, 1}, {206001, 4}}));
}

/// The first group holds a single wave.
class WarGameOfOneWave : public LobbyServerTest {
protected:
    WarGameOfOneWave()
        : LobbyServerTest({{"WarGame", "id,group_id,order,timeline,kill_num,hp_correction,atk_correction,extra_skill,"
                                       "item_1,item_1_num,item_2,item_2_num,quick_drop\n"
                                       "1001,1,1,16001,60,10000,10000,1,201,500,202,10,9301\n"}})
    {}
};

TEST_F(WarGameOfOneWave, OnceItsOnlyWaveIsWonTheWeekHasNoBattleLeft)
{
    NetWarGame& war = NetWarGame::sharedInstance();
    war.RequestWarChanllengeBegin(6001);
    Exchange();
    ASSERT_EQ(shell().battles.size(), 1U);
    war.RequestWarWaveSuccess(0);
    war.RequestWarChanllengeEnd();
    Exchange();
    ASSERT_EQ(war.GetWarInfo().m_nowWave, 1);
    ShownTips tips;
    war.RequestWarChanllengeBegin(6001);
    Exchange();
    EXPECT_EQ(shell().battles.size(), 1U);
    EXPECT_THAT(tips.Take(), testing::ElementsAre("今日次数已用完"));
}

/// Effect 1 may be taken once, from the first wave on; effect 2 three times, from the third.
class WarGameOfRationedEffects : public LobbyServerTest {
protected:
    WarGameOfRationedEffects()
        : LobbyServerTest({{"WarGameEffect", "id,name,des,icon,quality,max,wava,weight,add_effect\n"
                                             "1,2007001,2007101,Skill/strength,30,1,1,100,5007\n"
                                             "2,2007002,2007102,Skill/vigour,30,3,3,100,5008\n"}})
    {}
};

TEST_F(WarGameOfRationedEffects, AnEffectIsTakenFromItsFirstWaveUpToItsCap)
{
    // Waves 1 and 3 offer an effect. A refused wave ends its battle, and the next goes on from the last wave won.
    struct Case {
        int32_t effect, wave;
        std::string_view what;
    };
    const Case cases[] = {
        {2, 0, "effect 2 before its third wave"}, {1, 1, "effect 1 at the first"}, {0, 2, "none after the second"},
        {1, 2, "effect 1 a second time"},         {2, 3, "effect 2 at the third"},
    };
    NetWarGame& war = NetWarGame::sharedInstance();
    bool fighting = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!fighting) {
            war.RequestWarChanllengeBegin(6001);
            Exchange();
        }
        const int32_t before = war.GetWarInfo().m_nowWave;
        war.RequestWarWaveSuccess(c.effect);
        Exchange();
        EXPECT_EQ(war.GetWarInfo().m_nowWave, c.wave);
        fighting = c.wave > before;
    }
    LogIn();
    EXPECT_EQ(std::vector<int32_t>(war.GetWarInfo().m_effectId.begin(), war.GetWarInfo().m_effectId.end()),
              (std::vector<int32_t>{1, 2}));
}

TEST_F(WarGameServerTest, TheDaysSweepsAndBattlesAreCountedApart)
{
    // A wave won on one day is swept the next, with no battle that day.
    NetWarGame& war = NetWarGame::sharedInstance();
    WinABattlesWave();
    Engine::Clock::Advance(24 * 3600);
    LogIn();
    war.RequestWarDayReward();
    Exchange();
    LogIn();
    EXPECT_EQ(war.GetWarInfo().m_dayChallengeCount, 0);
    EXPECT_EQ(war.GetWarInfo().m_dayRewardCount, 1);
}

TEST_F(WarGameServerTest, TheWeeksPlaceIsPaidOnceWhenTheWarGameIsOpenedTheWeekAfter)
{
    NetWarGame& war = NetWarGame::sharedInstance();
    WinABattlesWave();
    ASSERT_EQ(war.GetWarInfo().m_nowWave, 1) << "the only one ranked, first";
    constexpr int32_t kWeek = 7 * 24 * 3600;
    constexpr int32_t kFirstPlace = 101;

    struct Case {
        std::string_view name;
        int32_t waitSeconds;
        int32_t waiting, shown, paid;
    };
    const Case cases[] = {
        {"the week after, the place waits for the war game", kWeek, kFirstPlace, 1, 300},
        {"paid once", 0, 0, 0, 0},
        {"a week without a wave won pays nothing", kWeek, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Clock::Advance(c.waitSeconds);
        LogIn();
        EXPECT_EQ(war.GetWarInfo().m_rankRewardId, c.waiting);
        windows().opened.clear();
        const int32_t before = bag().GetItemNumByID(kDiamonds);
        war.RequestWarMainUi();
        Exchange();
        EXPECT_EQ(std::ranges::count(windows().opened, "GuildRankRewardWindow"), c.shown);
        EXPECT_EQ(std::ranges::count(windows().opened, "GetItemWindow"), 0) << "the place's window shows its reward";
        EXPECT_EQ(bag().GetItemNumByID(kDiamonds) - before, c.paid);
        EXPECT_EQ(war.GetWarInfo().m_rankRewardId, 0);
    }

    // A week's place with a week between it and the next look is not paid: only the week just over pays.
    war.RequestWarChanllengeBegin(6001);
    Exchange();
    war.RequestWarWaveSuccess(0);
    war.RequestWarChanllengeEnd();
    Exchange();
    Engine::Clock::Advance(2 * kWeek);
    LogIn();
    EXPECT_EQ(war.GetWarInfo().m_rankRewardId, 0);
    EXPECT_THAT(unhandled, IsEmpty());
}

/// The sample's ranks with a group 0 whose hundredth place pays 50 diamonds: its row's id is that of the first group's
/// place 0, which no player takes.
class WarGameOfAHundredthPlace : public WarGameServerTest {
protected:
    WarGameOfAHundredthPlace() : WarGameServerTest(WithAHundredthPlace()) {}

    static InlineTables WithAHundredthPlace()
    {
        InlineTables tables = SampleTables({"WarGameRank"});
        tables.at("WarGameRank").append("100,0,100,9311\n");
        return tables;
    }
};

TEST_F(WarGameOfAHundredthPlace, AWeekWithoutAPlacePaysNoRowOfAnotherGroup)
{
    // The war game opened, its battle lost before a wave: the week after, the player has no place to be paid for.
    NetWarGame& war = NetWarGame::sharedInstance();
    war.RequestWarChanllengeBegin(6001);
    Exchange();
    war.RequestWarChanllengeEnd();
    Exchange();
    Engine::Clock::Advance(7 * 24 * 3600);
    LogIn();
    EXPECT_EQ(war.GetWarInfo().m_rankRewardId, 0);
    windows().opened.clear();
    EXPECT_EQ(Gained([&war] { war.RequestWarMainUi(); }), (std::map<int32_t, int32_t>{}));
    EXPECT_EQ(std::ranges::count(windows().opened, "GuildRankRewardWindow"), 0);
}

TEST_F(WarGameServerTest, ASweepWhoseAnswerWasLostIsAnsweredAgainAfterTheReconnectAndSweepsOnce)
{
    NetWarGame& war = NetWarGame::sharedInstance();
    war.RequestWarChanllengeBegin(6001);
    Exchange();
    war.RequestWarWaveSuccess(0);
    Exchange();
    war.RequestWarChanllengeEnd();
    Exchange();
    // Diamonds enough for the sweeps that follow the free one.
    OnServer([](DevServer::Player& server) { DevServer::Give(server, {{202, 1000}}, DevServer::kNoItemReason); });
    const int32_t diamonds = NetItem::sharedInstance().GetItemNumByID(202);

    war.RequestWarDayReward();
    LoseAnswersAndResume();
    war.RequestWarDayReward();
    Exchange();
    EXPECT_EQ(war.GetWarInfo().m_dayRewardCount, 1) << "answered as the sweep served";
    LogIn();
    EXPECT_EQ(war.GetWarInfo().m_dayRewardCount, 1) << "swept once";
    EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(202), diamonds);

    war.RequestWarDayReward();
    Exchange();
    EXPECT_EQ(war.GetWarInfo().m_dayRewardCount, 2) << "a sweep after it is a sweep again, and paid";
    EXPECT_LT(NetItem::sharedInstance().GetItemNumByID(202), diamonds);
}

// Each refusal of a battle, a wave and a sweep is sent for its own reason; a refused wave ends its battle.
TEST_F(WarGameServerTest, EachRefusalOfABattleAWaveOrASweepIsSentForItsReason)
{
    NetWarGame& war = NetWarGame::sharedInstance();
    using Answer = std::pair<std::string_view, int32_t>;
    std::vector<Answer> answers;
    NetMessageReg replies;
    replies.Bind([&](const Msg::G2U_WarChallengeBeginResult& reply) { answers.emplace_back("begin", reply.m_result); });
    replies.Bind([&](const Msg::G2U_WarWaveSuccessResult& reply) { answers.emplace_back("wave", reply.m_result); });
    replies.Bind([&](const Msg::G2U_WarDayRewardResult& reply) { answers.emplace_back("sweep", reply.m_result); });
    const auto begin = [&war] { war.RequestWarChanllengeBegin(6001); };
    const auto sweep = [&war] { war.RequestWarDayReward(); };
    struct Case {
        std::string_view what;
        std::function<void()> ask;
        std::vector<Answer> answers;
    };
    const Case cases[] = {
        {"a sweep with no wave won", sweep, {{"sweep", Msg::WarSweepRefusal::kNothingToSweep}}},
        {"a wave with no battle", [&war] { war.RequestWarWaveSuccess(0); }, {{"wave", Msg::WarWaveRefusal::kNotBegun}}},
        {"a battle on no map of the war game",
         [&war] { war.RequestWarChanllengeBegin(10001); },
         {{"begin", Msg::WarBeginRefusal::kNoSuchMap}}},
        {"the third wave first",
         [&] {
             begin();
             Exchange();
             Send<Msg::U2G_WarWaveSuccess>({.nowWave = 3});
         },
         {{"begin", 0}, {"wave", Msg::WarWaveRefusal::kNotTheNextWave}}},
        {"an effect not offered",
         [&] {
             begin();
             Exchange();
             war.RequestWarWaveSuccess(7);
         },
         {{"begin", 0}, {"wave", Msg::WarWaveRefusal::kNotOnOffer}}},
        {"the third battle", [this] { WinABattlesWave(); }, {{"begin", 0}, {"wave", 0}}},
        {"a fourth", begin, {{"begin", Msg::WarBeginRefusal::kNoChallengesLeft}}},
        {"the free sweep", sweep, {{"sweep", 0}}},
        {"a bought one a diamond short",
         [&] {
             HoldOnServer(kDiamonds, 19);
             sweep();
         },
         {{"sweep", Msg::WarSweepRefusal::kTooLittleToSweep}}},
        {"the three bought and one more",
         [&] {
             HoldOnServer(kDiamonds, 1000);
             for (int32_t bought = 0; bought < 4; ++bought) {
                 sweep();
                 Exchange();
             }
         },
         {{"sweep", 0}, {"sweep", 0}, {"sweep", 0}, {"sweep", Msg::WarSweepRefusal::kNoSweepsLeft}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answers.clear();
        c.ask();
        Exchange();
        log.Clear();
        EXPECT_EQ(answers, c.answers);
    }
    replies.Dispose();
}

TEST_F(WarGameServerTest, TheDaysBattlesAndSweepsEndAtTheirLimitsAndEachBoughtSweepCostsItsOwnPrice)
{
    // Three battles a day; one free sweep, then three bought at 20, 40 and 80 diamonds.
    NetWarGame& war = NetWarGame::sharedInstance();
    for (int32_t battle = 0; battle < 4; ++battle) {
        WinABattlesWave();
    }
    LogIn();
    EXPECT_EQ(war.GetWarInfo().m_dayChallengeCount, 3) << "the fourth battle was refused";
    EXPECT_EQ(war.GetWarInfo().m_nowWave, 3);

    OnServer([](DevServer::Player& server) { DevServer::Give(server, {{kDiamonds, 1000}}, DevServer::kNoItemReason); });
    // Each sweep of the third wave drops 5 diamonds, and the experience of the second and the fourth sweeps takes the
    // player to levels 2 and 3, whose gifts are 20 diamonds each.
    struct Case {
        std::string_view name;
        int32_t diamonds, sweeps;
    };
    const Case cases[] = {
        {"the free sweep", 5, 1},         {"the first bought", 5 - 20 + 20, 2},
        {"the second bought", 5 - 40, 3}, {"the third bought", 5 - 80 + 20, 4},
        {"none is left", 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Paid([&] { war.RequestWarDayReward(); }, {kDiamonds})[0], c.diamonds);
        LogIn();
        EXPECT_EQ(war.GetWarInfo().m_dayRewardCount, c.sweeps);
    }
}

// A wave won, one told again after its answer was lost, a free sweep and a bought one: each change of the bag is the
// war game's (or a level's that the experience reached), which the war game's windows show, and none opens the window
// of gains.
TEST_F(WarGameServerTest, EveryChangeOfTheBagThatTheWarGameMakesIsTheWarGames)
{
    using Reason = ChangeReasons::Reason;
    NetWarGame& war = NetWarGame::sharedInstance();
    OnServer([](DevServer::Player& server) { DevServer::Give(server, {{kDiamonds, 1000}}, DevServer::kNoItemReason); });
    ChangeReasons reasons;
    war.RequestWarChanllengeBegin(6001);
    Exchange();
    war.RequestWarWaveSuccess(0);
    LoseAnswersAndResume();
    // The resume tells the whole bag again, as every feature's gains since the cut; the wave asked again is the war's.
    reasons.Take();
    windows().opened.clear();
    war.RequestWarWaveSuccess(0);
    Exchange();
    war.RequestWarWaveSuccess(0);
    war.RequestWarChanllengeEnd();
    Exchange();
    war.RequestWarDayReward();
    Exchange();
    war.RequestWarDayReward();
    Exchange();
    const std::vector<Reason> heard = reasons.Take();
    EXPECT_GE(std::ranges::count(heard, Reason::WarGameWave), 4) << "the retold wave, a wave won and two sweeps";
    EXPECT_THAT(heard, testing::Each(testing::AnyOf(Reason::WarGameWave, Reason::LevelUp)));
    EXPECT_THAT(windows().opened, testing::Not(testing::Contains(WindowNames::GetItemWindow)));
}

TEST_F(WarGameServerTest, AWaveWhoseAnswerWasLostIsAnsweredAgainAndPaysOnceTimedFromTheBattlesFirstBegin)
{
    NetWarGame& war = NetWarGame::sharedInstance();
    war.RequestWarChanllengeBegin(6001);
    Exchange();
    Engine::Clock::Advance(20);
    // A begin whose answer was lost comes again: the battle goes on from its first begin.
    war.RequestWarChanllengeBegin(6001);
    Exchange();
    Engine::Clock::Advance(10);
    const int32_t gold = bag().GetItemNumByID(kGold);
    war.RequestWarWaveSuccess(0);
    LoseAnswersAndResume();
    EXPECT_EQ(war.GetWarInfo().m_nowWave, 0) << "the answer was lost";
    war.RequestWarWaveSuccess(0);
    Exchange();
    EXPECT_EQ(war.GetWarInfo().m_nowWave, 1) << "answered as the wave won";
    war.RequestWarChanllengeEnd();
    Exchange();
    EXPECT_EQ(ends, std::vector<int32_t>{1}) << "the battle was not ended by a refusal";
    EXPECT_EQ(bag().GetItemNumByID(kGold) - gold, 500) << "the wave paid once";

    war.RequestWarRank();
    Exchange();
    ASSERT_EQ(war.GetWarRankData()->Count(), 1);
    EXPECT_EQ((*war.GetWarRankData())[0]->m_time, 30);
}

} // namespace
