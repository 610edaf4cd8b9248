#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/realm/Language.h"
#include "devserver/game/realm/Saved.h"
#include "devserver/wire/ArenaWire.h"
#include "engine/core/Clock.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetArena.h"
#include "game/features/stages/BattleCache.h"
#include "game/messages/ArenaMessages.h"
#include "game/messages/PetMessages.h"
#include "game/messages/StageMessages.h"
#include "game/net/GameTime.h"
#include "game/net/NetMessageReg.h"
#include "game/net/Send.h"
#include "game/net/WindowNames.h"
#include "game/signals/ArenaSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/system/Language.h"
#include "kit/base/runtime/text/Format.h"
#include "support/engine/LogLines.h"
#include "support/game/Tables.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

using namespace TansyGame;

namespace {

constexpr int32_t kGold = 201;
constexpr int32_t kDiamonds = 202;
constexpr int32_t kEgg = 2301;
constexpr int32_t kEmber = 1;
constexpr int32_t kHoot = 2;

/// Lets the arena's result window open, and keeps how each fight that it shows ended.
struct ResultWindow : Testing::WindowRequests {
    bool CanOpen(std::string_view window) const override { return window == WindowNames::ArenaFightResultWindow; }
    bool OpenWith(std::string_view window, Args args) override
    {
        if (window == WindowNames::ArenaFightResultWindow) {
            outcomes.push_back(static_cast<Msg::BattleOutcome>(args[1].Get<int32_t>()));
        }
        return WindowRequests::OpenWith(window, args);
    }

    std::vector<Msg::BattleOutcome> outcomes;
};

/// The arena's manager against the development server, on the sample's tables: a ladder of 1,000 robots, five free
/// fights a day and five more at 20, 20, 40, 40 and 80 diamonds, and five minutes of settlement after midnight. The
/// clock starts at noon.
class ArenaServer : public Testing::ManagerTest {
protected:
    /// `timeZone` is the server's, in seconds east of UTC.
    explicit ArenaServer(const Testing::InlineTables& tables = {}, int32_t timeZone = 0)
    {
        realmOptions.timeZone = timeZone;
        WindowLink::Install(std::make_unique<ResultWindow>());
        Testing::LoadSampleTables(tables);
        NetPlayer::Create();
        NetItem::Create();
        NetArena::Create();
        LogIn();
        arena().ReqArenaBaseInfo();
        Exchange();
    }
    ~ArenaServer() override
    {
        NetArena::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetArena& arena() { return NetArena::sharedInstance(); }
    /// How the fights whose ends were answered ended, oldest first.
    static const std::vector<Msg::BattleOutcome>& ends()
    {
        return static_cast<const ResultWindow&>(WindowLink::Get()).outcomes;
    }
    static int32_t diamonds() { return NetItem::sharedInstance().GetItemNumByID(kDiamonds); }

    void GiveDiamonds(int32_t count)
    {
        OnServer([count](DevServer::Player& server) {
            DevServer::Give(server, {{kDiamonds, count}}, DevServer::kNoItemReason);
        });
    }

    /// Begins a fight at the place, and ends it when it began, as won unless told otherwise; gives the refusal's tip,
    /// or
    /// "" when it began.
    std::string Fight(uint16_t place, Msg::BattleOutcome result = Msg::BattleOutcome::Win)
    {
        auto rival = Engine::MakeShared<Msg::ArenaRivalInfo>();
        rival->m_topInfo = NetArena::CreateRobotRankInfo(1, place);
        const size_t endsBefore = ends().size();
        arena().ReqArenaChallengeBegin(rival);
        Exchange();
        for (const std::string_view tip : kTips) {
            if (log.Take(StringUtils::Format(NetArena::kFightRefusedLine, tip)) > 0) {
                return std::string(tip);
            }
        }
        arena().ReqArenaChallengeEnd(static_cast<int32_t>(result));
        Exchange();
        EXPECT_EQ(ends().size(), endsBefore + 1) << "one answer to the end";
        if (ends().size() > endsBefore) {
            EXPECT_EQ(ends().back(), result);
        }
        return "";
    }

    /// The refusals' tips, from -1 to -5, in the package's default language.
    static constexpr std::string_view kTips[] = {"无法挑战该名次", "赛季尚未开始", "今日挑战次数已用完",
                                                 "钻石不足，无法购买挑战", "排名结算中"};
};

TEST_F(ArenaServer, ANewPlayerStandsBelowTheLadderAndIsOfferedOneRivalOfEachRangeAboveDrawnAfreshEachTime)
{
    arena().ReqArenaTopInfo(true);
    Exchange();
    EXPECT_EQ(arena().ownTop(), 1001);
    EXPECT_EQ(arena().rankList().Count(), 20) << "a page of robots";
    EXPECT_EQ(arena().rankList()[19]->m_top, 20);

    // From 1001, the sample's ranges reach 1-10, 11-30, 31-60 and 61-100 places up, each the band of a robot of
    // its own.
    std::set<std::vector<int32_t>> drawn;
    for (int32_t asking = 0; asking < 6; ++asking) {
        arena().ReqArenaSelectRival();
        Exchange();
        std::vector<int32_t> places;
        std::set<std::string> names;
        for (const auto& rival : arena().fightList()) {
            places.push_back(rival->m_topInfo->m_top);
            names.insert(rival->m_topInfo->m_name);
        }
        ASSERT_EQ(places.size(), 4U);
        EXPECT_TRUE(places[0] >= 901 && places[0] <= 940) << places[0];
        EXPECT_TRUE(places[1] >= 941 && places[1] <= 970) << places[1];
        EXPECT_TRUE(places[2] >= 971 && places[2] <= 990) << places[2];
        EXPECT_TRUE(places[3] >= 991 && places[3] <= 1000) << places[3];
        EXPECT_EQ(names.size(), 4U) << "four robots, no copies";
        drawn.insert(places);
    }
    EXPECT_GT(drawn.size(), 1U) << "asking again draws other rivals";

    // The ranking pages on until the part that is shown is all there.
    for (int32_t page = 0; page < 10; ++page) {
        arena().ReqArenaTopInfo(false);
        Exchange();
    }
    EXPECT_EQ(arena().rankList().Count(), 100);
    EXPECT_EQ(arena().rankPage(), 5);
}

TEST_F(ArenaServer, EveryListOfRivalsShowsFourRobotsOfTheirOwnAndAskingAgainBringsOthers)
{
    // Near the foot of the ladder, among the first three, and from beyond it, where a band's robot could be drawn
    // twice.
    for (const int32_t place : {1001, 992, 3}) {
        SCOPED_TRACE(place);
        if (place <= 1000) {
            ASSERT_EQ(Fight(static_cast<uint16_t>(place)), "");
            log.Take(BattleCache::kNoUserLine);
        }
        std::set<std::set<std::string>> faces;
        for (int32_t asking = 0; asking < 6; ++asking) {
            arena().ReqArenaSelectRival();
            Exchange();
            std::set<std::string> names;
            for (const auto& rival : arena().fightList()) {
                EXPECT_NE(rival->m_topInfo->m_top, place) << "the player's own place";
                names.insert(rival->m_topInfo->m_name);
            }
            EXPECT_EQ(arena().fightList().Count(), 4);
            EXPECT_EQ(names.size(), 4U) << "four robots, no copies";
            faces.insert(names);
        }
        if (place > 3) {
            EXPECT_GT(faces.size(), 1U) << "asking again brings other robots";
        }
    }
}

TEST_F(ArenaServer, EachRefusalOfABeginHasItsTip)
{
    EXPECT_EQ(Fight(1001), kTips[0]) << "beyond the ladder";
    EXPECT_EQ(Fight(0), kTips[0]);
    for (int32_t fight = 0; fight < 5; ++fight) {
        EXPECT_EQ(Fight(1000 - fight), "") << "free fight " << fight;
    }
    EXPECT_EQ(Fight(990), kTips[3]) << "the sixth costs 20 diamonds, which the player lacks";

    // Between midnight and five past, nothing begins.
    Engine::Clock::Advance(12 * 3600 + 60);
    arena().ReqArenaBaseInfo();
    Exchange();
    // The manager refuses it itself; the server must too.
    Send<Msg::U2G_ArenaChallengeBegin>({.top = 900});
    Exchange();
    EXPECT_EQ(log.Take(StringUtils::Format(NetArena::kFightRefusedLine, kTips[4])), 1);
    log.Take(BattleCache::kNoUserLine);
}

/// The development server's ladder and a player's place on it, as it saves them, for a rival account to hold a place.
struct ArenaLadder {
    std::map<int32_t, int64_t> holders;
    SAVED(ArenaLadder, holders);
};
struct ArenaPlace {
    int32_t top = 0;
    std::vector<DevServer::Wire::ArenaChallengeHistory> records;
    SAVED(ArenaPlace, top, records);
};

TEST_F(ArenaServer, APlayerRivalIsRankedByNameAndAWinOverThemSwapsTheirPlacesAndEachSideRemembersIt)
{
    // Wren, another account of the server, holds place 5; the player wins place 15 from its robot, then place 5.
    const int64_t wren = NetPlayer::sharedInstance().playerData().uid + 1;
    std::string own;
    OnServer([wren, &own](DevServer::Player& server) {
        server.World().State<ArenaLadder>().holders[5] = wren;
        DevServer::Player& rival = server.Other(wren);
        rival.State<ArenaPlace>().top = 5;
        DevServer::Record(rival).name = "Wren";
        own = DevServer::Record(server).name;
    });
    const auto nameAt = [this](int32_t top) {
        arena().ReqArenaTopInfo(true);
        Exchange();
        for (const auto& row : arena().rankList()) {
            if (row->m_top == top) {
                return row->m_name;
            }
        }
        return std::string("(none)");
    };
    EXPECT_EQ(nameAt(5), "Wren");
    ASSERT_EQ(Fight(15), "");
    log.Take(BattleCache::kNoUserLine);
    ASSERT_EQ(Fight(5, Msg::BattleOutcome::Lose), "");
    EXPECT_EQ(arena().ownTop(), 15) << "a lost fight moves no one";
    ASSERT_EQ(Fight(5), "");
    log.Take(BattleCache::kNoUserLine);
    EXPECT_EQ(arena().ownTop(), 5);
    EXPECT_EQ(nameAt(5), own);
    EXPECT_EQ(nameAt(15), "Wren") << "the rival takes the place the player left";

    arena().ReqArenaChallengeHistory();
    Exchange();
    ASSERT_GE(arena().records().Count(), 1);
    const Msg::ArenaChallengeHistory& last = *arena().records()[0];
    EXPECT_EQ(std::tuple(last.m_beginTop, last.m_endTop, last.m_name),
              std::tuple(int16_t{15}, int16_t{5}, std::string("Wren")));
    OnServer([wren, &own](DevServer::Player& server) {
        const ArenaPlace& rival = server.Other(wren).State<ArenaPlace>();
        EXPECT_EQ(rival.top, 15);
        ASSERT_EQ(rival.records.size(), 2U) << "the lost fight and the won one, each defended";
        EXPECT_EQ(std::tuple(rival.records[0].beginTop, rival.records[0].endTop, rival.records[0].name),
                  std::tuple(int16_t{5}, int16_t{15}, own));
        EXPECT_EQ(std::tuple(rival.records[1].beginTop, rival.records[1].endTop), std::tuple(int16_t{5}, int16_t{5}));
        EXPECT_EQ(server.World().State<ArenaLadder>().holders,
                  (std::map<int32_t, int64_t>{{5, server.userId()}, {15, wren}}));
    });
}

/// The arena with no season.
class ArenaOfNoSeason : public ArenaServer {
protected:
    ArenaOfNoSeason()
        : ArenaServer({{"Arena", "id,name,season_maps,win_item_1,win_item_1_num,lose_item_1,lose_item_1_num,rank_day,"
                                 "rank_week,rank_season,season_fund,season_support,season_mate\n"}})
    {}
};

TEST_F(ArenaOfNoSeason, AFightIsRefusedForTheSeasonNotBegun)
{
    EXPECT_EQ(Fight(998), kTips[1]);
}

TEST_F(ArenaServer, BoughtFightsArePricedByHowManyWereBoughtAndEndAtTheDaysLimit)
{
    GiveDiamonds(500);
    for (int32_t fight = 0; fight < 5; ++fight) {
        ASSERT_EQ(Fight(1000 - fight), "");
    }
    EXPECT_EQ(diamonds(), 500) << "the free ones cost nothing";
    struct Case {
        int32_t bought, price;
    };
    int32_t held = 500;
    for (const Case c : {Case{0, 20}, Case{1, 20}, Case{2, 40}, Case{3, 40}, Case{4, 80}}) {
        SCOPED_TRACE(c.bought);
        EXPECT_EQ(arena().challengeBuyCount(), c.bought);
        ASSERT_EQ(Fight(900 - c.bought), "");
        held -= c.price;
        EXPECT_EQ(diamonds(), held);
    }
    EXPECT_EQ(Fight(800), kTips[2]) << "five bought is the day's limit";
    EXPECT_EQ(diamonds(), held);
    log.Take(BattleCache::kNoUserLine);
}

// A bought fight's price and its end told again after its answer was lost are the arena's changes of the bag, which the
// arena's result window shows: none opens the window of gains.
TEST_F(ArenaServer, EveryChangeOfTheBagThatABoughtFightMakesIsTheArenas)
{
    using Reason = Testing::ChangeReasons::Reason;
    GiveDiamonds(20);
    for (int32_t fight = 0; fight < 5; ++fight) {
        ASSERT_EQ(Fight(1000 - fight), "");
    }
    Testing::ChangeReasons reasons;
    auto rival = Engine::MakeShared<Msg::ArenaRivalInfo>();
    rival->m_topInfo = NetArena::CreateRobotRankInfo(1, 900);
    arena().ReqArenaChallengeBegin(rival);
    Exchange();
    EXPECT_EQ(diamonds(), 0) << "the first fight bought";
    EXPECT_EQ(reasons.Take(), std::vector{Reason::Arena});
    arena().ReqArenaChallengeEnd(static_cast<int32_t>(Msg::BattleOutcome::Win));
    LoseAnswersAndResume();
    // The resume tells the whole bag again, as every feature's gains since the cut; the end asked again is the arena's.
    reasons.Take();
    windows().opened.clear();
    // Sent as it stands: the manager waits for the lost answer still.
    Send<Msg::U2G_ArenaChallengeEnd>({.result = Msg::BattleOutcome::Win});
    Exchange();
    const std::vector<Reason> heard = reasons.Take();
    EXPECT_GE(heard.size(), 1U) << "the retold end";
    EXPECT_THAT(heard, testing::Each(testing::AnyOf(Reason::Arena, Reason::LevelUp)));
    EXPECT_THAT(windows().opened, testing::Not(testing::Contains(WindowNames::GetItemWindow)));
    log.Take(BattleCache::kNoUserLine);
}

TEST_F(ArenaServer, TheDaysFreeFightsComeBackOnceTheSettlementAfterMidnightIsOver)
{
    // The game hears the time of the server, in its zone, as the heartbeats bring it.
    const auto hearTheTime = [this] {
        int32_t now = 0;
        OnServer([&now](DevServer::Player& server) { now = server.now(); });
        GameTime::SetServerTime(now);
    };
    GameTime::SetTimeZone(0);
    hearTheTime();
    ASSERT_EQ(Fight(1000), "");
    ASSERT_EQ(Fight(999), "");
    EXPECT_EQ(arena().challengeCount(), 3);
    log.Take(BattleCache::kNoUserLine);

    // Midnight passes in the lobby.
    Engine::Clock::Advance(12 * 3600 + 10);
    hearTheTime();
    Exchange();
    EXPECT_EQ(arena().challengeCount(), 3) << "told nothing while the ranking settles";
    RunSeconds(5 * 60);
    Exchange();
    EXPECT_EQ(arena().challengeCount(), 5);
    EXPECT_EQ(Fight(998), "");
    log.Take(BattleCache::kNoUserLine);
}

TEST_F(ArenaServer, TheSettlementRefusesAFightFromMidnightToItsFifthMinutesLastSecond)
{
    struct Case {
        std::string_view when;
        double wait;
        uint16_t place;
        std::string_view tip;
    };
    // The clock starts at noon; a fight won takes the place, so the next is fought for the place above.
    const Case cases[] = {
        {"a second before midnight", 12 * 3600 - 1, 1000, ""},
        {"midnight", 1, 999, kTips[4]},
        {"five minutes past", 5 * 60, 999, kTips[4]},
        {"a second later", 1, 999, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Engine::Clock::Advance(c.wait);
        EXPECT_EQ(Fight(c.place), c.tip);
    }
    log.Take(BattleCache::kNoUserLine);
}

TEST_F(ArenaServer, AWinIsRememberedAndMovesTheTasksAndTheFund)
{
    std::vector<int32_t> changed;
    Sig().Arena.ArenaTaskChange.Add(this, [&](int32_t id) { changed.push_back(id); });
    ASSERT_EQ(Fight(998), "");
    EXPECT_EQ(arena().ownTop(), 998);
    arena().ReqArenaChallengeHistory();
    Exchange();
    ASSERT_EQ(arena().records().Count(), 1);
    EXPECT_EQ(arena().records()[0]->m_beginTop, 1001);
    EXPECT_EQ(arena().records()[0]->m_endTop, 998);
    // The rival is the robot of place 998, as the ranking shows it, not a nameless stranger with the default portrait.
    EXPECT_EQ(arena().records()[0]->m_code, 0);
    EXPECT_EQ(arena().records()[0]->m_name, "Sparring Duellist");
    EXPECT_EQ(arena().records()[0]->m_head, 2);
    EXPECT_EQ(arena().records()[0]->m_headBox, 101);
    // In the language that the player reads as the history is asked for.
    OnServer([](DevServer::Player& server) {
        server.State<DevServer::ClientLanguage>().language = static_cast<int8_t>(OrvenKit::Language::zh);
    });
    arena().ReqArenaChallengeHistory();
    Exchange();
    EXPECT_EQ(arena().records()[0]->m_name, "陪练决斗者");
    EXPECT_FALSE(changed.empty()) << "the season's tasks count the fight";
    log.Take(BattleCache::kNoUserLine);
}

/// The arena on a server eight hours east of UTC: the driven clock's Wednesday noon in UTC is 20:00 there, its day
/// turns at 16:00 in UTC and its week at Sunday's.
class ArenaEastOfUtc : public ArenaServer {
protected:
    ArenaEastOfUtc() : ArenaServer({}, 8 * 3600) {}
};

TEST_F(ArenaEastOfUtc, TheDaysFightsSettlementAndRewardsAndTheWeeksRewardTurnAtTheZonesMidnightAndMonday)
{
    // Place 5, and 4 after a win, are in the bands that pay 60 diamonds a day and 300 a week.
    ASSERT_EQ(Fight(5), "");
    struct Case {
        std::string_view when;
        double wait;
        uint8_t free;
        int32_t paid;
        std::optional<std::string_view> tip; // of a fight for place 4 after the base info, if one is begun
    };
    const Case cases[] = {
        {"20:00 there", 0, 4, 0, {}},
        {"a second before its midnight", 4 * 3600 - 1, 4, 0, {}},
        {"its midnight", 1, 5, 60, kTips[4]},
        {"the settlement's last second", 5 * 60, 5, 0, kTips[4]},
        {"a second later", 1, 5, 0, ""},
        {"a second before its Monday", 4 * 24 * 3600 - 5 * 60 - 2, 5, 60, {}},
        {"its Monday", 1, 5, 60 + 300, kTips[4]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Engine::Clock::Advance(c.wait);
        const int32_t before = diamonds();
        arena().ReqArenaBaseInfo();
        Exchange();
        ASSERT_TRUE(arena().baseInfo());
        EXPECT_EQ(arena().baseInfo()->m_challengeCount, c.free) << "the day's free fights left";
        EXPECT_EQ(diamonds() - before, c.paid) << "the ranking's rewards";
        if (c.tip) {
            EXPECT_EQ(Fight(4), *c.tip);
        }
    }
    log.Take(BattleCache::kNoUserLine);
}

/// The sample's season with three items for a win and three for a loss, each in a count of its own.
class ArenaOfThreeItemsAFight : public ArenaServer {
protected:
    ArenaOfThreeItemsAFight()
        : ArenaServer(
              {{"Arena", "id,name,season_maps,win_item_1,win_item_1_num,win_item_2,win_item_2_num,win_item_3,"
                         "win_item_3_num,lose_item_1,lose_item_1_num,lose_item_2,lose_item_2_num,lose_item_3,"
                         "lose_item_3_num,rank_day,rank_week,rank_season,season_fund,season_support,season_mate\n"
                         "1,2006001,7001,201,100,202,5,205001,2,201,30,202,1,205001,3,1,2,3,1,1,1\n"}})
    {}
};

TEST_F(ArenaOfThreeItemsAFight, AFightPaysEachItemOfItsOutcomeInItsOwnCount)
{
    struct Case {
        std::string_view name;
        uint16_t place;
        Msg::BattleOutcome result;
        int32_t gold, diamonds, food;
    };
    const Case cases[] = {
        {"won", 998, Msg::BattleOutcome::Win, 100, 5, 2},
        {"lost", 997, Msg::BattleOutcome::Lose, 30, 1, 3},
    };
    const auto held = [](int32_t item) { return NetItem::sharedInstance().GetItemNumByID(item); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t gold = held(kGold);
        const int32_t before = diamonds();
        const int32_t food = held(205001);
        windows().opened.clear();
        ASSERT_EQ(Fight(c.place, c.result), "");
        log.Take(BattleCache::kNoUserLine);
        EXPECT_EQ(held(kGold) - gold, c.gold);
        EXPECT_EQ(diamonds() - before, c.diamonds);
        EXPECT_EQ(held(205001) - food, c.food);
        EXPECT_EQ(windows().opened, std::vector<std::string>{"ArenaFightResultWindow"})
            << "the result shows what the fight paid, and the window of the gains does not";
    }
}

/// The season's tasks of a first win and of three, and a task of another season.
class ArenaOfTasksOfTwoSeasons : public ArenaServer {
protected:
    ArenaOfTasksOfTwoSeasons()
        : ArenaServer({{"ArenaTask", "id,group_id,cond_id,item,item_num\n3,1,1211,201,500\n4,1,1212,202,80\n"
                                     "5,2,1211,201,500\n"}})
    {}
};

// Each refusal of a task's claim or a fund's step is said in the words of its own reason.
TEST_F(ArenaOfTasksOfTwoSeasons, EachRefusalOfATaskOrAStepOfTheFundIsSaidForItsReason)
{
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    ASSERT_EQ(Fight(998), "");
    log.Take(BattleCache::kNoUserLine);
    struct Case {
        std::string_view what;
        std::function<void()> ask;
        std::string_view tip;
    };
    const Case cases[] = {
        {"no such task", [] { arena().ReqArenaTaskReward(99); }, "No such task"},
        {"a task of another season", [] { arena().ReqArenaTaskReward(5); }, "That task is not of this season"},
        {"a first win's task", [] { arena().ReqArenaTaskReward(3); }, ""},
        {"three wins' task after one", [] { arena().ReqArenaTaskReward(4); }, "The task is not done yet"},
        {"the first win's task again", [] { arena().ReqArenaTaskReward(3); }, "Claimed already"},
        // The manager asks for no step that its tables lack; the server refuses one all the same.
        {"no such step", [] { Send<Msg::U2G_ArenaFundReward>({.cfgId = 99}); }, "No such reward"},
        {"a first win's step", [] { arena().RequestFundReward(101); }, ""},
        {"three wins' step after one", [] { arena().RequestFundReward(102); }, "Not reached yet"},
        {"the first win's step again", [] { arena().RequestFundReward(101); }, "Claimed already"},
    };
    Testing::ShownTips tips;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.ask();
        Exchange();
        log.Clear();
        EXPECT_EQ(tips.Take(), Testing::ShownTips::Only(c.tip));
    }
}

TEST_F(ArenaServer, EachStepOfTheFundAndEachTaskPayTheirItemsOnceReachedAndInTheArenasOwnWindows)
{
    // A first win reaches the first rung: step 101 of the free track pays 200 gold, and step 201 of the paid track,
    // which this server gives everybody, 30 diamonds and 300 gold. The second rung asks for three wins. The first
    // fight's task gives 20 diamonds. The arena's windows show what they pay: the window of the gains does not open.
    ASSERT_EQ(Fight(998), "");
    log.Take(BattleCache::kNoUserLine);
    struct Case {
        std::string_view what;
        std::function<void()> claim;
        int32_t gold, diamonds;
    };
    const Case cases[] = {
        {"step 101", [] { arena().RequestFundReward(101); }, 200, 0},
        {"step 201", [] { arena().RequestFundReward(201); }, 300, 30},
        {"the first fight's task", [] { arena().ReqArenaTaskReward(1); }, 0, 20},
        {"step 101 again", [] { arena().RequestFundReward(101); }, 0, 0},
        {"step 102, not reached", [] { arena().RequestFundReward(102); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t gold = NetItem::sharedInstance().GetItemNumByID(kGold);
        const int32_t before = diamonds();
        windows().opened.clear();
        c.claim();
        Exchange();
        EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kGold) - gold, c.gold);
        EXPECT_EQ(diamonds() - before, c.diamonds);
        EXPECT_EQ(std::ranges::count(windows().opened, "GetItemWindow"), 0);
    }
}

TEST_F(ArenaServer, AnEndThatBeganNoFightIsAnsweredAsLostAndCountsAndPaysNothing)
{
    const auto gold = [] { return NetItem::sharedInstance().GetItemNumByID(kGold); };
    const int32_t before = gold();
    arena().ReqArenaTopInfo(true);
    Exchange();
    ASSERT_EQ(arena().ownTop(), 1001);
    arena().ReqArenaChallengeEnd(static_cast<int32_t>(Msg::BattleOutcome::Win));
    Exchange();
    EXPECT_EQ(ends(), std::vector{Msg::BattleOutcome::Lose}) << "a win that nothing began is no win";
    EXPECT_EQ(arena().ownTop(), 1001) << "still below the ladder, not at a place 0";
    EXPECT_EQ(gold(), before) << "not the 100 gold of a win, nor the 30 of a loss";
    arena().ReqArenaBaseInfo();
    arena().ReqArenaChallengeHistory();
    Exchange();
    EXPECT_EQ(arena().baseInfo()->m_allFightCount, 0);
    EXPECT_EQ(arena().baseInfo()->m_challengeCount, 5) << "no free fight spent";
    EXPECT_EQ(arena().records().Count(), 0);
}

TEST_F(ArenaServer, NearTheTopTheRangesThatRunOffTheLadderAreMadeUpByTheNearestPlaces)
{
    ASSERT_EQ(Fight(2), "");
    log.Take(BattleCache::kNoUserLine);
    ASSERT_EQ(arena().ownTop(), 2);
    arena().ReqArenaSelectRival();
    Exchange();
    std::vector<int32_t> places;
    for (const auto& rival : arena().fightList()) {
        places.push_back(rival->m_topInfo->m_top);
    }
    // Place 1 from the first range and one of 3 to 7 from the range below (6, as the seed draws); the two ranges
    // above, which find no place, are made up by the nearest free places below whose robots are not offered yet, and
    // each of the first ten places has a robot of its own: 3 and 4. The list comes in the order of the places.
    ASSERT_EQ(places.size(), 4U);
    EXPECT_EQ(places[0], 1);
    EXPECT_EQ(std::set<int32_t>(places.begin(), places.end()).size(), 4U) << "no place twice";
    EXPECT_EQ(std::ranges::count(places, 2), 0) << "not the player's own";
    EXPECT_EQ(places[1], 3);
    EXPECT_EQ(places[2], 4);
    EXPECT_EQ(places[3], 6);
}

TEST_F(ArenaServer, ATaskClaimWhoseAnswerWasLostIsAnsweredAgainAfterTheReconnectAndPaysOnce)
{
    ASSERT_EQ(Fight(998), "");
    log.Take(BattleCache::kNoUserLine);
    const int32_t before = diamonds();
    // The first fight's task gives 20 diamonds.
    arena().ReqArenaTaskReward(1);
    LoseAnswersAndResume();
    EXPECT_EQ(arena().GetTaskProgress(1), -1) << "the resumed session is told the tasks";
    arena().ReqArenaTaskReward(1);
    Exchange();
    EXPECT_EQ(log.errors(), std::vector<std::string>{}) << "answered as the claim served";
    EXPECT_EQ(diamonds(), before + 20);

    arena().ReqArenaTaskReward(1);
    Exchange();
    EXPECT_EQ(log.Take("G2U_ArenaTaskRewardResult: -4"), 1) << "claimed again, it is refused";
    EXPECT_EQ(diamonds(), before + 20);
}

TEST_F(ArenaServer, TheRankingPaysEachDayTheDaysRewardAndTheWeeksAndTheSeasonsAsTheyTurn)
{
    // Place 5 is in the bands of places 4 to 10: a day's row 3 pays 60 diamonds and 1,000 gold, a week's row 12 300
    // diamonds and 6,000 gold, and a season's row 22 1,200 diamonds and 30,000 gold. A reward is told as its row's
    // id × 10000 + the place, and shown in the arena's own window, not in the window of the gains.
    ASSERT_EQ(Fight(5), "");
    log.Take(BattleCache::kNoUserLine);
    ASSERT_EQ(arena().ownTop(), 5);
    struct Case {
        std::string_view when;
        double wait;
        int32_t diamonds, gold;
        std::array<int32_t, 3> told;
    };
    // The clock starts on Wednesday 10 June at noon; each base info comes at six in the morning.
    const Case cases[] = {
        {"Thursday", 18 * 3600, 60, 1000, {30005, 0, 0}},
        {"Thursday again", 3600, 0, 0, {30005, 0, 0}},
        {"Monday 15 June", 4 * 24 * 3600 - 3600, 60 + 300, 1000 + 6000, {30005, 120005, 0}},
        {"Wednesday 1 July", 16 * 24 * 3600, 60 + 300 + 1200, 1000 + 6000 + 30000, {30005, 120005, 220005}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Engine::Clock::Advance(c.wait);
        const int32_t diamondsBefore = diamonds();
        const int32_t goldBefore = NetItem::sharedInstance().GetItemNumByID(kGold);
        windows().opened.clear();
        arena().ReqArenaBaseInfo();
        Exchange();
        EXPECT_EQ(diamonds() - diamondsBefore, c.diamonds);
        EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kGold) - goldBefore, c.gold);
        EXPECT_EQ(windows().opened,
                  c.diamonds > 0 ? std::vector<std::string>{"ArenaRewardWindow"} : std::vector<std::string>{});
        ASSERT_TRUE(arena().showRewards());
        EXPECT_EQ(arena().showRewards()->m_dayReward, c.told[0]);
        EXPECT_EQ(arena().showRewards()->m_weekReward, c.told[1]);
        EXPECT_EQ(arena().showRewards()->m_seasonReward, c.told[2]);
    }
}

TEST_F(ArenaServer, EachBandsFirstAndLastPlacesArePaidItsBandsReward)
{
    // The day's bands: place 1 alone pays row 1, 100 diamonds and 2,000 gold; places 4 to 10 row 3, 60 diamonds and
    // 1,000 gold; places 11 to 100 row 4, 30 diamonds and 500 gold. Each case is a fight for the place and the next
    // day's base info, from Wednesday to Sunday, so that no week turns.
    struct Case {
        uint16_t place;
        int32_t diamonds, gold, told;
    };
    const Case cases[] = {{11, 30, 500, 40011}, {10, 60, 1000, 30010}, {4, 60, 1000, 30004}, {1, 100, 2000, 10001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        ASSERT_EQ(Fight(c.place), "");
        log.Take(BattleCache::kNoUserLine);
        ASSERT_EQ(arena().ownTop(), c.place);
        Engine::Clock::Advance(24 * 3600);
        EXPECT_EQ(Gained([] { arena().ReqArenaBaseInfo(); }),
                  (std::map<int32_t, int32_t>{{kGold, c.gold}, {kDiamonds, c.diamonds}}));
        ASSERT_TRUE(arena().showRewards());
        EXPECT_EQ(arena().showRewards()->m_dayReward, c.told);
    }
}

TEST_F(ArenaServer, TheBaseInfoCountsTheDaysFreeFightsLeftAndTheFightsBought)
{
    GiveDiamonds(100);
    struct Case {
        int32_t fights;
        uint8_t free, bought;
    };
    int32_t fought = 0;
    for (const Case c : {Case{0, 5, 0}, Case{4, 1, 0}, Case{5, 0, 0}, Case{6, 0, 1}}) {
        SCOPED_TRACE(c.fights);
        for (; fought < c.fights; ++fought) {
            ASSERT_EQ(Fight(static_cast<uint16_t>(1000 - fought)), "");
        }
        arena().ReqArenaBaseInfo();
        Exchange();
        ASSERT_TRUE(arena().baseInfo());
        EXPECT_EQ(arena().baseInfo()->m_challengeCount, c.free);
        EXPECT_EQ(arena().baseInfo()->m_buyCount, c.bought);
    }
    log.Take(BattleCache::kNoUserLine);
}

TEST_F(ArenaServer, AClaimedStepOfTheFundIsShownClaimedAtTheNextLogin)
{
    ASSERT_EQ(Fight(998), "");
    log.Take(BattleCache::kNoUserLine);
    arena().RequestFundReward(101);
    Exchange();
    // A client started afresh knows of the fund only what the login tells it: the first step's bit.
    std::vector<std::pair<int32_t, int64_t>> told;
    NetMessageReg replies;
    replies.Bind([&](const Msg::G2U_ArenaFundInfo& info) {
        for (const Engine::Shared<Msg::ArenaFundInfo>& fund : info.m_list) {
            told.emplace_back(fund->m_cfgId, fund->m_reward);
        }
    });
    LogIn();
    replies.Dispose();
    EXPECT_EQ(told, (std::vector<std::pair<int32_t, int64_t>>{{1, 1}, {2, 0}}));
    EXPECT_TRUE(arena().CheckIsReceivedFund(1, 1));
    EXPECT_FALSE(arena().CheckIsReceivedFund(1, 2));
}

/// The free track's steps at its first bit and its last, and one beyond each end, each reached by a first win.
class ArenaOfAFullFund : public ArenaServer {
protected:
    ArenaOfAFullFund()
        : ArenaServer({{"ArenaFundList", "id,fund_id,index,cond_id,item,item_num,item2,item_num2\n"
                                         "100,1,0,1211,201,50,,\n101,1,1,1211,201,100,,\n164,1,64,1211,201,640,,\n"
                                         "165,1,65,1211,201,650,,\n"}})
    {}
};

TEST_F(ArenaOfAFullFund, TheFundsSixtyFourthStepIsPaidAndShownClaimedAndNoneBeyond)
{
    ASSERT_EQ(Fight(998), "");
    log.Take(BattleCache::kNoUserLine);
    struct Case {
        int32_t step;
        int32_t gold;
    };
    for (const Case& c : {Case{101, 100}, Case{164, 640}, Case{165, 0}, Case{100, 0}, Case{164, 0}}) {
        SCOPED_TRACE(c.step);
        const int32_t gold = NetItem::sharedInstance().GetItemNumByID(kGold);
        arena().RequestFundReward(c.step);
        Exchange();
        EXPECT_EQ(NetItem::sharedInstance().GetItemNumByID(kGold) - gold, c.gold);
    }
    LogIn();
    EXPECT_TRUE(arena().CheckIsReceivedFund(1, 1));
    EXPECT_TRUE(arena().CheckIsReceivedFund(1, 64));
    EXPECT_FALSE(arena().CheckIsReceivedFund(1, 63));
    EXPECT_EQ(log.Take("Step 100 of arena_fund_list is left out: its index is below 1"), 1)
        << "the window leaves it out";
}

/// The day's band of places 4 to 10 pays four items, each in a count of its own.
class ArenaOfFourItemsADay : public ArenaServer {
protected:
    ArenaOfFourItemsADay()
        : ArenaServer({{"ArenaRank", "id,group_id,rank_min,rank_max,item_1,item_1_num,item_2,item_2_num,item_3,"
                                     "item_3_num,item_4,item_4_num\n3,1,4,10,202,60,201,1000,205001,2,206001,3\n"}})
    {}
};

TEST_F(ArenaOfFourItemsADay, ADaysRankingRewardPaysEachOfItsItemsInItsOwnCount)
{
    ASSERT_EQ(Fight(5), "");
    log.Take(BattleCache::kNoUserLine);
    Engine::Clock::Advance(18 * 3600);
    const auto held = [](int32_t item) { return NetItem::sharedInstance().GetItemNumByID(item); };
    const std::array<int32_t, 4> before{held(kDiamonds), held(kGold), held(205001), held(206001)};
    arena().ReqArenaBaseInfo();
    Exchange();
    const std::array<int32_t, 4> paid{held(kDiamonds) - before[0], held(kGold) - before[1], held(205001) - before[2],
                                      held(206001) - before[3]};
    EXPECT_EQ(paid, (std::array<int32_t, 4>{60, 1000, 2, 3}));
}

/// The day's band of places 101 to 1000 names its gold with no count.
class ArenaOfABandOfNothing : public ArenaServer {
protected:
    ArenaOfABandOfNothing()
        : ArenaServer(Testing::SampleTableWith("ArenaRank", "5,1,101,1000,201,200,,", "5,1,101,1000,201,0,,"))
    {}
};

TEST_F(ArenaOfABandOfNothing, ADaysBandThatPaysNothingTellsNoReward)
{
    ASSERT_EQ(Fight(998), "");
    log.Take(BattleCache::kNoUserLine);
    ASSERT_EQ(arena().ownTop(), 998);
    Engine::Clock::Advance(24 * 3600);
    EXPECT_EQ(Gained([] { arena().ReqArenaBaseInfo(); }), (std::map<int32_t, int32_t>{}));
    EXPECT_FALSE(arena().showRewards()) << "no window of the ranking's rewards opens on nothing";
}

/// A player without a place draws a rival from each of the four places just above the ladder's end.
class ArenaOfTheNearestRivals : public ArenaServer {
protected:
    ArenaOfTheNearestRivals()
        : ArenaServer({{"ArenaMate", "id,group_id,rank_min,rank_max,opponent_rank_1,opponent_rank_2,opponent_rank_3,"
                                     "opponent_rank_4\n1,1,1001,1001,1 1,2 2,3 3,4 4\n"}})
    {}
};

TEST_F(ArenaOfTheNearestRivals, TheLaddersLastPlaceIsOfferedToThePlayerJustBelowIt)
{
    arena().ReqArenaSelectRival();
    Exchange();
    std::set<int32_t> places;
    for (const auto& rival : arena().fightList()) {
        places.insert(rival->m_topInfo->m_top);
    }
    EXPECT_EQ(places, (std::set<int32_t>{997, 998, 999, 1000}));
}

TEST_F(ArenaServer, APlayerDoesNotChallengeTheirOwnPlace)
{
    ASSERT_EQ(Fight(998), "");
    ASSERT_EQ(arena().ownTop(), 998);
    EXPECT_EQ(Fight(998), kTips[0]);
    log.Take(BattleCache::kNoUserLine);
}

TEST_F(ArenaServer, ALostFightCountsAsFoughtAndNotAsWon)
{
    ASSERT_EQ(Fight(998, Msg::BattleOutcome::Lose), "");
    log.Take(BattleCache::kNoUserLine);
    EXPECT_EQ(arena().GetTaskProgress(1), 1) << "a fight fought";
    EXPECT_EQ(arena().GetTaskProgress(3), 0) << "a fight won";
}

TEST_F(ArenaServer, TheHistoryKeepsTheTwentyLatestFights)
{
    for (int32_t fight = 1; fight <= 21; ++fight) {
        ASSERT_EQ(Fight(998, Msg::BattleOutcome::Lose), "") << fight;
        if (fight % 5 == 0) {
            Engine::Clock::Advance(24 * 3600); // the day's free fights come back
        }
    }
    log.Take(BattleCache::kNoUserLine);
    arena().ReqArenaChallengeHistory();
    Exchange();
    EXPECT_EQ(arena().records().Count(), 20);
}

TEST_F(ArenaServer, ADefenceMayNameOnlyWhatThePlayerOwns)
{
    // Ember hatches from five eggs; the second partner joins after the first stage, which this player has not finished.
    OnServer([](DevServer::Player& server) { DevServer::Give(server, {{kEgg, 5}}, DevServer::kNoItemReason); });
    Exchange();
    Send<Msg::U2G_PetActive>({.cfgId = kEmber});
    arena().ReqArenaDefendInfo();
    Exchange();
    ASSERT_TRUE(arena().defendInfo());
    struct Case {
        std::string_view name;
        int32_t leader;
        std::array<int32_t, 3> partners;
        int32_t pet, support;
        bool saved;
    };
    Testing::ShownTips tips;
    for (const Case c : {
             Case{"the first leader", 1, {}, 0, 0, true},
             Case{"a leader not owned", 99, {}, 0, 0, false},
             Case{"the partner of the start, in any place", 1, {0, 0, 1}, 0, 0, true},
             Case{"a partner still to join", 1, {1, 2, 0}, 0, 0, false},
             Case{"a partner still to be found", 1, {3, 0, 0}, 0, 0, false},
             Case{"a partner that is no row", 1, {5, 0, 0}, 0, 0, false},
             Case{"one partner in two places", 1, {1, 1, 0}, 0, 0, false},
             Case{"a pet not hatched", 1, {1, 0, 0}, kHoot, 0, false},
             Case{"the hatched pet", 1, {1, 0, 0}, kEmber, 0, true},
             Case{"a support still locked", 1, {}, 0, 2, false},
             Case{"an open support", 1, {}, 0, 1, true},
         }) {
        SCOPED_TRACE(c.name);
        auto info = Engine::MakeShared<Msg::ArenaDefendInfo>();
        info->m_roleLeader = c.leader;
        info->m_rolePartner1 = c.partners[0];
        info->m_rolePartner2 = c.partners[1];
        info->m_rolePartner3 = c.partners[2];
        info->m_pet = c.pet;
        info->m_support = c.support;
        arena().ReqArenaDefendInfoSet(info);
        Exchange();
        EXPECT_EQ(log.Take(Testing::HeadOf(NetArena::kDefenceRefusedLine)), c.saved ? 0 : 1);
        EXPECT_EQ(tips.Take(), Testing::ShownTips::Only(c.saved ? "" : "防守阵容保存失败"));
        if (c.saved) {
            EXPECT_EQ(arena().defendInfo()->m_rolePartner3, c.partners[2]);
            EXPECT_EQ(arena().defendInfo()->m_pet, c.pet);
            EXPECT_EQ(arena().defendInfo()->m_support, c.support);
        }
    }
}

} // namespace
