/*
 * Plays the server to the arena's manager and checks what it keeps, sends and announces. Messages
 * fill its record, ranking, rivals, fights, tasks and fund, while the robots among them are built
 * from table rows found by arena level and place. Two things hold requests back: the gate, which
 * lets one request go until the arena answers or a login resets it, and the settlement just after
 * midnight, which holds back challenges. The fixture fixes the clock, the player's code and the
 * tables, since the countdown, the saved line-up and the robots depend on them.
 */
#include "devserver/wire/ArenaWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetArena.h"
#include "game/messages/ArenaMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/ActivitySignals.h"
#include "game/signals/ArenaSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/ArenaRank.h"
#include "game/tables/Equip.h"
#include "kit/core/locale/LocalPrefs.h"
#include "support/engine/LogLines.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <functional>
#include <iterator>
#include <string_view>
#include <utility>

using namespace TansyGame;
using namespace Testing;

namespace {

// A whole number of days, 1,728,000,000 seconds, which is midnight when the zone is 0 and still
// fits a 32-bit integer. Tests add seconds to it to name a time of the day.
constexpr int32_t kMidnight = 20000 * 86400;

/// Arena level 1 has robot group 3, whose robot 31 holds ranks 1 to 10 and has no leader, and robot 32 ranks 11 to 20
/// with leader 2, whose body is role 102. Fund 4 has the steps 41 and 42 at indexes 1 and 2; step 51 names a fund that
/// the tables lack. The ranking shows 3 places; the settlement lasts 5 minutes.
class NetArenaTest : public ManagerTest {
protected:
    NetArenaTest()
    {
        // Robot 33 holds ranks 31 to 40, so ranks 21 to 30 belong to nobody and serve as places
        // without a robot. Robot 31 lists four partners, one of them 0, though a line-up has three
        // places. Robot 32's properties mix usable pairs with malformed, repeated and zero ones.
        LoadTables(
            {{"Global", "id,clint_value_1\nArenaRankShowNum,3\nArenaEndProtection,5\n"},
             {"ArenaGroup", "id,robot_group\n1,3\n"},
             {"ArenaRobot", "id,group_id,rank_min,rank_max,robot_power,robot_partner,robot_leader,robot_prop,"
                            "robot_weapon,robot_head,robot_frame,robot_medal,robot_pet\n31,3,1,10,500,4 0 6 8,,,,,,,\n"
                            "32,3,11,20,600,,2,102 1200; 103 80 5; 103 90; 102 7; 0 4; 105 0,10101,601,701,3,\n"
                            "33,3,31,40,700,40,2,,,,,,7\n"},
             {"PartnerMain", "id,base_skill2\n40,402\n"},
             {"PartnerChange", "id,partner_mainid,change_lv,skill2\n4001,40,1,499\n"},
             {"Pets", "id\n7\n"},
             {"PetsBreak", "id,pets_id,brek,base_skill,base_skill_lv\n700,7,0,77,3\n"},
             {"LeaderMain", "id,type,defaultbattle,role_id\n2,1,0,102\n"},
             {"Role", "id\n102\n"},
             {"ArenaFund", "id\n4\n"},
             {"ArenaFundList", "id,fund_id,index,cond_id\n41,4,1,7\n42,4,2,7\n51,5,1,7\n"},
             {"Cond", "id,type,count\n7,2,10\n"},
             {"texts", "id,en\n1010148,Buy the fund first\n"}});
        GameTime::SetTimeZone(0);
        // One o'clock is well past the five minutes of the settlement, so challenges are not held
        // back unless a test moves the clock.
        GameTime::SetServerTime(kMidnight + 3600);
        NetPlayer::Create();
        // The attack line-up is saved under the player's code, so the code is set before the arena
        // is used.
        NetPlayer::sharedInstance().playerData().code = 1234;
        NetArena::Create();
        Sig().Activity.RefreshFund.Add(this, [this] { ++fundRefreshes; });
    }
    ~NetArenaTest() override
    {
        // The managers go in the reverse order of their creation, so the player outlives the arena
        // that reads it.
        NetArena::Destroy();
        NetPlayer::Destroy();
    }

    static NetArena& arena() { return NetArena::sharedInstance(); }

    // Packs each entry into one number, its place times 1000 plus its power, in the order of the
    // list. Power 7 at place 2 gives 2007, and a robot of power 500 at place 1 gives 1500. This
    // can be read back as long as the power stays below 1000.
    std::vector<int32_t> Ranks() const
    {
        std::vector<int32_t> ranks;
        for (const auto& entry : arena().rankList()) {
            ranks.push_back(entry->m_top * 1000 + entry->m_fight);
        }
        return ranks;
    }

    /// Begins a fight with the robot rival of place 35 and gives the skills it brings, each group at its level; none
    /// when no rival was made.
    std::vector<std::pair<int32_t, int32_t>> RobotRivalsSkills()
    {
        // Arena level 1 leads to robot group 3, in which place 35 falls to robot 33, the one with
        // a partner, a leader and a pet.
        Receive(Wire::G2U_ArenaBaseInfo{{.level = 1}});
        Receive(Wire::G2U_ArenaChallengeBeginRobot{35});
        std::vector<std::pair<int32_t, int32_t>> skills;
        if (arena().curPlayer()) {
            for (const auto& [group, level] : arena().curPlayer()->activeSkills) {
                skills.emplace_back(group, level);
            }
        }
        return skills;
    }

    int32_t fundRefreshes = 0;
};

TEST_F(NetArenaTest, AGatedRequestWaitsForAReplyAndALogin)
{
    arena().ReqArenaSelectRival();
    // The first request has shut the gate for the others too: it is one gate for several kinds of
    // request, not one for each kind.
    arena().ReqArenaDefendInfo();
    arena().ReqArenaDefendInfoSet(nullptr);
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaSelectRival>().size(), 1U);
    EXPECT_TRUE(TakeSent<Wire::U2G_ArenaDefendInfo>().empty());

    Receive(Wire::G2U_ArenaSelectRival{.robotList = {4}});
    ASSERT_EQ(arena().fightList().Count(), 1);
    EXPECT_EQ(arena().fightList()[0]->m_defendInfo->m_rolePartner2, 0) << "a place of 0 stays empty";
    EXPECT_EQ(arena().fightList()[0]->m_defendInfo->m_rolePartner3, 6);
    // The rivals' answer has opened the gate, so this request goes and shuts it again for the next
    // one.
    arena().ReqArenaDefendInfo();
    arena().ReqArenaSelectRival();
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaDefendInfo>().size(), 1U);
    EXPECT_TRUE(TakeSent<Wire::U2G_ArenaSelectRival>().empty());
    // The request for the defence is still unanswered here. Without the reset, a login would leave
    // the gate shut on an answer that may not come any more.
    arena().Init();
    arena().ReqArenaSelectRival();
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaSelectRival>().size(), 1U);
}

/// The arena's gated requests wait for an answer, and any answer of the arena, a refusal too, is one.
TEST_F(NetArenaTest, EveryAnswerOfTheArenaLetsTheNextGatedRequestGo)
{
    // The five requests that share the gate. The challenge goes out even without a rival, which
    // keeps it usable here; the clock of the fixture keeps the settlement from holding it back.
    const std::pair<std::string_view, std::function<void()>> requests[] = {
        {"U2G_ArenaSelectRival", [] { arena().ReqArenaSelectRival(); }},
        {"U2G_ArenaDefendInfo", [] { arena().ReqArenaDefendInfo(); }},
        {"U2G_ArenaDefendInfoSet", [] { arena().ReqArenaDefendInfoSet(Engine::MakeShared<Msg::ArenaDefendInfo>()); }},
        {"U2G_ArenaChallengeBegin", [] { arena().ReqArenaChallengeBegin(nullptr); }},
        {"U2G_ArenaChallengeEnd", [] { arena().ReqArenaChallengeEnd(1); }},
    };
    // The answers include refusals (-1), empty lists and a robot at place 99, where no row has
    // one: what counts is that an answer came, not what it held.
    const std::pair<std::string_view, std::function<void()>> answers[] = {
        {"the arena's record", [this] { Receive(Wire::G2U_ArenaBaseInfo{}); }},
        {"the defence", [this] { Receive(Wire::G2U_ArenaDefendInfo{}); }},
        {"the defence saved", [this] { Receive(Wire::G2U_ArenaSetInfoSet{-1, {}}); }},
        {"a fight refused", [this] { Receive(Wire::G2U_ArenaChallengeBeginFailed{-1}); }},
        {"a robot to fight", [this] { Receive(Wire::G2U_ArenaChallengeBeginRobot{99}); }},
        {"a player to fight", [this] { Receive(Wire::G2U_ArenaChallengeBeginPlayer{}); }},
        {"a fight's end", [this] { Receive(Wire::G2U_ArenaChallengeEndResult{-1, 0}); }},
        {"the fights fought", [this] { Receive(Wire::G2U_ArenaChallengeHistory{}); }},
        {"a ranking's page", [this] { Receive(Wire::G2U_ArenaTopInfo{}); }},
        {"the rivals", [this] { Receive(Wire::G2U_ArenaSelectRival{}); }},
    };
    // Shuts the gate before the first round. Later rounds find it shut by the request that the
    // round before let through.
    requests[0].second();
    EXPECT_THAT(TakeSentNames(), testing::ElementsAre(requests[0].first));
    size_t next = 1;
    for (const auto& [answer, receive] : answers) {
        SCOPED_TRACE(answer);
        // These requests are dropped, not queued. If one were kept, the answer below would send it
        // and a name other than the expected one would appear.
        for (const auto& [name, request] : requests) {
            request();
        }
        EXPECT_THAT(TakeSentNames(), testing::ElementsAre()) << "the last request waits for its answer";
        receive();
        // The request to let through changes with each answer: the first answer is followed by the
        // defence, the fifth by the rivals again. Over ten answers each of the five requests has
        // two turns.
        const auto& [name, request] = requests[next++ % std::size(requests)];
        request();
        // Asking for everything once more shows that the request just sent has shut the gate
        // again, so a single name is taken.
        for (const auto& [other, waiting] : requests) {
            waiting();
        }
        EXPECT_THAT(TakeSentNames(), testing::ElementsAre(name));
        // Some answers may leave lines in the log, which this test does not judge.
        log.Clear();
    }
}

// Each answer redraws the arena's window that shows what it told, and that one alone; a refused claim redraws nothing.
TEST_F(NetArenaTest, EachAnswerRedrawsTheWindowOfWhatItTold)
{
    std::vector<std::string> heard;
    auto& sig = Sig().Arena;
    sig.ArenaBaseInfo.Add(this, [&] { heard.emplace_back("record"); });
    sig.ArenaDefendInfo.Add(this, [&] { heard.emplace_back("defence"); });
    sig.ArenaSetDefend.Add(this, [&] { heard.emplace_back("defence saved"); });
    sig.ArenaRankInfo.Add(this, [&] { heard.emplace_back("ranking"); });
    sig.ArenaFightPlayers.Add(this, [&] { heard.emplace_back("rivals"); });
    sig.ArenaRecords.Add(this, [&] { heard.emplace_back("fights"); });
    // The two task signals carry the task's id, which is written into the entry so that a signal
    // for the wrong task fails too.
    sig.ArenaTaskChange.Add(this, [&](int32_t id) { heard.push_back("task " + std::to_string(id)); });
    sig.ArenaTaskGetReward.Add(this, [&](int32_t id) { heard.push_back("claimed " + std::to_string(id)); });
    struct Case {
        std::string_view name;
        std::function<void()> answer;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"the record", [this] { Receive(Wire::G2U_ArenaBaseInfo{{.level = 1}}); }, {"record"}},
        {"the defence", [this] { Receive(Wire::G2U_ArenaDefendInfo{}); }, {"defence"}},
        {"the defence saved", [this] { Receive(Wire::G2U_ArenaSetInfoSet{0, {}}); }, {"defence saved"}},
        {"a ranking's page", [this] { Receive(Wire::G2U_ArenaTopInfo{}); }, {"ranking"}},
        {"the rivals", [this] { Receive(Wire::G2U_ArenaSelectRival{}); }, {"rivals"}},
        {"the fights fought", [this] { Receive(Wire::G2U_ArenaChallengeHistory{}); }, {"fights"}},
        {"a task counted", [this] { Receive(Wire::G2U_ArenaTaskChange{{2, 5}}); }, {"task 2"}},
        {"a task claimed", [this] { Receive(Wire::G2U_ArenaTaskRewardResult{6, 0}); }, {"claimed 6"}},
        {"a task's claim refused",
         [this] {
             // The refusal leaves a line in the log, which is taken out here because the case is
             // about the signals.
             Receive(Wire::G2U_ArenaTaskRewardResult{6, -9});
             log.Take("G2U_ArenaTaskRewardResult: -9");
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        c.answer();
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(NetArenaTest, ALoginsInitForgetsTheLastAccountsArena)
{
    // Each message fills one part of the state that the login has to clear, and the counts
    // asserted after them make sure that there was something to forget.
    Receive(Wire::G2U_ArenaBaseInfo{{.level = 1, .challengeCount = 2}});
    Receive(Wire::G2U_ArenaDefendInfo{.info = {.rolePartner1 = 1}});
    Receive(Wire::G2U_ArenaTopInfo{1, {{.fight = 7, .top = 2}}, {}, 12});
    Receive(Wire::G2U_ArenaSelectRival{.robotList = {4}});
    Receive(Wire::G2U_ArenaTaskInfo{{{1, 3}}});
    ASSERT_EQ(arena().fightList().Count(), 1);
    ASSERT_EQ(arena().rankList().Count(), 1);
    // Drops what was sent so far, so that the one request counted after Init is Init's own.
    TakeSent<Wire::U2G_ArenaBaseInfo>();

    arena().Init();
    EXPECT_EQ(arena().fightList().Count(), 0);
    EXPECT_EQ(arena().rankList().Count(), 0);
    EXPECT_EQ(arena().ownTop(), 0);
    EXPECT_FALSE(arena().defendInfo());
    EXPECT_EQ(arena().GetTaskProgress(1), 0);
    EXPECT_EQ(arena().challengeCount(), 0);
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaBaseInfo>().size(), 1U) << "the counters are asked for again";
    // Passing false asks for the page after the last one received. Page 1 had arrived before the
    // login, so a page number that was kept would ask for 2.
    arena().ReqArenaTopInfo(false);
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaTopInfo>().at(0).page, 1) << "the ranking starts again at its first page";
}

TEST_F(NetArenaTest, RankingPagesMergeRobotsAndStopAtTheShownPlaces)
{
    Receive(Wire::G2U_ArenaBaseInfo{{.level = 1}});
    arena().ReqArenaTopInfo(true);
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaTopInfo>().at(0).page, 1);
    // Place 5 comes both as a player of power 9 and as a robot, and must give one entry with the
    // player's power, 5009. The robot's own power would have made it 5500.
    Receive(Wire::G2U_ArenaTopInfo{1, {{.fight = 7, .top = 2}, {.fight = 9, .top = 5}}, {5}, 12});
    EXPECT_EQ(Ranks(), (std::vector<int32_t>{2007, 5009})) << "the player at rank 5 updates the robot's entry";
    EXPECT_EQ(arena().ownTop(), 12);

    arena().ReqArenaTopInfo(false);
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaTopInfo>().at(0).page, 2);
    // This page has no player, only the robot at place 1. It goes to the front of the list, so the
    // entries stay ordered by place whichever page brought them.
    Receive(Wire::G2U_ArenaTopInfo{2, {}, {1}, 12});
    EXPECT_EQ(Ranks(), (std::vector<int32_t>{1500, 2007, 5009}));
    arena().ReqArenaTopInfo(false);
    EXPECT_TRUE(TakeSent<Wire::U2G_ArenaTopInfo>().empty()) << "three places shown";
    // Passing true starts over at page 1, also when the three places are full and the next page
    // would not be asked for.
    arena().ReqArenaTopInfo(true);
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaTopInfo>().at(0).page, 1);
}

TEST_F(NetArenaTest, ARobotsPlaceNamesTheLeaderAndTheWeaponThatItFightsWith)
{
    // Arena level 1 gives group 3, and place 12 lies in robot 32's ranks 11 to 20.
    const Engine::Shared<Msg::ArenaTopInfo> robot = NetArena::CreateRobotRankInfo(1, 12);
    ASSERT_TRUE(robot);
    EXPECT_EQ(robot->m_code, 0);
    EXPECT_EQ(robot->m_top, 12);
    EXPECT_EQ(robot->m_fight, 600);
    EXPECT_EQ(robot->m_roleLeader, 2);
    EXPECT_EQ(robot->m_equipCfgId, 10101);
    EXPECT_EQ(robot->m_head, 601);
    EXPECT_EQ(robot->m_headBox, 701) << "its frame, not its portrait";
    EXPECT_EQ(robot->m_medal, 3);
    EXPECT_EQ(NetArena::CreateRobotRankInfo(1, 3)->m_roleLeader, 0) << "robot 31 has no leader";
    // Place 21 falls between robot 32, which ends at 20, and robot 33, which begins at 31; the
    // result is null.
    EXPECT_FALSE(NetArena::CreateRobotRankInfo(1, 21));
    EXPECT_FALSE(NetArena::CreateRobotRankInfo(2, 3)) << "an arena level without a group has no robots";
    // Each robot holds both ends of its ranks.
    for (const auto [top, power] : {std::pair{1, 500}, std::pair{10, 500}, std::pair{11, 600}, std::pair{20, 600}}) {
        SCOPED_TRACE(top);
        const Engine::Shared<Msg::ArenaTopInfo> placed = NetArena::CreateRobotRankInfo(1, static_cast<uint16_t>(top));
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->m_fight, power);
        ASSERT_TRUE(NetArena::CreateRobotFightInfo(1, top));
    }
    EXPECT_FALSE(NetArena::CreateRobotFightInfo(1, 21));

    // Robot 31's line-up: its row's first three partners, where a 0 leaves the place empty.
    const Engine::Shared<Msg::ArenaDefendInfo> lineUp = NetArena::CreateRobotFightInfo(1, 3);
    ASSERT_TRUE(lineUp);
    // The row reads "4 0 6 8": the zero keeps its place instead of letting 6 move up, and the
    // fourth partner is left out.
    EXPECT_EQ(std::tuple(lineUp->m_rolePartner1, lineUp->m_rolePartner2, lineUp->m_rolePartner3), std::tuple(4, 0, 6));
}

// The countdown starts at the turn of the day and as the hub opens, whatever the hour: only the settlement's last
// second ends it at once and asks for the day's standings, and a start past the settlement, at any later hour of the
// day, counts nothing and asks nothing.
TEST_F(NetArenaTest, OnlyTheSettlementsLastSecondEndsTheCountdownAsItStarts)
{
    // The requests are counted twice: right after the start, and again once two and a half more
    // seconds have run.
    struct Case {
        int32_t seconds;
        size_t asked, askedInTheNextSeconds;
    };
    // The settlement ends at 300 s. At 299 one second is left, so the request comes while the
    // timer runs; at 300 it goes out during the start itself; from 301 on there is none.
    for (const Case c : {Case{299, 0, 1}, Case{300, 1, 0}, Case{301, 0, 0}, Case{12 * 3600, 0, 0}, Case{86399, 0, 0}}) {
        SCOPED_TRACE(c.seconds);
        GameTime::SetServerTime(kMidnight + c.seconds);
        // Takes away the requests already sent, so that the first count holds those of this start
        // alone.
        TakeSent<Wire::U2G_ArenaBaseInfo>();
        arena().StartCountDown();
        EXPECT_EQ(TakeSent<Wire::U2G_ArenaBaseInfo>().size(), c.asked);
        RunSeconds(2.5);
        EXPECT_EQ(TakeSent<Wire::U2G_ArenaBaseInfo>().size(), c.askedInTheNextSeconds);
        // Stops a countdown that may still run, so that it cannot send a request during the next
        // case.
        arena().CancelTimer();
    }
}

// The day turns while the settlement has three seconds left: its window counts them down second by second, and at
// 0 s the settlement ends once, forgets the old ranking and asks for the new record, and nothing is counted after.
TEST_F(NetArenaTest, TheSettlementCountsDownFromTheTurnOfTheDayAndEndsOnceAtZero)
{
    // Puts an entry in the ranking, without which its clearing at the end could not be seen.
    Receive(Wire::G2U_ArenaTopInfo{1, {{.fight = 7, .top = 2}}, {}, 12});
    ASSERT_FALSE(Ranks().empty());
    std::vector<int32_t> shown;
    int32_t ended = 0;
    arena().SetTimeAction(Engine::Delegate<int32_t>([&](int32_t left) { shown.push_back(left); }),
                          Engine::Delegate<>([&] { ++ended; }));
    TakeSent<Wire::U2G_ArenaBaseInfo>();
    // Moves the clock to the next day, 297 seconds after its midnight. That starts the countdown
    // without a call to StartCountDown, with 300 - 297 = 3 seconds left.
    GameTime::SetServerTime(kMidnight + 86400 + 297);
    log.Take(GameTime::kNextDayLine);
    EXPECT_TRUE(TakeSent<Wire::U2G_ArenaBaseInfo>().empty()) << "three seconds are left";

    // Two whole seconds pass, which show 2 and 1. The half second keeps the check away from the
    // very moment of a tick.
    RunSeconds(2.5);
    EXPECT_EQ(shown, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(Ranks().empty());
    // The third tick reaches 0 and ends the settlement. The time left over would show a second end
    // or a second request if the timer went on.
    RunSeconds(3);
    EXPECT_EQ(shown, (std::vector<int32_t>{2, 1})) << "0 s is the end, not a second to show";
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(Ranks().empty());
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaBaseInfo>().size(), 1U);
}

TEST_F(NetArenaTest, AChallengeWaitsForTheSettlementAndItsEndCountsTheFights)
{
    // One free fight is left, so of the two fights below the first uses it up and the second
    // counts as paid.
    Receive(Wire::G2U_ArenaBaseInfo{{.level = 1, .challengeCount = 1}});
    auto rival = Engine::MakeShared<Msg::ArenaRivalInfo>();
    rival->m_topInfo = Engine::MakeShared<Msg::ArenaTopInfo>();
    rival->m_topInfo->m_top = 4;
    struct Case {
        int32_t time;
        size_t sent;
    };
    // A challenge is held back up to 299 s and goes at 300 s. The two that were held back must not
    // shut the gate, or the third would not be sent either.
    for (const Case c : {Case{kMidnight + 1, 0}, Case{kMidnight + 299, 0}, Case{kMidnight + 300, 1}}) {
        SCOPED_TRACE(c.time - kMidnight);
        GameTime::SetServerTime(c.time);
        // Moving the clock to another day logs this line, which is taken out without a check
        // because it is not what the case is about.
        log.Take(GameTime::kNextDayLine);
        arena().ReqArenaChallengeBegin(rival);
        const auto sent = TakeSent<Wire::U2G_ArenaChallengeBegin>();
        ASSERT_EQ(sent.size(), c.sent);
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].top, 4);
        }
    }
    // Place 4 belongs to robot 31, which has no leader, so no rival is made. The answer still
    // opens the gate for the requests below.
    Receive(Wire::G2U_ArenaChallengeBeginRobot{4});
    EXPECT_FALSE(arena().curPlayer()) << "a robot without a leader's row cannot be built";
    // Draws a rival, so that the list has something to lose when a fight ends.
    Receive(Wire::G2U_ArenaSelectRival{.robotList = {4}});
    ASSERT_EQ(arena().fightList().Count(), 1);

    for (const int32_t result : {0, 1}) {
        arena().ReqArenaChallengeEnd(result);
        const auto sent = TakeSent<Wire::U2G_ArenaChallengeEnd>();
        ASSERT_EQ(sent.size(), 1U);
        // A result of 0 is sent to the server as -1, while 1 goes as it is.
        EXPECT_EQ(sent[0].result, result == 0 ? -1 : 1);
        EXPECT_FALSE(arena().curPlayer());
        // This answer also opens the gate. Without it the second fight's end would not be sent.
        Receive(Wire::G2U_ArenaChallengeEndResult{static_cast<int8_t>(result), 3});
    }
    EXPECT_EQ(arena().fightCount(), 2);
    EXPECT_EQ(arena().challengeCount(), 0);
    EXPECT_EQ(arena().challengeBuyCount(), 1) << "the second fight was a paid one";
    EXPECT_EQ(arena().ownTop(), 3);
    EXPECT_EQ(arena().fightList().Count(), 0) << "the rivals of the place before are drawn again";
    EXPECT_EQ(shell().states, (std::vector{GameStateId::Lobby, GameStateId::Lobby})) << "back to the lobby after each";
}

/// A robot's partners fight with their base skills, as no challenge of theirs was won, and its pet with the skill of
/// its first breakthrough at that skill's own level.
TEST_F(NetArenaTest, ARobotRivalsPartnerAndPetBringTheirFirstSkills)
{
    // Partner 40 brings 402 at level 1, its row's base skill, and not the 499 that its
    // PartnerChange row holds. Pet 7 brings skill 77 at level 3 from its row with brek 0.
    EXPECT_EQ(RobotRivalsSkills(), (std::vector<std::pair<int32_t, int32_t>>{{402, 1}, {77, 3}}));
}

// A robot whose two partners have one skill brings it once, beside its pet's.
TEST_F(NetArenaTest, TwoPartnersOfOneSkillBringItOnce)
{
    // Replaces the fixture's tables so that robot 33 has the partners 40 and 41, both with skill
    // 402. The expected list is the same as for one partner.
    LoadTables(
        {{"ArenaGroup", "id,robot_group\n1,3\n"},
         {"ArenaRobot", "id,group_id,rank_min,rank_max,robot_partner,robot_leader,robot_pet\n33,3,31,40,40 41,2,7\n"},
         {"PartnerMain", "id,base_skill2\n40,402\n41,402\n"},
         {"Pets", "id\n7\n"},
         {"PetsBreak", "id,pets_id,brek,base_skill,base_skill_lv\n700,7,0,77,3\n"},
         {"LeaderMain", "id,type,defaultbattle,role_id\n2,1,0,102\n"},
         {"Role", "id\n102\n"}});
    EXPECT_EQ(RobotRivalsSkills(), (std::vector<std::pair<int32_t, int32_t>>{{402, 1}, {77, 3}}));
}

// An answer of no fights keeps those already shown.
TEST_F(NetArenaTest, AnEmptyHistoryKeepsTheFightsShown)
{
    Receive(Wire::G2U_ArenaChallengeHistory{{{.name = "Ann"}, {.name = "Bo"}}});
    ASSERT_EQ(arena().records().Count(), 2);
    Receive(Wire::G2U_ArenaChallengeHistory{});
    EXPECT_EQ(arena().records().Count(), 2);
}

TEST_F(NetArenaTest, ARobotRivalFightsWithThePropertiesOfItsOwnRow)
{
    Receive(Wire::G2U_ArenaBaseInfo{{.level = 1}});
    // Place 15 is robot 32's. Its leader 2 names role 102, which the rival takes as its
    // masterRoleId.
    Receive(Wire::G2U_ArenaChallengeBeginRobot{15});
    ASSERT_TRUE(arena().curPlayer());
    const ArenaPlayerData& rival = *arena().curPlayer();
    EXPECT_EQ(rival.masterRoleId, 102);
    EXPECT_EQ(rival.weaponId, 10101);
    std::vector<std::pair<int32_t, float>> props;
    for (const auto& [id, value] : rival.baseProp) {
        props.emplace_back(id, value);
    }
    // Only pairs of a positive id and value count, and the first of a repeated id.
    EXPECT_EQ(props, (std::vector<std::pair<int32_t, float>>{{102, 1200}, {103, 90}}));
}

TEST_F(NetArenaTest, AFundIsHeldAndItsStepsClaimedOnlyOnSuccess)
{
    struct Case {
        bool buy;
        int32_t cfgId;
        int8_t result;
        bool held, step1, step2;
        int32_t refreshes;
    };
    // The cases build on one another. The refusals and the unknown step 99 leave the claims and
    // the number of refreshes as they were, while the purchase and the claims of 42 and 41 add one
    // refresh each, three in the end.
    const Case cases[] = {
        {true, 4, -1, false, false, false, 0},  {true, 4, 0, true, false, false, 1},
        {false, 42, -2, true, false, false, 1}, {false, 42, 0, true, false, true, 2},
        {false, 99, 0, true, false, true, 2},   {false, 41, 0, true, true, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cfgId << " " << int{c.result});
        if (c.buy) {
            Receive(Wire::G2U_ArenaFundBuyResult{c.cfgId, c.result});
        } else {
            Receive(Wire::G2U_ArenaFundRewardResult{c.cfgId, c.result});
        }
        // A step is asked for by its fund and its index, not by its id: 41 is index 1 of fund 4,
        // and 42 is index 2.
        EXPECT_EQ(arena().CheckIsReceivedFund(4, 1), c.step1);
        EXPECT_EQ(arena().CheckIsReceivedFund(4, 2), c.step2);
        EXPECT_EQ(fundRefreshes, c.refreshes);
    }
    // A refusal says its reason, and one without words shows nothing.
    ShownTips tips;
    Receive(Wire::G2U_ArenaFundRewardResult{42, Msg::ArenaFundRefusal::kFundNotHeld});
    Receive(Wire::G2U_ArenaFundRewardResult{42, -9});
    EXPECT_EQ(tips.Take(), ShownTips::Only("Buy the fund first"));

    // Step 99 has no row and step 51 names a fund without one, so neither is sent. The one message
    // counted is that of step 41.
    arena().RequestFundReward(99);
    arena().RequestFundReward(51);
    arena().RequestFundReward(41);
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaFundReward>().size(), 1U);
}

TEST_F(NetArenaTest, AFundStepCountsLocallyUntilTheServerReportsIt)
{
    // Steps 41 and 42 share condition 7, so both start from this level.
    NetPlayer::sharedInstance().playerData().level = 9;
    EXPECT_EQ(arena().GetFundProgress(41), 9) << "the step's condition is the player's level";
    EXPECT_EQ(arena().GetFundProgress(99), 0) << "no such step";
    // The reported count belongs to step 41 alone. Step 42 goes on reading the level, although its
    // condition is the same.
    Receive(Wire::G2U_ArenaFundCondInfoChange{{41, 3}});
    EXPECT_EQ(arena().GetFundProgress(41), 3) << "the server's count wins, also when it is lower";
    EXPECT_EQ(arena().GetFundProgress(42), 9);
    Receive(Wire::G2U_ArenaFundInfo{});
    EXPECT_EQ(arena().GetFundProgress(41), 9) << "a new snapshot forgets the counts that it does not name";
}

TEST_F(NetArenaTest, TheAttackLineUpIsKeptForEachPlayer)
{
    // Adding partner 7 twice keeps it once, and the partners stay in the order in which they were
    // added.
    arena().SetFightPartner(7, true);
    arena().SetFightPartner(7, true);
    arena().SetFightPartner(9, true);
    EXPECT_EQ(arena().fightPartners(), (OrvenKit::List<int32_t>{7, 9}));
    arena().SetFightPet(6, true);
    // Taking away pet 5, which does not fight, leaves pet 6 in its place.
    arena().SetFightPet(5, false);
    EXPECT_EQ(arena().fightPet(), 6);

    // Init comes before the change of code on purpose. The empty line-up that follows shows that
    // the saved one is read when it is first asked for, under the code of that moment, and not
    // during Init.
    arena().Init();
    NetPlayer::sharedInstance().playerData().code = 99;
    EXPECT_EQ(arena().fightPartners().Count(), 0);
    EXPECT_EQ(arena().fightPet(), 0);
    // Back under the first code the partners return, so the other player's reading neither erased
    // nor changed them.
    arena().Init();
    NetPlayer::sharedInstance().playerData().code = 1234;
    EXPECT_EQ(arena().fightPartners(), (OrvenKit::List<int32_t>{7, 9}));
}

TEST_F(NetArenaTest, ASavedLineUpKeepsOnlyItsWholeIds)
{
    // Only an entry that is a number from end to end counts. "9x" is dropped and not read as 9,
    // and the empty entry, the lone sign and "x3" go as well, which leaves 7 and 12.
    OrvenKit::LocalPrefs::SetString("1234_arena_fight_partners", "7,9x,,12,-,x3");
    // Makes the arena forget the line-up it holds, so that the next reading comes from the text
    // just stored.
    arena().Init();
    EXPECT_EQ(arena().fightPartners(), (OrvenKit::List<int32_t>{7, 12}));
}

TEST_F(NetArenaTest, TasksKeepTheirCountsAndAClaimMarksThem)
{
    EXPECT_EQ(arena().GetTaskProgress(1), 0) << "not yet listed: not begun, not claimed";
    // Task 1 is listed twice with different counts, so that it shows which of them is kept.
    Receive(Wire::G2U_ArenaTaskInfo{{{1, 3}, {1, 8}, {2, 0}}});
    EXPECT_EQ(arena().GetTaskProgress(1), 3) << "the first of a repeated id";
    Receive(Wire::G2U_ArenaTaskChange{{2, 5}});
    // The refusal is logged and leaves the count of task 1 at 3.
    Receive(Wire::G2U_ArenaTaskRewardResult{1, -9});
    Receive(Wire::G2U_ArenaTaskRewardResult{6, 0});
    EXPECT_EQ(arena().GetTaskProgress(2), 5);
    EXPECT_EQ(arena().GetTaskProgress(1), 3);
    // -1 marks a claimed task, which sets it apart from one that has not begun, at 0. Task 6 was
    // never listed, and the claim adds it.
    EXPECT_EQ(arena().GetTaskProgress(6), -1);
    EXPECT_EQ(log.Take("G2U_ArenaTaskRewardResult: -9"), 1);
    Receive(Wire::G2U_ArenaTaskRewardResult{2, 0});
    EXPECT_EQ(arena().GetTaskProgress(2), -1) << "a task of the list is marked as well";
    Receive(Wire::G2U_ArenaTaskChange{{1, 4}});
    EXPECT_EQ(arena().GetTaskProgress(1), 4) << "a change is the new count";
    Receive(Wire::G2U_ArenaTaskChange{{7, 2}});
    EXPECT_EQ(arena().GetTaskProgress(7), 2) << "a task the list did not hold";
}

TEST_F(NetArenaTest, APlayerRivalsPercentagesApplyBeforeItsFlatAdditions)
{
    // The evolution gives property 1 a flat 20 and 500 ten-thousandths, which is 5 %. Adding first
    // would give (1000 + 20) x 1.05 = 1071 instead of 1070. Property 9 has no base, so its 7 has
    // nothing to join.
    LoadTables({{"LeaderMain", "id,role_id\n1,5\n"},
                {"Role", "id,props\n5,1 1000\n"},
                {"LeaderEvolution", "id,add_prop\n3,1 20 500; 9 7 100\n"}});
    // The third number of a piece is its place. Piece 11 sits at 3, which is no weapon's place;
    // the entry at 7 with id 0 is empty; piece 12 at 7 is therefore the weapon, and 13 comes too
    // late.
    Receive(Wire::G2U_ArenaChallengeBeginPlayer{{.defendInfo = {.roleLeader = 1},
                                                 .equipList = {{11, 1, 3}, {0, 1, 7}, {12, 1, 7}, {13, 1, 1}},
                                                 .leaderEvolution = {{3, 1}}}});
    ASSERT_TRUE(arena().curPlayer());
    const ArenaPlayerData& rival = *arena().curPlayer();
    EXPECT_EQ(rival.masterRoleId, 5);
    EXPECT_EQ(rival.weaponId, 12) << "the first piece at a weapon's place, skipping an empty one";
    ASSERT_NE(rival.baseProp.Find(1), nullptr);
    EXPECT_EQ(*rival.baseProp.Find(1), 1070.0F) << "1000 x 1.05, then + 20";
    EXPECT_EQ(rival.baseProp.Find(9), nullptr) << "an addition to a property without a total is dropped";
    EXPECT_EQ(log.Take(HeadOf(DBConfig::Equip::kNoItemLine)), 4) << "no rows for the pieces here";
    EXPECT_EQ(log.Take(HeadOf(DBConfig::Equip::kNoRowLine)), 4);
}

/// A player rival's health sums what each of its sources gives, each a power of two so that a source left out or
/// counted twice shows: its role, a bond of its leaders, the talent it reached, a portrait it owns, a bond of its
/// collections, its partners at their levels (one owned from the start, one obtained), the bonds of its partners and
/// the levels of the pet that fights. A partner of its line-up brings its second skill, and one kept aside does not.
TEST_F(NetArenaTest, APlayerRivalFightsWithWhatEachOfItsSourcesGives)
{
    // Some rows must not count and would show by their size: talent 2 adds 2048, portrait 4 adds
    // 4096 and the leaders' second bond 8192. Pet 8 shares the level rows of pet 7, so counting it
    // too would add another 64.
    LoadTables({{"LeaderMain", "id,role_id\n1,5\n"},
                {"Role", "id,props\n5,1 1000\n"},
                {"RoleTalent", "id,group,type,type_para\n1,1,0,1 2\n2,1,0,1 2048\n"},
                {"Head", "id,type,type_index,unlock_type,unlock_value,popType1_para\n3,1,1,2,10,1 4\n"
                         "4,1,2,2,10,1 4096\n"},
                {"CollectionTrammels", "id,base_prop\n101,1 8\n"},
                {"LeaderTrammels", "id,base_prop\n1,1 128\n2,1 8192\n"},
                {"PartnerMain", "id,type,base_skill2\n40,0,402\n41,2,412\n"},
                {"PartnerLevel", "id,partner_mainid,level,base_prop\n4001,40,1,1 16\n4101,41,1,1 16\n"},
                {"PartnerTrammels", "id,group,level,base_prop\n702,7,2,1 32\n"},
                {"Pets", "id,group_lv\n7,1\n8,1\n"},
                {"PetsLv", "id,group_id,lv,base_prop\n1001,1,1,1 64\n"},
                {"PetsBreak", "id,pets_id,brek,base_skill,base_skill_lv,add_prop\n700,7,0,77,3,1 0 0\n"
                              "800,8,0,88,1,1 0 0\n"}});
    // Portraits and leaders' bonds come as bits, of which the lowest stands for the first: 0b1
    // owns portrait 3, with index 1, and bond 1. Partner 41 and pet 8 are owned but are not in the
    // line-up.
    Receive(Wire::G2U_ArenaChallengeBeginPlayer{{.defendInfo = {.roleLeader = 1, .rolePartner2 = 40, .pet = 7},
                                                 .talent = {{1, 1}},
                                                 .head = {0b1},
                                                 .leaderTrammels = 0b1,
                                                 .partner = {{40, 1, 0, 0}, {41, 1, 0, 0}},
                                                 .partnerTrammels = {702},
                                                 .collectionTrammels = {101},
                                                 .petInfo = {{7, 1, 0, {}}, {8, 1, 0, {}}}}});
    ASSERT_TRUE(arena().curPlayer());
    const ArenaPlayerData& rival = *arena().curPlayer();
    ASSERT_NE(rival.baseProp.Find(1), nullptr);
    // The sum is 1270. Both partners give their 16, also the one outside the line-up, while of the
    // pets only the fighting one counts.
    EXPECT_EQ(*rival.baseProp.Find(1), 1000.0F + 2 + 4 + 8 + 2 * 16 + 32 + 64 + 128);
    EXPECT_TRUE(rival.activeSkills.ContainsKey(402)) << "a partner of the line-up";
    EXPECT_FALSE(rival.activeSkills.ContainsKey(412)) << "a partner kept aside";
    EXPECT_TRUE(rival.activeSkills.ContainsKey(77)) << "the pet that fights";
    EXPECT_FALSE(rival.activeSkills.ContainsKey(88));
}

TEST_F(NetArenaTest, ARankRewardOfAnyOnePeriodOpensItsWindowOncePerNotice)
{
    // Rows 3 and 1 pay; a reward is its row's number times ten thousand and the place.
    LoadTables({{"ArenaRank", "id\n1\n3\n"}});
    // The rewards are kept in the arena's record, which is read through baseInfo() below, so a
    // record has to arrive first.
    Receive(Wire::G2U_ArenaBaseInfo{{.level = 1}});
    struct Case {
        int32_t day, week, season;
        size_t opened;
    };
    // 30004 is row 3 at place 4, 10002 is row 1 at place 2 and 30012 is row 3 at place 12. 9990007
    // names row 999, which the table lacks, so it opens no window, as a notice of zeros does not.
    const Case cases[] = {
        {0, 30004, 0, 1}, {0, 0, 10002, 1}, {30012, 0, 0, 1}, {0, 0, 0, 0}, {0, 9990007, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << " " << c.week << " " << c.season);
        windows().opened.clear();
        Receive(Wire::G2U_ArenaTopReward{.dayReward = c.day, .weekReward = c.week, .seasonReward = c.season});
        // Asks once more after the notice. The count below covers both steps, so a paying notice
        // must open one window in all and not two.
        arena().CheckAndShowRankReward();
        EXPECT_EQ(windows().opened.size(), c.opened);
        // The reward window reads each period's reward from the record, each its own.
        const auto& record = *arena().baseInfo();
        // The record keeps the numbers as they came, also the one whose row does not exist, and
        // none of the periods takes the place of another.
        EXPECT_EQ((std::vector{record.m_dayReward, record.m_weekReward, record.m_seasonReward}),
                  (std::vector{c.day, c.week, c.season}));
    }
}

TEST_F(NetArenaTest, ARankRowPaysEachOfItsItemsWithItsOwnCount)
{
    LoadTables(
        {{"ArenaRank",
          "id,item_1,item_1_num,item_2,item_2_num,item_3,item_3_num,item_4,item_4_num\n1,201,5,0,9,202,7,203,8\n"}});
    // An item and its count are paired by their column number. The second pair, 0 and 9, is
    // skipped whole, so 202 keeps its own 7 and does not take over the 9.
    EXPECT_EQ(NetArena::RankRewards(DBConfig::ArenaRank::Get(1)),
              (std::vector<std::pair<int32_t, int32_t>>{{201, 5}, {202, 7}, {203, 8}}))
        << "an item of id 0 is no item";
}

} // namespace
