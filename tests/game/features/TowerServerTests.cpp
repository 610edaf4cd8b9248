/*
 * Drives the client's tower manager against the development server: climbs, sweeps, daily limits,
 * payments and the ranking. A climb takes two requests, a begin that the server counts and an end
 * that carries the result, with an exchange between them; a sweep takes one. Tests compare the
 * manager's counts, the battles the shell started, the tips shown and the changes of the bag, and
 * log in again where the server's own record matters. Derived fixtures replace tables to reach a
 * floor of four items and the priced sweeps.
 */
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/realm/Saved.h"
#include "engine/core/Clock.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/NetTower.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/TowerMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/net/WindowNames.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/economy/VipEffect.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <map>
#include <numeric>
#include <utility>
#include <vector>

using namespace TansyGame;

namespace {

constexpr int32_t kGold = 201;
constexpr int32_t kDiamonds = 202;

/// The development server's tower ranking, as it saves it: each account's highest floor and when it was cleared.
struct TowerRanks {
    // Keyed by account; the pair holds the floor first and the time second, the order in which the
    // ranking test fills it.
    std::map<int64_t, std::pair<int32_t, int32_t>> best;
    SAVED(TowerRanks, best);
};

/// The tower's manager against the development server, on the sample's tables: five floors, five climbs and one free
/// sweep a day.
class TowerServer : public Testing::ManagerTest {
protected:
    // The managers and the listener for a stage's end are in place before the login, so nothing
    // that follows it is missed. `tables` lets a derived fixture change what the sample holds.
    explicit TowerServer(const Testing::InlineTables& tables = {})
    {
        Testing::LoadSampleTables(tables);
        NetPlayer::Create();
        NetItem::Create();
        NetTower::Create();
        Sig().MainStage.StageMainEnd.Add(this, [this](int32_t result, const auto&) { ends.push_back(result); });
        LogIn();
    }
    ~TowerServer() override
    {
        NetTower::Destroy();
        NetItem::Destroy();
        NetPlayer::Destroy();
    }

    static NetTower& tower() { return NetTower::sharedInstance(); }
    static int32_t held(int32_t item) { return NetItem::sharedInstance().GetItemNumByID(item); }

    // A whole climb, with `result` 1 for a win, 0 for one given up and -1 for a loss. The exchange
    // after the begin lets the server open the climb before its end is sent; an end with no climb
    // begun clears nothing.
    void Climb(int32_t floor, int32_t result)
    {
        tower().RequestTowerStageBegin(floor);
        Exchange();
        tower().RequestTowerStageEnd(floor, 60, result);
        Exchange();
    }

    // The result of each stage's end in the order the client signalled it. Nothing here empties
    // it, so a test compares the whole list since its start.
    std::vector<int32_t> ends;
};

TEST_F(TowerServer, ARefusedClimbStartsNoBattle)
{
    // No such floor, and not the next one, each said in its own words.
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    Testing::ShownTips tips;
    // The sample's tower has five floors, so 9 does not exist; 2 exists but floor 1 is not yet
    // cleared.
    for (const auto [floor, tip] :
         {std::pair{9, "That floor does not exist"}, std::pair{2, "The floors are climbed in order"}}) {
        SCOPED_TRACE(floor);
        tower().RequestTowerStageBegin(floor);
        Exchange();
        // A refusal must cost none of the day's climbs as well as start no battle.
        EXPECT_EQ(tower().GetTowerInfo().m_challengeCount, 0);
        EXPECT_TRUE(shell().battles.empty());
        EXPECT_EQ(tips.Take(), Testing::ShownTips::Only(tip));
    }
    // Lost climbs use up the day just as won ones do, and they leave floor 1 as the next floor, so
    // the same climb can be made five times.
    for (int32_t climb = 0; climb < 5; ++climb) {
        Climb(1, -1);
    }
    EXPECT_EQ(tower().GetTowerInfo().m_challengeCount, 5);
    EXPECT_EQ(shell().battles.size(), 5U);
    tower().RequestTowerStageBegin(1);
    Exchange();
    EXPECT_EQ(shell().battles.size(), 5U) << "five climbs a day";
    EXPECT_EQ(tower().GetTowerInfo().m_challengeCount, 5);
    log.Clear();
    // The five climbs before it showed no tip, so the sixth's refusal is the only one to be taken.
    EXPECT_EQ(tips.Take(), Testing::ShownTips::Only("No climbs are left today"));
}

TEST_F(TowerServer, ABeginWhoseAnswerWasLostComesAgainAndCountsOneClimb)
{
    // The server has counted this begin, but the client never hears of it. Climb() then sends the
    // begin again, and the server must take it as the same climb: 1 in the count, not 2.
    tower().RequestTowerStageBegin(1);
    LoseAnswersAndResume();
    Climb(1, 1);
    // The login replaces what the client worked out with the server's own count.
    LogIn();
    EXPECT_EQ(tower().GetTowerInfo().m_challengeCount, 1);
    EXPECT_EQ(tower().GetTowerInfo().m_id, 1);
}

TEST_F(TowerServer, AWonFloorIsClearedOncePaidAndRanked)
{
    Climb(1, 1);
    EXPECT_EQ(ends, std::vector<int32_t>{1});
    EXPECT_EQ(tower().GetTowerInfo().m_id, 1);
    // `m_id` is the highest floor cleared and the challenge id the floor to climb next, so after
    // floor 1 they are 1 and 2.
    EXPECT_EQ(tower().GetTowerChallengeId(), 2);
    EXPECT_EQ(held(kDiamonds), 30);
    EXPECT_EQ(held(kGold), 300);
    Climb(2, -1);
    EXPECT_EQ(ends, (std::vector<int32_t>{1, -1})) << "a lost climb is told as lost, as every mode's end tells it";
    EXPECT_EQ(tower().GetTowerInfo().m_id, 1) << "a lost floor is not cleared";
    // The lost climb has closed floor 2's battle, so this claim of a win belongs to no climb and
    // must clear nothing.
    tower().RequestTowerStageEnd(2, 60, 1);
    Exchange();
    EXPECT_EQ(tower().GetTowerInfo().m_id, 1) << "an end with no climb begun";
    LogIn();
    EXPECT_EQ(tower().GetTowerInfo().m_id, 1);
    // The won climb and the lost one; the stray end adds none.
    EXPECT_EQ(tower().GetTowerInfo().m_challengeCount, 2);

    tower().RequestTowerStageRank(1);
    Exchange();
    EXPECT_EQ(tower().GetOwnRank(), 1);
    ASSERT_EQ(tower().GetTowerRank().Count(), 1);
    // The row's value is the floor reached, here floor 1.
    EXPECT_EQ(tower().GetTowerRank()[0]->m_value, 1);
}

TEST_F(TowerServer, AGivenUpOrLostClimbClearsAndPaysNothing)
{
    // Floor 1 stays the next floor after the first case, so both cases climb the same floor from
    // the same state.
    for (const int32_t result : {0, -1}) {
        SCOPED_TRACE(result);
        EXPECT_EQ(Gained([this, result] { Climb(1, result); }), (std::map<int32_t, int32_t>{}));
        EXPECT_EQ(tower().GetTowerInfo().m_id, 0);
        EXPECT_EQ(tower().GetTowerChallengeId(), 1);
    }
}

TEST_F(TowerServer, ASweepPaysTheClearedFloorsDropAndASecondInADayIsRefused)
{
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    Testing::ShownTips tips;
    tower().RequestTowerSweep();
    Exchange();
    EXPECT_EQ(tower().GetTowerInfo().m_sweepCount, 0) << "nothing cleared";
    EXPECT_EQ(tips.Take(), Testing::ShownTips::Only("There is nothing to sweep"));
    Climb(1, 1);
    // Reads the experience from the server's record, copied out through the captured reference.
    const auto exp = [this] {
        int32_t value = 0;
        OnServer([&](DevServer::Player& server) { value = DevServer::Record(server).exp; });
        return value;
    };
    // Winning floor 1 has paid 300 gold already, so the sweep's 200 is measured from here.
    const int32_t gold = held(kGold);
    const int32_t expBefore = exp();
    tower().RequestTowerSweep();
    Exchange();
    EXPECT_EQ(tower().GetTowerInfo().m_sweepCount, 1);
    EXPECT_EQ(held(kGold), gold + 200) << "floor 1's drop 9101: 200 gold and 20 experience";
    EXPECT_EQ(exp(), expBefore + 20);
    tower().RequestTowerSweep();
    Exchange();
    EXPECT_EQ(tower().GetTowerInfo().m_sweepCount, 1) << "one sweep a day";
    EXPECT_EQ(held(kGold), gold + 200);
    log.Clear();
    // The refusal uses the same words as the one with no floor cleared, so the tip alone does not
    // tell the two apart; the sweep count of 1 does.
    EXPECT_EQ(tips.Take(), Testing::ShownTips::Only("There is nothing to sweep")) << "the day's sweep is used";
}

TEST_F(TowerServer, TheDaysClimbsAndSweepEndAtTheirLimitAndComeBackAtMidnight)
{
    // One climb won and three lost make the four that the first case starts from. The win also
    // gives the sweeps a cleared floor to pay for.
    Climb(1, 1);
    for (int32_t lost = 0; lost < 3; ++lost) {
        Climb(2, -1);
    }
    // The counts before are read after the wait and a login, those after once one more climb and
    // one more sweep have been asked for; `gold` is what that round pays.
    struct Case {
        double wait;
        int32_t climbsBefore, sweepsBefore, climbsAfter, sweepsAfter, gold;
        std::string_view when;
    };
    // The driven clock starts at noon. Five climbs and one sweep a day; a sweep pays floor 1's 200 gold.
    const Case cases[] = {
        {0, 4, 0, 5, 1, 200, "the fifth climb and the sweep"},
        {12 * 3600 - 1, 5, 1, 5, 1, 0, "a second to midnight"},
        {1, 0, 0, 1, 1, 200, "midnight"},
    };
    // The waits add up: noon, then 23:59:59 with both limits still used, then midnight with both
    // counts back at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Engine::Clock::Advance(c.wait);
        LogIn();
        EXPECT_EQ(
            std::pair(int32_t{tower().GetTowerInfo().m_challengeCount}, int32_t{tower().GetTowerInfo().m_sweepCount}),
            std::pair(c.climbsBefore, c.sweepsBefore));
        const size_t battles = shell().battles.size();
        const int32_t gold = held(kGold);
        tower().RequestTowerStageBegin(2);
        tower().RequestTowerSweep();
        Exchange();
        // The battles started must match the climbs granted: one, none and one over the three
        // cases.
        EXPECT_EQ(shell().battles.size() - battles, size_t(c.climbsAfter - c.climbsBefore));
        LogIn();
        EXPECT_EQ(
            std::pair(int32_t{tower().GetTowerInfo().m_challengeCount}, int32_t{tower().GetTowerInfo().m_sweepCount}),
            std::pair(c.climbsAfter, c.sweepsAfter));
        EXPECT_EQ(held(kGold) - gold, c.gold);
        // Closes the climb as lost. Left open, the next case's begin could be taken as that
        // climb's begin asked again and not be counted, and a win would make floor 3 the next one.
        tower().RequestTowerStageEnd(2, 60, -1);
        Exchange();
    }
}

TEST_F(TowerServer, TheRankingIsOfTheHundredBestTheEarlierOfEqualFloorsFirstInPagesOfTwenty)
{
    // 105 players on floor 5, the k-th of them cleared at second k.
    OnServer([](DevServer::Player& server) {
        // Writes into the server's saved ranking directly, which spares 105 logins and climbs.
        auto& best = server.World().State<TowerRanks>().best;
        for (int32_t k = 105; k >= 1; --k) {
            best[1000 + k] = {5, k};
        }
    });
    // Keeps a copy of each page's answer, so both can be compared after the requests are done.
    std::vector<Engine::Shared<Msg::G2U_TowerStageRank>> pages;
    NetMessageReg replies;
    replies.Bind([&pages](const Msg::G2U_TowerStageRank& page) {
        pages.push_back(Engine::MakeShared<Msg::G2U_TowerStageRank>(page));
    });
    // With twenty rows to a page, page 1 holds places 1 to 20 and page 5 places 81 to 100, the
    // last of the hundred.
    for (const int32_t page : {1, 5}) {
        tower().RequestTowerStageRank(page);
        Exchange();
    }
    ASSERT_EQ(pages.size(), 2U);
    const auto times = [](const Msg::G2U_TowerStageRank& page) {
        std::vector<int32_t> times;
        for (const auto& row : page.m_rankList) {
            times.push_back(row->m_time);
        }
        return times;
    };
    // A player's second of clearing is also their place, so the expected times are simply 1 to 20
    // here and 81 to 100 for the fifth page.
    std::vector<int32_t> first(20);
    std::iota(first.begin(), first.end(), 1);
    std::vector<int32_t> fifth(20);
    std::iota(fifth.begin(), fifth.end(), 81);
    EXPECT_EQ(times(*pages[0]), first);
    EXPECT_EQ(times(*pages[1]), fifth);
    // 105 accounts are ranked on the server, and the five latest are left out of the total too.
    EXPECT_EQ(pages[0]->m_allNum, 100) << "the hundred best";
    EXPECT_EQ(pages[0]->m_ownTop, 0) << "the player has cleared no floor";
}

/// A tower of one floor that pays four items, one of them a single egg.
class TowerOfFourItemsAFloor : public TowerServer {
protected:
    // After the drop 9101, the row lists items and counts in turn: 30 of 202, 300 of 201, 1 of
    // 2301 and 4 of 2302.
    TowerOfFourItemsAFloor()
        : TowerServer({{"TowerMaps", "id,name,icon,maps,quick_drop,item_1,item_1_num,item_2,item_2_num,item_3,"
                                     "item_3_num,item_4,item_4_num\n"
                                     "1,3951101,Menu/tower,9011,9101,202,30,201,300,2301,1,2302,4\n"}})
    {}
};

TEST_F(TowerOfFourItemsAFloor, AFloorWonPaysEachOfItsItemsInItsOwnCount)
{
    EXPECT_EQ(Gained([this] { Climb(1, 1); }),
              (std::map<int32_t, int32_t>{{kDiamonds, 30}, {kGold, 300}, {2301, 1}, {2302, 4}}));
    EXPECT_EQ(held(kDiamonds), 30) << "as the client is told";
    EXPECT_EQ(held(kGold), 300);
    EXPECT_EQ(held(2301), 1);
    EXPECT_EQ(held(2302), 4);
}

/// The tower with a VIP level whose privilege adds three sweeps a day to the free one, so that the priced ones are
/// reached: 20 diamonds, then 40, then 80.
class TowerOfPaidSweeps : public TowerServer {
protected:
    // The call is made for the VIP level it sets, not for a result. That level is no part of the
    // managers destroyed with the fixture, so the destructor sets it back to 0 for the tests that
    // follow.
    TowerOfPaidSweeps() : TowerServer({{"Vip", "id,services\n1,11 3\n"}}) { VipEffect::GetVipServices(1); }
    ~TowerOfPaidSweeps() override { VipEffect::GetVipServices(0); }
};

// A floor's end told again after its answer was lost, a free sweep, a paid one and a floor won: each change of the bag
// is the tower's, which the tower's own windows show, and none opens the window of gains.
TEST_F(TowerOfPaidSweeps, EveryChangeOfTheBagThatTheTowerMakesIsTheTowers)
{
    Climb(1, 1);
    OnServer([](DevServer::Player& server) { DevServer::Give(server, {{kDiamonds, 100}}, DevServer::kNoItemReason); });
    Exchange();
    // Created after the first win and the gift, so that neither is among the reasons heard.
    Testing::ChangeReasons reasons;
    tower().RequestTowerStageBegin(2);
    Exchange();
    // The server clears floor 2 and pays it, but the answer is lost; the same end sent again below
    // is answered without a new climb.
    tower().RequestTowerStageEnd(2, 60, 1);
    LoseAnswersAndResume();
    // The resume tells the whole bag again, as every feature's gains since the cut; the end asked again is the tower's.
    reasons.Take();
    windows().opened.clear();
    tower().RequestTowerStageEnd(2, 60, 1);
    Exchange();
    EXPECT_EQ(reasons.Take(), std::vector{Msg::ItemChangeType::TowerChallenge}) << "the retold end";
    tower().RequestTowerSweep();
    tower().RequestTowerSweep();
    Exchange();
    Climb(3, 1);
    const std::vector<Testing::ChangeReasons::Reason> heard = reasons.Take();
    // The size is checked first because Each() also accepts an empty list, which would let silence
    // pass.
    EXPECT_GE(heard.size(), 4U) << "the free sweep, the paid one's price and its drop, and the third floor's win";
    EXPECT_THAT(heard, testing::Each(Msg::ItemChangeType::TowerChallenge));
    EXPECT_THAT(windows().opened, testing::Not(testing::Contains(WindowNames::GetItemWindow)));
}

TEST_F(TowerOfPaidSweeps, EachSweepPastTheFreeOnePaysItsPriceAndOneShortOfItIsRefusedInItsOwnWords)
{
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    Testing::ShownTips tips;
    Climb(1, 1);
    OnServer([](DevServer::Player& server) { DevServer::Give(server, {{kDiamonds, 29}}, DevServer::kNoItemReason); });
    Exchange();
    struct Case {
        int32_t price, swept;
        std::string_view tip, what;
    };
    // The floor's win paid 30 diamonds and 29 more are given: the free sweep, 20, then 40 with 39 left is refused.
    // A sweep pays floor 1's drop, 200 gold and 20 experience.
    const Case cases[] = {
        {0, 1, "", "the free sweep"},
        {20, 2, "", "the first priced sweep"},
        {40, 2, "Not enough diamonds to sweep", "the second, a diamond short"},
    };
    // The cases run on one purse: 30 + 29 = 59 diamonds, still 59 after the free sweep, 39 after
    // the one at 20.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::map<int32_t, int32_t> gained = Gained([] { tower().RequestTowerSweep(); });
        log.Clear();
        EXPECT_EQ(tips.Take(), Testing::ShownTips::Only(c.tip));
        std::map<int32_t, int32_t> expected;
        // An empty tip marks a sweep granted. A refused one keeps the empty map: no price taken
        // and no drop paid.
        if (c.tip.empty()) {
            expected = {{kGold, 200}, {DevServer::kExperience, 20}};
            // The free sweep changes no diamonds and so has no entry for them; an entry of 0 would
            // make the maps differ.
            if (c.price > 0) {
                expected[kDiamonds] = -c.price;
            }
        }
        EXPECT_EQ(gained, expected);
        EXPECT_EQ(tower().GetTowerInfo().m_sweepCount, c.swept);
    }
    // 39 + 1 = 40. The refused sweep was not counted, so the price is still 40 and has not moved
    // on to 80.
    OnServer([](DevServer::Player& server) { DevServer::Give(server, {{kDiamonds, 1}}, DevServer::kNoItemReason); });
    Exchange();
    EXPECT_EQ(Gained([] { tower().RequestTowerSweep(); }),
              (std::map<int32_t, int32_t>{{kDiamonds, -40}, {kGold, 200}, {DevServer::kExperience, 20}}))
        << "the price met exactly";
    EXPECT_EQ(tower().GetTowerInfo().m_sweepCount, 3);
}

} // namespace
