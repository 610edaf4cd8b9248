/*
 * Plays the arena's windows as the client would and checks what they draw and what they send. A
 * test first sets the server's clock and feeds in server messages with Receive, then opens a
 * window, reads its texts, nodes and sprites by path, and takes the requests that its taps caused
 * with TakeSent. What outlasts a window, such as the picked partners, the pet and the refresh's
 * cool-down, lies in the NetArena singleton, so closing and opening a window again shows what is
 * kept. Taking requests also empties them, so a test drains the earlier ones before it counts new
 * ones. Fixtures build on one another: the base brings up player and arena, and the later ones add
 * partners and pets, a language, or fund tables that need a restart.
 */
#include "devserver/wire/ArenaWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/RoleWire.h"
#include "engine/animation/Sequencer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/scrolling/RecyclingScrollView.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetArena.h"
#include "game/features/stages/NetStage.h"
#include "game/net/GameTime.h"
#include "game/tables/Language.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/arena/ArenaRewardWindows.h"
#include "game/ui/widgets/LoopList.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "support/game/Tables.h"

#include <fmt/format.h>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

/// 10 June 2026 at the server's midnight, in a zone of UTC.
constexpr int32_t kMidnight = 1'781'049'600;
// Half a day past midnight, 43,200 seconds on, and so well clear of the five minutes of
// settlement: a test that leaves the clock alone finds the fight open. The daily caption's "12h
// 0m" rests on it too.
constexpr int32_t kNoon = kMidnight + 12 * 3600;

/// The arena's windows on the sample's tables: a ladder of 1,000 places, 20 to a page, five free fights a day and
/// five more at 20, 20, 40, 40 and 80 diamonds, and five minutes of settlement after midnight.
class ArenaWindows : public Testing::BattleWindowTest {
protected:
    ArenaWindows()
    {
        // With the zone at zero, kMidnight is where the server's day turns. Another offset would
        // move the settlement and the ends of the periods away from the times that the tests
        // reckon with.
        GameTime::SetTimeZone(0);
        GameTime::SetServerTime(kNoon);
        // The leader stands as a model, which comes from the pools.
        SceneObjectPool::sharedInstance();
        // The tests reach both singletons through sharedInstance, so they have to stand before the
        // first message is received or the first window opened.
        NetPlayer::Create();
        NetArena::Create();
    }
    // Ends the singleton that the constructor made, and with it the line-up, the pet and the
    // cool-down that a test may have left in it.
    ~ArenaWindows() override { NetArena::Destroy(); }

    // Tells the client its free fights left and the fights bought today, in season 1. The total of
    // fights fought stays at its default, which is why the second support is still locked in tests
    // that use this. It may be called with a window open, to change the counts under a page
    // already drawn.
    void Base(uint8_t free, uint8_t bought)
    {
        Receive(
            Wire::G2U_ArenaBaseInfo{.info = {.seasonId = 1, .level = 1, .challengeCount = free, .buyCount = bought}});
    }
    /// The first page of robots, with the player at `own`.
    void FirstPage(uint16_t own)
    {
        // The own place travels with the page, apart from the rows, so it can lie far outside
        // them: 1200 is sent along with the places 1 to 20.
        Wire::G2U_ArenaTopInfo page{.page = 1, .ownTop = own};
        // Twenty rows make a full page. The last of them has index 19, the cell that the paging
        // test scrolls to.
        for (int16_t top = 1; top <= 20; ++top) {
            page.robotList.push_back(top);
        }
        Receive(page);
    }
    // The path has to name a node that carries a Button, since the component is used without a
    // check for null.
    static bool IsInteractable(std::string_view path) { return Node(path)->GetComponent<Button>()->interactable(); }
    /// Whether the button's effect plays: the fight's during the settlement, the refresh's during its cool-down.
    bool Plays(std::string_view path) { return Get<Engine::Sequencer>(path)->enabled(); }
};

// Checks the hub at its opening and the own rank at the edge of the ladder. The cap sets in above
// 1,000 and not at it: 1000 is shown as it is, 1001 already as "1000+".
TEST_F(ArenaWindows, TheHubShowsTheFirstPageAndTheOwnRankCappedAtTheLadder)
{
    Base(5, 0);
    Open(WindowIDsStatic::ArenaMainWindow());
    // Using at(0) makes a missing request fail the test with an exception, where an index would
    // read past the end of an empty vector.
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaTopInfo>().at(0).page, 1) << "the ranking starts from its first page";
    struct Case {
        uint16_t own;
        std::string_view shown;
    };
    // The hub stays open through the cases, so each new answer for page 1 also has to redraw a
    // number that is already standing.
    for (const Case c : {Case{1200, "1000+"}, Case{1001, "1000+"}, Case{1000, "1000"}, Case{57, "57"}}) {
        SCOPED_TRACE(c.own);
        FirstPage(c.own);
        Settle();
        EXPECT_EQ(TextOf("ArenaMainWindow/OwnRank/Number"), c.shown);
    }
    // June's season is written with both its first and its last day. The space at the end belongs
    // to the text drawn, so the comparison needs it.
    EXPECT_EQ(TextOf("ArenaMainWindow/Season"), "Sandy Ring 2026-06-01 — 2026-06-30 ");
    EXPECT_EQ(TextOf("ArenaMainWindow/BtnFightText"), "Fight");
    EXPECT_TRUE(IsInteractable("ArenaMainWindow/BtnFight"));
    Screenshot("arena-hub");
}

// Follows the paging from one request to the next: page 1 at the opening, nothing while the first
// rows are in view, and page 2 when the twentieth row appears.
TEST_F(ArenaWindows, TheRankingAsksForItsNextPageOnceItsLastRowComesIntoView)
{
    Base(5, 0);
    Open(WindowIDsStatic::ArenaMainWindow());
    // This take also empties the requests, so that the next check sees only what was sent after
    // the page had arrived.
    ASSERT_EQ(TakeSent<Wire::U2G_ArenaTopInfo>().size(), 1U);
    FirstPage(57);
    Settle();
    EXPECT_TRUE(TakeSent<Wire::U2G_ArenaTopInfo>().empty()) << "the page's first rows are in view, not its last";
    // Scrolled to the twentieth row, the page's last, over half a second.
    Get<LoopList>("ArenaMainWindow/Ranking")->view()->ScrollToCellWithinTime(19, 0.5F);
    // A full second covers the half second of scrolling and leaves time for the row to come into
    // view and the request to go out.
    RunSeconds(1);
    const std::vector<Wire::U2G_ArenaTopInfo> asked = TakeSent<Wire::U2G_ArenaTopInfo>();
    // The last row stays in view for many frames after the scroll, yet the page may be asked for
    // only once.
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].page, 2);
}

// Opens the hub inside the settlement and runs the clock over its end. The button has to change
// its text, its lock and its effect together, and the new day's counts have to be fetched without
// the hub being opened again.
TEST_F(ArenaWindows, TheSettlementLocksTheFightAndCountsDownToItsEnd)
{
    // This is 250 seconds into a settlement of 300, which leaves the 50 seconds that the button
    // has to show.
    GameTime::SetServerTime(kMidnight + 4 * 60 + 10);
    Base(5, 0);
    Open(WindowIDsStatic::ArenaMainWindow());
    EXPECT_EQ(TextOf("ArenaMainWindow/BtnFightText"), "Settling 50s");
    EXPECT_FALSE(IsInteractable("ArenaMainWindow/BtnFight"));
    EXPECT_TRUE(Plays("ArenaMainWindow/BtnFight/Pulse"));
    // The twentieth of a second on top carries the run safely over one tick of the countdown
    // without coming near a second one.
    RunSeconds(1.05);
    EXPECT_EQ(TextOf("ArenaMainWindow/BtnFightText"), "Settling 49s");
    // Drops what the opening may have asked for, so that the count at the end of the test covers
    // only the request made when the settlement ended.
    TakeSent<Wire::U2G_ArenaBaseInfo>();
    // Together with the 1.05 seconds before, this makes 50.05, just past the 50 that were left.
    RunSeconds(49);
    EXPECT_EQ(TextOf("ArenaMainWindow/BtnFightText"), "Fight");
    EXPECT_TRUE(IsInteractable("ArenaMainWindow/BtnFight"));
    EXPECT_FALSE(Plays("ArenaMainWindow/BtnFight/Pulse"));
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaBaseInfo>().size(), 1U) << "the new day's fights are asked for";
}

// The hub is opened before the settlement begins, so the lock has to come from the clock passing
// midnight and not from the state read at the opening.
TEST_F(ArenaWindows, TheTurnOfTheDayStartsTheSettlementInAnOpenHub)
{
    // The midnight that starts 11 June, 86,400 seconds after kMidnight.
    constexpr int32_t kNextMidnight = kMidnight + 24 * 3600;
    GameTime::SetServerTime(kNextMidnight - 1);
    Base(5, 0);
    Open(WindowIDsStatic::ArenaMainWindow());
    EXPECT_EQ(TextOf("ArenaMainWindow/BtnFightText"), "Fight") << "the day's last second is no settlement";
    EXPECT_FALSE(Plays("ArenaMainWindow/BtnFight/Pulse"));
    // The server's clock, as a heartbeat brings it, reaches midnight.
    GameTime::SetServerTime(kNextMidnight);
    // No message is received between the clock's jump and these checks: letting the window run is
    // enough for it to notice the new day.
    Settle();
    EXPECT_EQ(TextOf("ArenaMainWindow/BtnFightText"), "Settling 5m 0s");
    EXPECT_FALSE(IsInteractable("ArenaMainWindow/BtnFight"));
    EXPECT_TRUE(Plays("ArenaMainWindow/BtnFight/Pulse"));
    // From 300 seconds to 299, which also checks that the text goes on with minutes and seconds
    // above one minute.
    RunSeconds(1.05);
    EXPECT_EQ(TextOf("ArenaMainWindow/BtnFightText"), "Settling 4m 59s");
}

// The far edge of the settlement: at exactly 300 seconds after midnight nothing is left, so the
// hub opens unlocked, without a "0s" being shown first.
TEST_F(ArenaWindows, TheSettlementsLastSecondEndsItAtOnce)
{
    GameTime::SetServerTime(kMidnight + 5 * 60);
    Base(5, 0);
    Open(WindowIDsStatic::ArenaMainWindow());
    EXPECT_EQ(TextOf("ArenaMainWindow/BtnFightText"), "Fight") << "nothing is left to count";
    EXPECT_TRUE(IsInteractable("ArenaMainWindow/BtnFight"));
    // The hub was not open while the settlement ran, so it has to ask for the new day's counts at
    // its opening, and to do so once.
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaBaseInfo>().size(), 1U) << "the settlement has ended: the new day's fights";
}

// Both cases stand 60 seconds into a settlement and receive the same messages, season 1 included.
// Only the date differs, so the empty ranking has to follow from the clock.
TEST_F(ArenaWindows, ANewSeasonsFirstSettlementHasNoRankingToShowYetAndALaterDaysShowsTheLast)
{
    // A minute into the settlement: on 1 July, when June's season has ended, and on 10 June.
    struct Case {
        int32_t time;
        bool empty;
    };
    // Twenty-one days after 10 June is 1 July, the first day of a new season. The second case goes
    // back to 10 June, where the season has earlier days to show.
    for (const Case c : {Case{kMidnight + 21 * 24 * 3600 + 60, true}, Case{kMidnight + 60, false}}) {
        SCOPED_TRACE(c.empty);
        GameTime::SetServerTime(c.time);
        Base(5, 0);
        Open(WindowIDsStatic::ArenaMainWindow());
        FirstPage(57);
        Settle();
        EXPECT_EQ(Exists("ArenaMainWindow/Empty"), c.empty);
        // The page of robots has arrived in both cases. On the season's first day its rows still
        // have to stay hidden, and the season's dates with them.
        EXPECT_EQ(Exists("ArenaMainWindow/Ranking/Row"), !c.empty);
        EXPECT_EQ(TextOf("ArenaMainWindow/Season").empty(), c.empty);
        // Closed and settled, so that the next case opens the hub anew under its own clock.
        manager->Close(WindowIDsStatic::ArenaMainWindow());
        Settle();
    }
}

// While a free fight is left, the counter shows the free ones out of five. At none it changes to
// the purchases left, five less those made, with the price of the next one: after four bought that
// is "1/5" at 80. Seven bought is beyond the day's limit and has to read "0/5" at the last price,
// not a negative count.
TEST_F(ArenaWindows, TheCounterShowsTheFreeFightsOrTheFightsToBuyAndTheirPrice)
{
    struct Case {
        uint8_t free, bought;
        std::string_view count, name;
        // Whether the price's node is shown at all. Where it is false the price stays empty and is
        // not compared.
        bool priced;
        std::string_view price;
    };
    // The counter wears the arena ticket's own icon from the tables, here one of another look.
    Testing::LoadSampleTables({{"Item", "id,icon\n107,Item/gold\n108,Item/gem\n109,Item/exp\n"}});
    // The last free fight is still free: the price shows only once none is left.
    for (const Case c : {Case{3, 0, "3/5", "Free", false, ""}, Case{1, 0, "1/5", "Free", false, ""},
                         Case{0, 0, "5/5", "To buy", true, "20"}, Case{0, 1, "4/5", "To buy", true, "20"},
                         Case{0, 4, "1/5", "To buy", true, "80"}, Case{0, 7, "0/5", "To buy", true, "80"}}) {
        // The counts are bytes, which a stream would print as characters, so they are widened to
        // int for the trace.
        SCOPED_TRACE(testing::Message() << int{c.free} << " free, " << int{c.bought} << " bought");
        Base(c.free, c.bought);
        Open(WindowIDsStatic::ArenaFightWindow());
        EXPECT_EQ(TextOf("ArenaFightWindow/Counter/Count"), c.count);
        EXPECT_EQ(TextOf("ArenaFightWindow/Counter/Name"), c.name);
        // In the table loaded above, "gem" belongs to item 108 alone. Its neighbours 107 and 109
        // carry other icons, so an id that is off by one would show here.
        EXPECT_EQ(SpriteOf("ArenaFightWindow/Counter/Ticket"), "gem");
        EXPECT_EQ(Exists("ArenaFightWindow/Counter/Cost"), c.priced);
        if (c.priced) {
            EXPECT_EQ(TextOf("ArenaFightWindow/Counter/Cost"), c.price);
        }
        manager->Close(WindowIDsStatic::ArenaFightWindow());
        Settle();
    }
}

// Follows the refresh through its whole life: refused while a request is open, sent and locked for
// five seconds, halted by closing the window, and taken up again at the next opening. The time
// left is kept in NetArena, so it outlasts the window.
TEST_F(ArenaWindows, TheRefreshCoolsDownOnlyForARequestThatWasSent)
{
    Base(5, 0);
    Open(WindowIDsStatic::ArenaFightWindow());
    ASSERT_EQ(TakeSent<Wire::U2G_ArenaSelectRival>().size(), 1U) << "the rivals are asked for at the opening";
    // The opening's own request is still unanswered, so this tap sends nothing. It must not start
    // the cool-down either, or the player would wait for a refresh that did not happen.
    Tap("ArenaFightWindow/BtnRefresh");
    EXPECT_TRUE(TakeSent<Wire::U2G_ArenaSelectRival>().empty()) << "the first has not been answered";
    EXPECT_TRUE(IsInteractable("ArenaFightWindow/BtnRefresh"));
    EXPECT_EQ(TextOf("ArenaFightWindow/BtnRefreshText"), "Refresh");

    Receive(Wire::G2U_ArenaSelectRival{.robotList = {999, 998, 997, 996}});
    Settle();
    // Four rivals came in the message, so four rows have to stand, with none left over from the
    // window's layout.
    EXPECT_EQ(Node("ArenaFightWindow/Rivals")->childCount(), 4);
    EXPECT_FALSE(Exists("RollUpTipsWindow")) << "the opening's list comes quietly";
    Tap("ArenaFightWindow/BtnRefresh");
    // The list has been answered, so the tap goes through now. The lock, the effect and the
    // countdown have to start with the sending and not with the answer.
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaSelectRival>().size(), 1U);
    EXPECT_FALSE(IsInteractable("ArenaFightWindow/BtnRefresh"));
    EXPECT_TRUE(Plays("ArenaFightWindow/BtnRefresh/Spin"));
    EXPECT_EQ(NetArena::sharedInstance().refreshTime, 5);
    EXPECT_EQ(TextOf("ArenaFightWindow/BtnRefreshText"), "5s");
    RunSeconds(1.05);
    EXPECT_EQ(TextOf("ArenaFightWindow/BtnRefreshText"), "4s") << "a second a second";
    // The text and the stored time are checked side by side, since the stored one is what a later
    // opening goes on from.
    EXPECT_EQ(NetArena::sharedInstance().refreshTime, 4);
    Receive(Wire::G2U_ArenaSelectRival{.robotList = {999, 998, 997, 996}});
    Settle();
    // Only a list asked for with the button is announced. The same message after the opening
    // brought no tip.
    EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "New rivals have come");
    Screenshot("arena-rivals");

    // The cool-down waits while the window is closed.
    RunSeconds(2.05);
    manager->Close(WindowIDsStatic::ArenaFightWindow());
    Settle();
    // The time left is read here and not written in as a number, so the rest of the test holds
    // whichever second the countdown had reached.
    const int32_t left = NetArena::sharedInstance().refreshTime;
    // Ten seconds is twice the whole cool-down, so one that went on in the closed window would be
    // at zero by now.
    RunSeconds(10);
    EXPECT_EQ(NetArena::sharedInstance().refreshTime, left);

    // Opened again, it counts on from there, and its last second frees the button.
    Open(WindowIDsStatic::ArenaFightWindow());
    // Stops short of the last second. With 2 left, for example, it runs 0.65 seconds and the
    // button has to be locked still; the second run after it then takes the countdown to its end.
    RunSeconds(left - 1 - 0.35);
    EXPECT_FALSE(IsInteractable("ArenaFightWindow/BtnRefresh"));
    EXPECT_TRUE(Plays("ArenaFightWindow/BtnRefresh/Spin")) << "counting on from where it stood";
    RunSeconds(1);
    EXPECT_TRUE(IsInteractable("ArenaFightWindow/BtnRefresh"));
    EXPECT_FALSE(Plays("ArenaFightWindow/BtnRefresh/Spin"));
    EXPECT_EQ(TextOf("ArenaFightWindow/BtnRefreshText"), "Refresh");
    // The stored time has to come to rest at zero and not below it, or the next opening would
    // start from a wrong count.
    EXPECT_EQ(NetArena::sharedInstance().refreshTime, 0);
}

// The fight window has two pages, and Back means something different on each: from the fight page
// it returns to the list of rivals, and from the list it closes the window.
TEST_F(ArenaWindows, BackLeavesTheFightPageForTheListAndTheListForTheHub)
{
    Base(5, 0);
    Open(WindowIDsStatic::ArenaFightWindow());
    Receive(Wire::G2U_ArenaSelectRival{.robotList = {999, 998, 997, 996}});
    Settle();
    // The first row is place 996, although the message names it last, so the rows do not simply
    // follow the order of the message.
    Tap("ArenaFightWindow/Rivals/#1/challenge_Btn");
    EXPECT_TRUE(Exists("ArenaFightWindow/FightPage"));
    EXPECT_EQ(TextOf("ArenaFightWindow/Ribbon/Title"), "Challenge");
    EXPECT_EQ(TextOf("ArenaFightWindow/FightPage/Rival/rank_num"), "996");
    Screenshot("arena-fight-page");
    Tap("ArenaFightWindow/FightPage/BtnFight");
    // The request carries the rival's place on the ladder and not the number of the row that was
    // tapped.
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaChallengeBegin>().at(0).top, 996);
    // With no free fight and the day's five bought, a fight is refused, and says why.
    Base(0, 5);
    Tap("ArenaFightWindow/FightPage/BtnFight");
    // The client refuses by itself, before anything is sent. The page was drawn while fights were
    // still free, so the tap has to go by the counts as they are now.
    EXPECT_TRUE(TakeSent<Wire::U2G_ArenaChallengeBegin>().empty());
    EXPECT_EQ(log.Take("No more fights can be bought today"), 1);
    Tap("ArenaFightWindow/BtnBack");
    EXPECT_TRUE(Exists("ArenaFightWindow/ListPage"));
    EXPECT_FALSE(Exists("ArenaFightWindow/FightPage"));
    // The second Back, this time from the list, closes the whole window and not just a page.
    Tap("ArenaFightWindow/BtnBack");
    EXPECT_FALSE(Exists("ArenaFightWindow"));
}

// Pins down the order of the questions asked before a fight: a free one is used first, whatever
// was bought; then a purchase must still be possible; then its price must be held. A failure at
// the second gives a tip, and one at the third leads to the windows where diamonds are had.
TEST_F(ArenaWindows, AFightIsBegunWhileOneIsFreeOrTheNextCanBeBoughtAndPaidForToTheLastDiamond)
{
    struct Case {
        std::string_view what;
        uint8_t free, bought;
        int32_t diamonds;
        bool begins;
        // The text of the refusal. Empty together with a false `begins` means that the diamonds
        // fell short, which is answered with a window and not with this tip.
        std::string_view tip;
    };
    // The fifth fight bought costs 80 diamonds.
    const Case cases[] = {
        {"the last free fight, with every purchase made", 1, 5, 0, true, ""},
        {"the last free fight, without diamonds", 1, 0, 0, true, ""},
        {"a bought fight paid with the last diamond", 0, 4, 80, true, ""},
        {"a bought fight one diamond short", 0, 4, 79, false, ""},
        {"none free and every purchase made", 0, 5, 1000, false, "No more fights can be bought today"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Item 202 is the diamonds. The amount is set afresh in each case, so the one before
        // cannot pay for this one.
        Receive(Wire::G2U_ItemList{.list = {{202, c.diamonds}}});
        // Starts with free fights so that every case reaches the fight page in the same way. The
        // case's own counts come later, with the page already open.
        Base(5, 0);
        Open(WindowIDsStatic::ArenaFightWindow());
        Receive(Wire::G2U_ArenaSelectRival{.robotList = {999, 998, 997, 996}});
        Settle();
        Tap("ArenaFightWindow/Rivals/#1/challenge_Btn");
        Base(c.free, c.bought);
        // The price is reckoned at this tap: with four bought the fifth costs 80, so 80 diamonds
        // begin the fight and 79 do not.
        Tap("ArenaFightWindow/FightPage/BtnFight");
        const std::vector<Wire::U2G_ArenaChallengeBegin> begun = TakeSent<Wire::U2G_ArenaChallengeBegin>();
        // An assertion and not an expectation, since the element read below exists only if the
        // request was sent.
        ASSERT_EQ(begun.size(), c.begins ? 1U : 0U);
        if (c.begins) {
            EXPECT_EQ(begun[0].top, 996);
        }
        EXPECT_EQ(log.Take("No more fights can be bought today"), c.tip.empty() ? 0 : 1);
        EXPECT_EQ(manager->IsWindowOpen(WindowIDsStatic::ResGetWayWindow()) ||
                      manager->IsWindowOpen(WindowIDsStatic::ResBuyWindow()),
                  !c.begins && c.tip.empty())
            << "a price not held is told where diamonds are had";
        // Both are closed in every case, opened or not. One left open would make the next case
        // look as if its diamonds had fallen short.
        manager->Close(WindowIDsStatic::ResGetWayWindow());
        manager->Close(WindowIDsStatic::ResBuyWindow());
        manager->Close(WindowIDsStatic::ArenaFightWindow());
        Settle();
    }
}

// Calls the reckoning directly, with no window and no clock set. A day ends at the next midnight,
// a week at the next Monday's and a season at the first of the next month. A moment already on a
// Monday belongs to the week just begun: one second into 15 June 2026 the end is 22 June.
TEST_F(ArenaWindows, ThePeriodsOfTheRankingsEndAtTheServersMidnights)
{
    using Rank = ArenaSeasonRewardWindow::RankType;
    struct Case {
        std::string_view name;
        Rank type;
        // An end is given as three numbers, which leaves its time of day at midnight.
        OrvenKit::DateTime now, end;
    };
    const Case cases[] = {
        {"a day", Rank::daily, {2026, 6, 10, 23, 59, 59}, {2026, 6, 11}},
        {"Friday the 30th of a 30-day month", Rank::weekly, {2026, 4, 30, 15, 0, 0}, {2026, 5, 4}},
        {"Friday the 30th, into the next month", Rank::weekly, {2027, 4, 30, 9, 0, 0}, {2027, 5, 3}},
        {"a Sunday", Rank::weekly, {2026, 6, 14, 8, 0, 0}, {2026, 6, 15}},
        {"a Monday", Rank::weekly, {2026, 6, 15, 0, 0, 1}, {2026, 6, 22}},
        {"the last day of December", Rank::season, {2026, 12, 31, 20, 0, 0}, {2027, 1, 1}},
        {"the middle of June", Rank::season, {2026, 6, 10, 12, 0, 0}, {2026, 7, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as text down to the second, so a difference in the time of day counts as well,
        // and a failure shows both moments in readable form.
        EXPECT_EQ(ArenaSeasonRewardWindow::PeriodEnd(c.type, c.now).ToString("yyyy-MM-dd HH:mm:ss"),
                  c.end.ToString("yyyy-MM-dd HH:mm:ss"));
    }
}

// The rewards window draws on three messages received before it opens: the base info for the
// season, the ladder's page for the own place, and the tasks' counts. At noon the daily ranking
// has twelve hours to go.
TEST_F(ArenaWindows, TheSeasonsRewardsShowTheDailyBandsAndTheTasks)
{
    Base(5, 0);
    FirstPage(57);
    // The first task has the single fight it asks for, so it can be claimed as soon as its tab is
    // opened.
    Receive(Wire::G2U_ArenaTaskInfo{.list = {{.cfgId = 1, .count = 1}, {.cfgId = 2, .count = 4}}});
    Open(WindowIDsStatic::ArenaSeasonRewardWindow());
    EXPECT_EQ(TextOf("ArenaSeasonRewardWindow/RankPage/OwnRank/Number"), "57");
    EXPECT_EQ(TextOf("ArenaSeasonRewardWindow/RankPage/Caption"), "Daily ranking, ends in 12h 0m");
    EXPECT_EQ(TextOf("ArenaSeasonRewardWindow/Ranks/Viewport/Content/#1/rank_num"), "1");
    Screenshot("arena-season-rewards");
    Tap("ArenaSeasonRewardWindow/TabTasks");
    EXPECT_EQ(TextOf("ArenaSeasonRewardWindow/TaskPage/Caption"), "Season tasks");
    EXPECT_TRUE(Exists("ArenaSeasonRewardWindow/Tasks/Viewport/Content/#1/BtnGet")) << "one fight fought of one";
    Tap("ArenaSeasonRewardWindow/Tasks/Viewport/Content/#1/BtnGet");
    // A claim names the task by its id from the tables.
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaTaskReward>().at(0).cfgId, 1);
    Screenshot("arena-season-tasks");
}

// The table's second row covers place 3 alone and place 2 has no row. The second row drawn
// therefore has to wear the third medal: the medal follows the place and not the position in the
// list.
TEST_F(ArenaWindows, EachPodiumPlaceWearsItsMedalAndEveryOtherPlaceItsNumber)
{
    Testing::LoadSampleTables({{"ArenaRank", "id,group_id,rank_min,rank_max,item_1,item_1_num,item_2,item_2_num\n"
                                             "1,1,1,1,202,100,,\n2,1,3,3,202,80,,\n3,1,4,4,202,60,,\n"
                                             "4,1,5,10,202,30,,\n"}});
    Base(5, 0);
    FirstPage(57);
    Open(WindowIDsStatic::ArenaSeasonRewardWindow());
    struct Case {
        int32_t row;
        std::string_view place, medal;
    };
    // A band whose two ends are equal shows one number, and a wider one both, as in "5-10". Place
    // 4 is the first without a medal.
    for (const Case& c : {Case{1, "1", "rank1"}, Case{2, "3", "rank3"}, Case{3, "4", ""}, Case{4, "5-10", ""}}) {
        SCOPED_TRACE(c.place);
        const std::string row = fmt::format("ArenaSeasonRewardWindow/Ranks/Viewport/Content/#{}/", c.row);
        EXPECT_EQ(TextOf(row + "rank_num"), c.place);
        EXPECT_EQ(Exists(row + "rank_bg"), !c.medal.empty());
        // Without a medal the node is not shown, so its sprite is read only where one is expected.
        if (!c.medal.empty()) {
            EXPECT_EQ(SpriteOf(row + "rank_bg"), c.medal);
        }
    }
}

// A task's group is matched with the running season: rows 1 and 3 belong to season 1 and row 2 to
// season 2, which makes two tasks and then one.
TEST_F(ArenaWindows, TheSeasonsTasksAreThoseOfTheSeasonUnderWay)
{
    Testing::LoadSampleTables(
        {{"ArenaTask", "id,group_id,cond_id,item,item_num\n1,1,1201,202,20\n2,2,1202,202,50\n3,1,1211,201,500\n"}});
    struct Case {
        uint8_t season;
        int32_t tasks;
    };
    for (const Case c : {Case{1, 2}, Case{2, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.season));
        // Sent in full here and not through Base, which would fix the season at 1.
        Receive(Wire::G2U_ArenaBaseInfo{.info = {.seasonId = c.season, .level = 1, .challengeCount = 5}});
        Open(WindowIDsStatic::ArenaSeasonRewardWindow());
        Tap("ArenaSeasonRewardWindow/TabTasks");
        const std::string tasks = "ArenaSeasonRewardWindow/Tasks/Viewport/Content/#";
        EXPECT_TRUE(Exists(tasks + std::to_string(c.tasks)));
        // The row after the last must be missing. This also shows that the second case, with one
        // task, keeps no row from the first, which had two.
        EXPECT_FALSE(Exists(tasks + std::to_string(c.tasks + 1)));
        manager->Close(WindowIDsStatic::ArenaSeasonRewardWindow());
        Settle();
    }
}

// Checks the three captions, their ticking and their last seconds. A caption names its two largest
// units and drops the rest: one second after noon the week has 4 days, 11 hours, 59 minutes and 59
// seconds left, which reads "4d 11h".
TEST_F(ArenaWindows, EachRankingsTabCountsDownToTheEndOfItsOwnPeriodEverySecond)
{
    // Noon on Wednesday 10 June 2026: half a day to the day's end, four and a half to the Monday after, and twenty
    // and a half to the first of July.
    Base(5, 0);
    Open(WindowIDsStatic::ArenaSeasonRewardWindow());
    // Each tab lists its own period's bands: the first place's diamonds, and the second band's places.
    struct Case {
        std::string_view tab, now, aSecondLater, firstDiamonds, secondBand;
    };
    // The daily tab comes last for two reasons: the window opens on it, so tapping it first would
    // change nothing, and the countdown to midnight below needs it to be the one on show.
    const Case cases[] = {
        {"TabWeekly", "Weekly ranking, ends in 4d 12h", "Weekly ranking, ends in 4d 11h", "500", "2-10"},
        {"TabSeason", "Season ranking, ends in 20d 12h", "Season ranking, ends in 20d 11h", "2000", "2-10"},
        {"TabDaily", "Daily ranking, ends in 12h 0m", "Daily ranking, ends in 11h 59m", "100", "2-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // Each case runs the clock on by a little over a second, so it is put back to noon before
        // the next tab is read.
        GameTime::SetServerTime(kNoon);
        Tap("ArenaSeasonRewardWindow/" + std::string(c.tab));
        // The diamonds and the second band differ between the rankings, which shows that the rows
        // were exchanged together with the caption.
        EXPECT_EQ(TextOf("ArenaSeasonRewardWindow/Ranks/Viewport/Content/#1/items/#1/Num"), c.firstDiamonds);
        EXPECT_EQ(TextOf("ArenaSeasonRewardWindow/Ranks/Viewport/Content/#2/rank_num"), c.secondBand);
        EXPECT_EQ(TextOf("ArenaSeasonRewardWindow/RankPage/Caption"), c.now);
        RunSeconds(1.05);
        EXPECT_EQ(TextOf("ArenaSeasonRewardWindow/RankPage/Caption"), c.aSecondLater);
    }

    // The day's last seconds, each read as the timer ticks: the last reads one second, and then nothing.
    GameTime::SetServerTime(kMidnight + 24 * 3600 - 3);
    // Collects the captions in the order they appear and leaves out repeats, so the test depends
    // on the sequence and not on the frame in which a second turns.
    std::vector<std::string> seen;
    // Fifty steps of a tenth of a second make five seconds, enough to pass the three that are left
    // before midnight.
    for (int32_t frame = 0; frame < 50; ++frame) {
        RunSeconds(0.1);
        if (const std::string text = TextOf("ArenaSeasonRewardWindow/RankPage/Caption");
            seen.empty() || seen.back() != text) {
            seen.push_back(text);
        }
    }
    // Makes sure there is a caption before the last one, since the next line reads the last but
    // one.
    ASSERT_GE(seen.size(), 2U);
    EXPECT_EQ(seen[seen.size() - 2], "Daily ranking, ends in 1s");
    // Once its period has ended the caption goes blank. It neither shows "0s" nor starts on the
    // next day by itself.
    EXPECT_EQ(seen.back(), "");

    // Opened with the day's last second left, it reads that second and then nothing.
    manager->Close(WindowIDsStatic::ArenaSeasonRewardWindow());
    // One second before 12 June begins. The first tick after the opening already ends the period,
    // so this last second has to be drawn at the opening itself.
    GameTime::SetServerTime(kMidnight + 2 * 24 * 3600 - 1);
    Open(WindowIDsStatic::ArenaSeasonRewardWindow());
    EXPECT_EQ(TextOf("ArenaSeasonRewardWindow/RankPage/Caption"), "Daily ranking, ends in 1s");
    RunSeconds(1.05);
    EXPECT_EQ(TextOf("ArenaSeasonRewardWindow/RankPage/Caption"), "");
}

// The window gathers the items of all the rows granted and shows the place of the last one, in the
// order day, week, season. Places 1 to 3 wear a badge and the others a number; a row that the
// tables lack pays nothing and reads 0.
TEST_F(ArenaWindows, ARankingRewardListsEveryGrantedRowAndThePlaceOfTheLast)
{
    Base(5, 0);
    struct Case {
        std::string_view name;
        // A value holds the table's row and the place together, as row times 10,000 plus place:
        // 30012 is row 3 and place 12, and 210001 is row 21 and place 1. Zero means that this
        // ranking granted nothing.
        int32_t day, week, season;
        int32_t items;
        // One of the two is empty in each case: a place on the podium has its badge and no number,
        // and any other place the number alone.
        std::string_view badge, place;
    };
    // Row 3 pays 60 diamonds and 1,000 gold; row 1 100 diamonds and 2,000 gold; row 21 2,000 and 50,000.
    const Case cases[] = {
        {"a day's twelfth place", 30012, 0, 0, 2, "", "12"},
        {"a day's first place", 10001, 0, 0, 2, "Badge1", ""},
        {"a day and a season", 30004, 0, 210001, 4, "Badge1", ""},
        {"a week's third place, the podium's last", 0, 120003, 0, 2, "Badge3", ""},
        {"a day's fourth place, the first off the podium", 30004, 0, 0, 2, "", "4"},
        {"a row that the tables lack", 9990007, 0, 0, 0, "", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Receive(Wire::G2U_ArenaTopReward{.dayReward = c.day, .weekReward = c.week, .seasonReward = c.season});
        Settle();
        manager->Open(WindowIDsStatic::ArenaRewardWindow());
        Settle();
        // The number of children is just a lower bound. The exact count comes from the next check,
        // that no item stands after the last one: with four items there must be no fifth.
        EXPECT_EQ(Node("ArenaRewardWindow/Items")->childCount() >= c.items, true);
        EXPECT_EQ(Exists(fmt::format("ArenaRewardWindow/Items/#{}", c.items + 1)), false);
        // The badge and the number exclude each other, so where the badge is expected the number's
        // node has to be hidden.
        if (!c.badge.empty()) {
            EXPECT_TRUE(Exists(fmt::format("ArenaRewardWindow/{}", c.badge)));
            EXPECT_FALSE(Exists("ArenaRewardWindow/Place"));
        } else {
            EXPECT_EQ(TextOf("ArenaRewardWindow/Place/Number"), c.place);
        }
        if (c.day == 30004) {
            Screenshot("arena-rank-reward");
        }
        manager->Close(WindowIDsStatic::ArenaRewardWindow());
        Settle();
    }
}

// Goes through choosing a defender for a player with few fights. Partners are shut, a locked
// support can be looked at but not saved, and confirming the one who stands there already sends
// the whole defence as it was.
TEST_F(ArenaWindows, ADefencePlaceIsChosenAmongTheCandidatesAndSavedWhole)
{
    Base(5, 0);
    // Only the leader and the support are set. The partners' places stay at zero, which the window
    // draws as empty places with their "Add" sign.
    Receive(Wire::G2U_ArenaDefendInfo{.info = {.roleLeader = 1, .support = 1}});
    Open(WindowIDsStatic::ArenaDefendSettingWindow());
    EXPECT_FALSE(Exists("ArenaDefendSettingWindow/Master/Add")) << "the leader's place is never empty";
    EXPECT_TRUE(Exists("ArenaDefendSettingWindow/Partner1/Add"));
    EXPECT_TRUE(Exists("ArenaDefendSettingWindow/Support/Icon"));
    Screenshot("arena-defence");
    Tap("ArenaDefendSettingWindow/Partner1");
    EXPECT_FALSE(Exists("ArenaSelectDefenderWindow")) << "the partners are not open yet";

    // The supports: the first is open, the second needs 50 fights.
    Tap("ArenaDefendSettingWindow/Support");
    EXPECT_EQ(TextOf("ArenaSelectDefenderWindow/Ribbon/Title"), "Choose a support");
    EXPECT_TRUE(Exists("ArenaSelectDefenderWindow/Details")) << "the occupant's details show";
    Tap("ArenaSelectDefenderWindow/Candidates/#2");
    EXPECT_EQ(TextOf("ArenaSelectDefenderWindow/Locked/Reason"), "Opens after 50 arena fights");
    Screenshot("arena-select-support");
    // A locked candidate can be selected so that its reason can be read, so the confirmation is
    // what has to hold it back.
    Tap("ArenaSelectDefenderWindow/BtnConfirm");
    EXPECT_TRUE(TakeSent<Wire::U2G_ArenaDefendInfoSet>().empty()) << "a locked support is not sent";

    // Opened again, the choice starts from the support that stands there. Confirming without
    // another tap therefore sends that one.
    Tap("ArenaDefendSettingWindow/Support");
    Tap("ArenaSelectDefenderWindow/BtnConfirm");
    const auto sent = TakeSent<Wire::U2G_ArenaDefendInfoSet>();
    ASSERT_EQ(sent.size(), 1U) << "the occupant is sent unchanged";
    EXPECT_EQ(sent[0].info.roleLeader, 1);
    EXPECT_EQ(sent[0].info.support, 1);

    // The same choosing window serves the leader's place, with a title of its own.
    Tap("ArenaDefendSettingWindow/Master");
    EXPECT_EQ(TextOf("ArenaSelectDefenderWindow/Ribbon/Title"), "Choose a leader");
}

// The support's limit is met by equality: exactly 50 fights open the one that needs 50. The
// partners' places do not depend on the fights and stay shut, with a tip that says so.
TEST_F(ArenaWindows, ASupportOpensAtExactlyItsFightsAndALockedPlaceSaysWhyItDoesNotOpen)
{
    // Fifty fights fought: the second support's own number.
    Receive(Wire::G2U_ArenaBaseInfo{.info = {.seasonId = 1, .level = 1, .challengeCount = 5, .allFightCount = 50}});
    Receive(Wire::G2U_ArenaDefendInfo{.info = {.roleLeader = 1, .support = 1}});
    Open(WindowIDsStatic::ArenaDefendSettingWindow());
    Tap("ArenaDefendSettingWindow/Partner1");
    EXPECT_FALSE(Exists("ArenaSelectDefenderWindow"));
    // The refusal has to be told once for the one tap, besides no window being opened.
    EXPECT_EQ(log.Take("Not open yet"), 1) << "the partners are not open yet";

    Tap("ArenaDefendSettingWindow/Support");
    EXPECT_FALSE(Exists("ArenaSelectDefenderWindow/Candidates/#2/lock"));
    Tap("ArenaSelectDefenderWindow/Candidates/#2");
    EXPECT_FALSE(Exists("ArenaSelectDefenderWindow/Locked"));
    Tap("ArenaSelectDefenderWindow/BtnConfirm");
    const auto sent = TakeSent<Wire::U2G_ArenaDefendInfoSet>();
    ASSERT_EQ(sent.size(), 1U);
    // The request holds the whole defence. The new support has to arrive in its own field, with
    // the leader kept and the pet still at zero.
    EXPECT_EQ(sent[0].info.support, 2) << "in the support's own place";
    EXPECT_EQ(sent[0].info.pet, 0);
    EXPECT_EQ(sent[0].info.roleLeader, 1);
}

// Opens the history first without any fight received and then with one. The sign for an empty
// history has to go once there is a row, and one fight has to make exactly one row.
TEST_F(ArenaWindows, TheHistorySaysSoWhenThereIsNoFightAndListsEachOtherwise)
{
    Open(WindowIDsStatic::ArenaRecordsWindow());
    EXPECT_TRUE(Exists("ArenaRecordsWindow/Empty"));
    manager->Close(WindowIDsStatic::ArenaRecordsWindow());
    Settle();
    Receive(Wire::G2U_ArenaChallengeHistory{.list = {{.beginTop = 12, .endTop = 9, .code = 90002, .name = "Willow"}}});
    Open(WindowIDsStatic::ArenaRecordsWindow());
    EXPECT_FALSE(Exists("ArenaRecordsWindow/Empty"));
    EXPECT_TRUE(Exists("ArenaRecordsWindow/Records/Viewport/Content/#1"));
    EXPECT_FALSE(Exists("ArenaRecordsWindow/Records/Viewport/Content/#2"));
}

/// Fern (1), who is everybody's, and Hoot (3), who was found, have joined; Shade (2) waits for the first stage. The
/// partners open at level 8.
class ArenaPartners : public ArenaWindows {
protected:
    // The base fixture has already made the player and the arena, so only the stages, the roles
    // and the pets are added here.
    ArenaPartners()
    {
        NetStage::Create();
        NetRole::Create();
        NetPet::Create();
        // Level 8 is the very level at which the partners open. A test that wants them shut sets
        // it to 7 and opens the window again.
        NetPlayer::sharedInstance().playerData().level = 8;
        Receive(Wire::G2U_RolePartnerInfo{.list = {{.cfgId = 1, .lv = 1}, {.cfgId = 3, .lv = 1}}});
        Base(5, 0);
    }
    // Copies the picked partners out of NetArena, so that a test can compare them, order included,
    // with a plain list.
    static std::vector<int32_t> LineUp()
    {
        const auto& partners = NetArena::sharedInstance().fightPartners();
        return {partners.begin(), partners.end()};
    }
    // Lets the closing finish before the window opens again. What still shows afterwards comes
    // from NetArena and not from the old window.
    void Reopen()
    {
        manager->Close(WindowIDsStatic::ArenaFightWindow());
        Settle();
        Open(WindowIDsStatic::ArenaFightWindow());
    }
};

// A defence with leader 0 has none of its own, and the window then stands the leader who fights
// for the player. The model is checked down to the weapon in its hand, and then a second message
// checks that a redraw replaces it.
TEST_F(ArenaPartners, ALineUpWithoutALeaderStandsTheFightingLeaderWithTheDefaultWeapon)
{
    // The ranger (3) fights, where the wanderer (1) would by default; the player wears no weapon.
    Wire::G2U_RoleLeaderInfo leaders{.leaderLv = 1, .setLeaderId = 3};
    // The list names the leaders the player has, while setLeaderId above picks the one who fights.
    // Both are had here, so the ranger stands because he was picked.
    leaders.list.push_back({.cfgId = 1});
    leaders.list.push_back({.cfgId = 3});
    Receive(leaders);
    Receive(Wire::G2U_ArenaDefendInfo{.info = {.roleLeader = 0, .support = 1}});
    Open(WindowIDsStatic::ArenaDefendSettingWindow());
    const Ref<Transform> body = Node("ArenaDefendSettingWindow/Master/Body");
    ASSERT_EQ(body->childCount(), 1);
    // The model's name is read from the object standing there, as the path to its parts needs it
    // and the test does not fix it.
    const std::string hero = "ArenaDefendSettingWindow/Master/Body/" + body->child(0)->sceneObject()->name();
    EXPECT_EQ(SpriteOf(hero + "/Body"), "ranger");
    const Ref<Transform> hand = Node(hero + "/slot/hand");
    ASSERT_EQ(hand->childCount(), 1) << "the weapon of a player without one";
    const std::string weapon = hero + "/slot/hand/" + hand->child(0)->sceneObject()->name();
    EXPECT_EQ(SpriteOf(weapon + "/Weapon"), "wand");
    EXPECT_EQ(SpriteOf(weapon + "/_root/slots/slot_hand/_hand"), "hand");
    EXPECT_FALSE(Exists("ArenaDefendSettingWindow/Master/Add"));

    // A redraw gives back the models it stood before.
    Receive(Wire::G2U_ArenaDefendInfo{.info = {.roleLeader = 1, .support = 1}});
    Settle();
    // Still a single child: had the ranger not been taken away first, he and the new model would
    // stand there together.
    ASSERT_EQ(body->childCount(), 1);
    EXPECT_EQ(SpriteOf("ArenaDefendSettingWindow/Master/Body/" + body->child(0)->sceneObject()->name() + "/Body"),
              "wizard");
}

// The reward 10002 is row 1 with place 2, so the leader has to stand on the second step and the
// first has to stay empty.
TEST_F(ArenaPartners, APodiumPlacesRewardStandsTheFightingLeaderOnItsOwnStep)
{
    Wire::G2U_RoleLeaderInfo leaders{.leaderLv = 1, .setLeaderId = 3};
    leaders.list.push_back({.cfgId = 1});
    leaders.list.push_back({.cfgId = 3});
    Receive(leaders);
    // A day's second place.
    Receive(Wire::G2U_ArenaTopReward{.dayReward = 10002});
    Settle();
    // The second opening stands the model that the first gave back.
    for (const int32_t opening : {1, 2}) {
        SCOPED_TRACE(opening);
        manager->Open(WindowIDsStatic::ArenaRewardWindow());
        Settle();
        EXPECT_TRUE(Exists("ArenaRewardWindow/Badge2"));
        const Ref<Transform> step = Node("ArenaRewardWindow/Body2");
        ASSERT_EQ(step->childCount(), 1);
        const std::string hero = "ArenaRewardWindow/Body2/" + step->child(0)->sceneObject()->name();
        EXPECT_EQ(SpriteOf(hero + "/Body"), "ranger") << "the leader stands, seen";
        // Looks at the neighbouring step as well, since a model put on the wrong one could
        // otherwise go unnoticed.
        EXPECT_EQ(Node("ArenaRewardWindow/Body1")->childCount(), 0);
        // Closing gives the model back, so the second round checks that one used before is shown
        // again properly.
        manager->Close(WindowIDsStatic::ArenaRewardWindow());
        Settle();
    }
}

// A tap on a partner picks it, and a second tap drops it again. The choice is stored in NetArena
// at once, so the marks and the count are the same after the window has been closed and opened.
TEST_F(ArenaPartners, TheJoinedPartnersArePickedAndDroppedAndTheLineUpIsKept)
{
    Open(WindowIDsStatic::ArenaFightWindow());
    EXPECT_FALSE(Exists("ArenaFightWindow/PartnerLock"));
    ASSERT_EQ(Node("ArenaFightWindow/Partners")->childCount(), 2) << "Shade has not joined yet";
    EXPECT_EQ(TextOf("ArenaFightWindow/PartnerCount"), "0/3");

    Tap("ArenaFightWindow/Partners/#1");
    Tap("ArenaFightWindow/Partners/#2");
    EXPECT_EQ(LineUp(), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(TextOf("ArenaFightWindow/PartnerCount"), "2/3");
    Screenshot("arena-partners");
    Tap("ArenaFightWindow/Partners/#1");
    // The first picked is dropped, and the other has to stay. A line-up that lost its last entry
    // instead would read 1 here.
    EXPECT_EQ(LineUp(), std::vector<int32_t>{3});
    EXPECT_FALSE(Exists("ArenaFightWindow/Partners/#1/select"));
    EXPECT_EQ(TextOf("ArenaFightWindow/PartnerCount"), "1/3");

    Reopen();
    EXPECT_FALSE(Exists("ArenaFightWindow/Partners/#1/select"));
    EXPECT_TRUE(Exists("ArenaFightWindow/Partners/#2/select")) << "Hoot is still picked";
    EXPECT_EQ(TextOf("ArenaFightWindow/PartnerCount"), "1/3");
}

// Only pets the player has are listed, so the owl gets no cell at all.
TEST_F(ArenaPartners, AnActivatedPetGoesAlongWhenPicked)
{
    // The fox (1), at level 6 and lined up beside the hero; the owl (2) is not the player's yet.
    Receive(Wire::G2U_PetInfo{.info = {{.cfgId = 1, .lv = 6, .breakLv = 1}}, .upPet = {1}});
    Open(WindowIDsStatic::ArenaFightWindow());
    EXPECT_FALSE(Exists("ArenaFightWindow/PetLock")) << "the arena's pet opens with the pets";
    ASSERT_EQ(Node("ArenaFightWindow/Pets")->childCount(), 1);
    // The fox is lined up beside the hero, but the arena keeps a choice of its own, so it does not
    // start as picked here.
    EXPECT_FALSE(Exists("ArenaFightWindow/Pets/#1/select"));
    Tap("ArenaFightWindow/Pets/#1");
    EXPECT_EQ(NetArena::sharedInstance().fightPet(), 1);
    EXPECT_TRUE(Exists("ArenaFightWindow/Pets/#1/select"));
    Screenshot("arena-pet");

    // Opened again, the fox is still picked, and a tap leaves it behind.
    Reopen();
    EXPECT_TRUE(Exists("ArenaFightWindow/Pets/#1/select"));
    Tap("ArenaFightWindow/Pets/#1");
    // Zero stands for no pet, and the second tap on the same cell leads back to it.
    EXPECT_EQ(NetArena::sharedInstance().fightPet(), 0);
    EXPECT_FALSE(Exists("ArenaFightWindow/Pets/#1/select"));
}

// The pet is picked in NetArena before any fight window exists. The window has to draw the mark
// from there and also to know the state behind it: the first tap must drop the pet and not pick it
// once more.
TEST_F(ArenaPartners, APetPickedBeforeTheWindowFirstOpensIsShownPickedAndLeavesAtATap)
{
    Receive(Wire::G2U_PetInfo{.info = {{.cfgId = 1, .lv = 6, .breakLv = 1}}, .upPet = {1}});
    NetArena::sharedInstance().SetFightPet(1, true);
    Open(WindowIDsStatic::ArenaFightWindow());
    EXPECT_TRUE(Exists("ArenaFightWindow/Pets/#1/select"));
    Tap("ArenaFightWindow/Pets/#1");
    EXPECT_EQ(NetArena::sharedInstance().fightPet(), 0);
    EXPECT_FALSE(Exists("ArenaFightWindow/Pets/#1/select"));
}

// The leader's place offers the leaders not had as well. The test walks through the candidates,
// checks that the lock on the cell agrees with the details, and tries to confirm each locked one,
// which must send nothing.
TEST_F(ArenaPartners, ALeaderNotHadIsShownLockedWithWhereItComesFromAndNotSaved)
{
    // The wanderer and the ranger are had; the rogue and the arena's duellist are not.
    Wire::G2U_RoleLeaderInfo leaders{.leaderLv = 1, .setLeaderId = 1};
    leaders.list.push_back({.cfgId = 1});
    leaders.list.push_back({.cfgId = 3});
    Receive(leaders);
    Receive(Wire::G2U_ArenaDefendInfo{.info = {.roleLeader = 1}});
    Open(WindowIDsStatic::ArenaDefendSettingWindow());
    Tap("ArenaDefendSettingWindow/Master");
    std::vector<std::string> reasons;
    int32_t had = 0;
    const std::string candidates = "ArenaSelectDefenderWindow/Candidates/#";
    // Goes on until a cell is missing, so the test does not need to know how many leaders the
    // tables hold.
    for (int32_t i = 1; Exists(candidates + std::to_string(i)); ++i) {
        SCOPED_TRACE(i);
        Tap(candidates + std::to_string(i));
        const bool locked = Exists("ArenaSelectDefenderWindow/Locked");
        // The cell and the details panel are drawn apart from each other, and a player has to see
        // the same answer in both.
        EXPECT_EQ(Exists(candidates + std::to_string(i) + "/lock"), locked) << "the candidate drawn as its details";
        if (locked) {
            reasons.push_back(TextOf("ArenaSelectDefenderWindow/Locked/Reason"));
            Tap("ArenaSelectDefenderWindow/BtnConfirm");
            EXPECT_TRUE(TakeSent<Wire::U2G_ArenaDefendInfoSet>().empty()) << "a leader not had is not sent";
            // The walk needs the choosing window for the next candidate, so it is opened again if
            // the confirmation closed it.
            if (!Exists("ArenaSelectDefenderWindow")) {
                Tap("ArenaDefendSettingWindow/Master");
            }
        } else {
            ++had;
        }
    }
    // Sorted so that the reasons can be compared without relying on the order in which the
    // candidates are listed.
    std::ranges::sort(reasons);
    EXPECT_EQ(reasons, (std::vector<std::string>{"Found in the gacha's chests.",
                                                 "Only the arena's challengers fight as the Duellist."}));
    // Exactly the two leaders received above are free. With the two reasons this accounts for all
    // the candidates.
    EXPECT_EQ(had, 2);
}

// Starts from the same defence for each of five places, changes one of them through the windows,
// and compares the whole request. A choice written into the wrong field, or a field lost on the
// way, fails the test.
TEST_F(ArenaPartners, EachDefencePlaceSavesItsOwnChoiceAndKeepsTheOthers)
{
    Wire::G2U_RoleLeaderInfo leaders{.leaderLv = 1, .setLeaderId = 1};
    leaders.list.push_back({.cfgId = 1});
    leaders.list.push_back({.cfgId = 3});
    Receive(leaders);
    Receive(Wire::G2U_PetInfo{.info = {{.cfgId = 1, .lv = 6, .breakLv = 1}}});
    // Fern stands in the first partner's place.
    const Wire::ArenaDefendInfo before{.roleLeader = 1, .rolePartner1 = 1, .support = 1};
    struct Case {
        std::string_view place, chosen;
        Wire::ArenaDefendInfo saved;
    };
    // Makes the expected defence: a copy of `before` with a single field replaced. For the second
    // partner and id 3 it gives leader 1, first partner 1, second partner 3 and support 1, with
    // the rest at zero.
    const auto with = [&before](auto field, int32_t id) {
        Wire::ArenaDefendInfo info = before;
        info.*field = id;
        return info;
    };
    const Case cases[] = {
        {"Master", "Ranger", with(&Wire::ArenaDefendInfo::roleLeader, 3)},
        {"Partner1", "Hoot", with(&Wire::ArenaDefendInfo::rolePartner1, 3)},
        {"Partner2", "Hoot", with(&Wire::ArenaDefendInfo::rolePartner2, 3)},
        {"Partner3", "Hoot", with(&Wire::ArenaDefendInfo::rolePartner3, 3)},
        {"Pet", "Ember", with(&Wire::ArenaDefendInfo::pet, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        // Puts the starting defence back, so that no case builds on what the one before it
        // confirmed.
        Receive(Wire::G2U_ArenaDefendInfo{.info = before});
        Open(WindowIDsStatic::ArenaDefendSettingWindow());
        Tap(fmt::format("ArenaDefendSettingWindow/{}", c.place));
        const std::string candidates = "ArenaSelectDefenderWindow/Candidates/#";
        std::vector<std::string> names;
        for (int32_t i = 1; Exists(candidates + std::to_string(i)); ++i) {
            Tap(candidates + std::to_string(i));
            names.push_back(
                Exists("ArenaSelectDefenderWindow/Details") ? TextOf("ArenaSelectDefenderWindow/Details/Name") : "");
            // Stopping here matters: the candidate tapped last is the one that the confirmation
            // sends. Going on to the end of the list would choose another.
            if (names.back() == c.chosen) {
                break;
            }
        }
        // If the wanted name did not turn up, the failure prints the names that were seen. An
        // empty one stands for a candidate without details.
        ASSERT_EQ(names.back(), c.chosen) << testing::PrintToString(names);
        Tap("ArenaSelectDefenderWindow/BtnConfirm");
        const auto sent = TakeSent<Wire::U2G_ArenaDefendInfoSet>();
        ASSERT_EQ(sent.size(), 1U);
        // All six fields are compared, the five that should have stayed the same along with the
        // one chosen.
        EXPECT_EQ(sent[0].info.roleLeader, c.saved.roleLeader);
        EXPECT_EQ(sent[0].info.rolePartner1, c.saved.rolePartner1);
        EXPECT_EQ(sent[0].info.rolePartner2, c.saved.rolePartner2);
        EXPECT_EQ(sent[0].info.rolePartner3, c.saved.rolePartner3);
        EXPECT_EQ(sent[0].info.pet, c.saved.pet);
        EXPECT_EQ(sent[0].info.support, c.saved.support);
        manager->Close(WindowIDsStatic::ArenaSelectDefenderWindow());
        manager->Close(WindowIDsStatic::ArenaDefendSettingWindow());
        Settle();
    }
}

// The answer to a save carries the line-up that was asked for even when it was refused. The window
// therefore has to look at the result first: a negative one keeps the wizard standing, and zero
// brings in the ranger.
TEST_F(ArenaPartners, ARefusedDefenceSaysItWasNotSavedAndStandsTheOldLineUp)
{
    Wire::G2U_RoleLeaderInfo leaders{.leaderLv = 1, .setLeaderId = 1};
    leaders.list.push_back({.cfgId = 1});
    leaders.list.push_back({.cfgId = 3});
    Receive(leaders);
    struct Case {
        int8_t result;
        std::string_view standing;
        bool tipped;
    };
    // The wizard (1) stands; the ranger (3) is asked for, and the answer carries him either way.
    for (const Case c : {Case{-1, "wizard", true}, Case{-3, "wizard", true}, Case{0, "ranger", false}}) {
        SCOPED_TRACE(c.result);
        // The defence that counts as saved before the answer comes. It is sent again in each case,
        // since an accepted answer replaces it.
        Receive(Wire::G2U_ArenaDefendInfo{.info = {.roleLeader = 1, .support = 1}});
        Open(WindowIDsStatic::ArenaDefendSettingWindow());
        Receive(Wire::G2U_ArenaSetInfoSet{.result = c.result, .info = {.roleLeader = 3, .support = 1}});
        Settle();
        // A refusal shows up twice, as a tip for the player and as a log line with the result's
        // number. Neither may appear when the save went through.
        EXPECT_EQ(log.Take("[Tips]: The defence could not be saved"), c.tipped ? 1 : 0);
        EXPECT_EQ(log.Take(fmt::format(fmt::runtime(NetArena::kDefenceRefusedLine), int32_t{c.result})),
                  c.tipped ? 1 : 0);
        const Ref<Transform> body = Node("ArenaDefendSettingWindow/Master/Body");
        // One model in either case: a refused change must not leave the asked-for leader beside
        // the old one.
        ASSERT_EQ(body->childCount(), 1);
        EXPECT_EQ(SpriteOf("ArenaDefendSettingWindow/Master/Body/" + body->child(0)->sceneObject()->name() + "/Body"),
                  c.standing);
        manager->Close(WindowIDsStatic::ArenaDefendSettingWindow());
        Settle();
    }
}

// In the defence a pet that is not owned can be seen behind its lock, unlike in the fight window,
// which leaves it out. Confirming it must send nothing.
TEST_F(ArenaPartners, APetNotOwnedIsShownLockedInTheDefenceAndNotSaved)
{
    Receive(Wire::G2U_PetInfo{.info = {{.cfgId = 1, .lv = 6, .breakLv = 1}}});
    Receive(Wire::G2U_ArenaDefendInfo{.info = {.roleLeader = 1, .pet = 1}});
    Open(WindowIDsStatic::ArenaDefendSettingWindow());
    Tap("ArenaDefendSettingWindow/Pet");
    // The candidates are drawn as what they are: the fox hatched, the owl behind its lock.
    EXPECT_FALSE(Exists("ArenaSelectDefenderWindow/Candidates/#1/lock"));
    EXPECT_TRUE(Exists("ArenaSelectDefenderWindow/Candidates/#2/lock"));
    Tap("ArenaSelectDefenderWindow/Candidates/#2");
    EXPECT_TRUE(Exists("ArenaSelectDefenderWindow/Locked")) << "the owl is not the player's yet";
    EXPECT_EQ(TextOf("ArenaSelectDefenderWindow/Locked/Reason"), "Not enough");
    Tap("ArenaSelectDefenderWindow/BtnConfirm");
    EXPECT_TRUE(TakeSent<Wire::U2G_ArenaDefendInfoSet>().empty());
}

// Two limits on the partners: no more than three can be picked, and below level 8 none are listed.
// Neither of them may change the line-up already kept.
TEST_F(ArenaPartners, AFourthPartnerIsRefusedAndALockedMenuListsNone)
{
    // A line-up kept from a longer roster.
    for (const int32_t id : {7, 8, 9}) {
        NetArena::sharedInstance().SetFightPartner(id, true);
    }
    Open(WindowIDsStatic::ArenaFightWindow());
    // Partner 1 has joined and could be picked, but the three kept ones fill the line-up, so the
    // tap is refused.
    Tap("ArenaFightWindow/Partners/#1");
    EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "Three partners at most");
    EXPECT_EQ(log.Take("[Tips]: Three partners at most"), 1) << "told once";
    EXPECT_FALSE(Exists("ArenaFightWindow/Partners/#1/select"));
    // The refused partner must not push out one of those already there.
    EXPECT_EQ(LineUp(), (std::vector<int32_t>{7, 8, 9}));

    // One level below the opening. The window is opened again, so that it is drawn for the new
    // level.
    NetPlayer::sharedInstance().playerData().level = 7;
    Reopen();
    EXPECT_TRUE(Exists("ArenaFightWindow/PartnerLock"));
    EXPECT_FALSE(Exists("ArenaFightWindow/Partners/#1"));
    EXPECT_EQ(TextOf("ArenaFightWindow/PartnerCount"), "3/3") << "the kept line-up is still counted";
}

// A partner's place lists the three partners of the arena, joined or not. One who stands in
// another place is marked and cannot be taken, one not joined yet is locked, and the rest can be
// chosen.
TEST_F(ArenaPartners, APartnersDefencePlaceOffersEveryPartnerOfTheArenaButTheOneStandingElsewhere)
{
    Receive(Wire::G2U_ArenaDefendInfo{.info = {.roleLeader = 1, .rolePartner1 = 1}});
    Open(WindowIDsStatic::ArenaDefendSettingWindow());
    // Each place stands its own partner: Fern in the first, the others empty.
    EXPECT_FALSE(Exists("ArenaDefendSettingWindow/Partner1/Add"));
    EXPECT_TRUE(Exists("ArenaDefendSettingWindow/Partner2/Add"));
    EXPECT_TRUE(Exists("ArenaDefendSettingWindow/Partner3/Add"));
    Tap("ArenaDefendSettingWindow/Partner2");
    EXPECT_EQ(TextOf("ArenaSelectDefenderWindow/Ribbon/Title"), "Choose a partner");
    ASSERT_EQ(Node("ArenaSelectDefenderWindow/Candidates")->childCount(), 3) << "Shade is offered, behind her lock";
    EXPECT_TRUE(Exists("ArenaSelectDefenderWindow/Candidates/#1/hide")) << "Fern stands in the first place";
    // Each candidate wears its own head and its first skill's icon, and no tag where its skill has none.
    struct Candidate {
        std::string_view place, head, skill;
    };
    for (const Candidate& c :
         {Candidate{"#1", "ranger", "knives"}, Candidate{"#2", "rogue", "blades"}, Candidate{"#3", "owl", "frost"}}) {
        SCOPED_TRACE(c.place);
        const std::string candidate = "ArenaSelectDefenderWindow/Candidates/" + std::string(c.place);
        EXPECT_EQ(SpriteOf(candidate + "/icon"), c.head);
        EXPECT_EQ(SpriteOf(candidate + "/skill_bg/skill_icon"), c.skill);
        EXPECT_FALSE(Exists(candidate + "/skill_bg/skillTag"));
    }
    Tap("ArenaSelectDefenderWindow/Candidates/#1");
    // Fern already stands in the first place, so tapping her here must not show her details as a
    // choice for the second.
    EXPECT_FALSE(Exists("ArenaSelectDefenderWindow/Details"));
    EXPECT_TRUE(Exists("ArenaSelectDefenderWindow/Candidates/#2/lock"));
    Tap("ArenaSelectDefenderWindow/Candidates/#2");
    EXPECT_TRUE(Exists("ArenaSelectDefenderWindow/Locked"));
    Tap("ArenaSelectDefenderWindow/Candidates/#3");
    EXPECT_TRUE(Exists("ArenaSelectDefenderWindow/Details/Name"));
    Screenshot("arena-select-partner");
    Tap("ArenaSelectDefenderWindow/BtnConfirm");
    const auto sent = TakeSent<Wire::U2G_ArenaDefendInfoSet>();
    ASSERT_EQ(sent.size(), 1U);
    // The first place has to go out unchanged, next to Hoot in the second.
    EXPECT_EQ(sent[0].info.rolePartner1, 1);
    EXPECT_EQ(sent[0].info.rolePartner2, 3);

    // Chosen again, a place offers the same candidates, each once.
    manager->Close(WindowIDsStatic::ArenaSelectPartnerWindow());
    Settle();
    Tap("ArenaDefendSettingWindow/Partner3");
    // Three again and not six: the cells of the first opening must not stay beside those of the
    // second.
    EXPECT_EQ(Node("ArenaSelectDefenderWindow/Candidates")->childCount(), 3);
}

/// A window reads its texts once, when it is first made, so each language needs a run of its own.
class ArenaWindowsIn : public ArenaWindows, public testing::WithParamInterface<OrvenKit::Language> {
protected:
    // The base fixture opens no window, so the language set here is in force before the first one
    // reads its texts.
    ArenaWindowsIn() { DBConfig::Language::SetCurrent(GetParam()); }
    static bool English() { return GetParam() == OrvenKit::Language::en; }
};

// Opens the three pages by their own ids, in the language of the run. They show a title and a
// hint, and Back closes them without touching the defence.
TEST_P(ArenaWindowsIn, TheLeadersPartnersAndSupportsOwnPagesOnlyLeadBack)
{
    struct Case {
        Ref<WindowID> id;
        // Held as a string and not as a view, because the paths below are built by adding to it.
        std::string name;
        std::string_view en, zh;
    };
    const Case cases[] = {
        {WindowIDsStatic::ArenaSelectMasterWindow(), "ArenaSelectMasterWindow", "Choose a leader", "选择队长"},
        {WindowIDsStatic::ArenaSelectPartnerWindow(), "ArenaSelectPartnerWindow", "Choose a partner", "选择伙伴"},
        {WindowIDsStatic::ArenaSelectSurportWindow(), "ArenaSelectSurportWindow", "Choose a support", "选择援军"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.id);
        EXPECT_EQ(TextOf(c.name + "/Ribbon/Title"), English() ? c.en : c.zh);
        EXPECT_TRUE(Exists(c.name + "/Hint/Text"));
        // The language is part of the picture's name, so the two runs do not write over each
        // other.
        Screenshot(fmt::format("{}-{}", c.name, English() ? "en" : "zh"));
        Tap(c.name + "/BtnBack");
        EXPECT_FALSE(Exists(c.name));
    }
    EXPECT_TRUE(TakeSent<Wire::U2G_ArenaDefendInfoSet>().empty()) << "going back changes nothing";
}

// Runs the test above once in English and once in Chinese, each with a fixture of its own.
INSTANTIATE_TEST_SUITE_P(Languages, ArenaWindowsIn, testing::Values(OrvenKit::Language::en, OrvenKit::Language::zh));

/// The arena's fund of five rungs, at 1, 3, 10, 20 and 30 levels, on a free track (fund 1) and a paid one (fund 2); the
/// player at level 3 has reached the first two.
class ArenaFund : public ArenaWindows {
protected:
    // Each row's count is the level that its rung asks for. At level 3 the first two are met, the
    // second by equality.
    static constexpr std::string_view kConds =
        "id,type,value_1,value_2,count,des\n1,2,0,0,1,0\n2,2,0,0,3,0\n3,2,0,0,10,0\n4,2,0,0,20,0\n5,2,0,0,30,0\n";

    // The base fixture has already started once on the sample's tables. Starting again puts the
    // fund's tables in their place before a test opens any window.
    ArenaFund() { StartFund(std::string(kConds)); }

    /// Starts again on `conds` for the rungs' conditions and `places` for the funds (the sample's when empty), with the
    /// player at `level`.
    void StartFund(const std::string& conds, const std::string& places = {}, int32_t level = 3)
    {
        // Both tracks climb the same five conditions. A reward's id tells them apart: 101 to 105
        // belong to fund 1 and pay item 201, and 201 to 205 to fund 2 and pay item 202.
        Testing::InlineTables tables{{"Cond", conds},
                                     {"ArenaFundList",
                                      "id,fund_id,index,cond_id,item,item_num\n101,1,1,1,201,10\n102,1,2,2,201,10\n"
                                      "103,1,3,3,201,10\n104,1,4,4,201,10\n105,1,5,5,201,10\n"
                                      "201,2,1,1,202,10\n202,2,2,2,202,10\n203,2,3,3,202,10\n"
                                      "204,2,4,4,202,10\n205,2,5,5,202,10\n"}};
        if (!places.empty()) {
            tables.emplace("ArenaFund", places);
        }
        // The order matters. The restart brings in the new tables, the two singletons are then
        // made again, and only after that can the level and the base info be given to them.
        RestartWith({}, tables);
        Connect();
        NetPlayer::Create();
        NetArena::Create();
        NetPlayer::sharedInstance().playerData().level = level;
        Base(5, 0);
    }
};

// Walks the free track over its three states: the first rung claimed, the second reached but not
// claimed, the third still ahead. Only a tap on the second may send a claim.
TEST_F(ArenaFund, EachRungsRewardIsDrawnClaimedClaimableOrNotYetAndOnlyAClaimableOneClaims)
{
    // The free track's first rung is claimed.
    Receive(Wire::G2U_ArenaFundInfo{.list = {{.cfgId = 1, .reward = 0b1}}});
    Open(WindowIDsStatic::ArenaFundWindow());
    enum class Drawn { NotYet, Claimable, Claimed };
    struct Case {
        int32_t rung;
        Drawn drawn;
        // The id that the tap has to claim, or 0 when it must send nothing.
        int32_t claims;
    };
    // The two cells above the rungs are the track's heads.
    for (const Case c : {Case{1, Drawn::Claimed, 0}, Case{2, Drawn::Claimable, 102}, Case{3, Drawn::NotYet, 0}}) {
        SCOPED_TRACE(c.rung);
        // Turns a rung into its cell by skipping the two heads: rung 2 is cell 4.
        const std::string rung = fmt::format("ArenaFundWindow/Rungs/#{}/", c.rung + 2);
        const std::string reward = rung + "FreeRewardItem1";
        EXPECT_EQ(Exists(reward + "/canReceive"), c.drawn == Drawn::Claimable);
        EXPECT_EQ(Exists(reward + "/received"), c.drawn == Drawn::Claimed);
        // A rung reached shows its count on the green disc and the track filled up to it.
        EXPECT_EQ(Exists(rung + "Locked"), c.drawn == Drawn::NotYet);
        EXPECT_EQ(Exists(rung + "_connector/SliderBar"), c.drawn != Drawn::NotYet);
        // Emptied just before the tap, so that a claim found afterwards can only come from this
        // rung.
        TakeSent<Wire::U2G_ArenaFundReward>();
        Tap(reward);
        const std::vector<Wire::U2G_ArenaFundReward> sent = TakeSent<Wire::U2G_ArenaFundReward>();
        EXPECT_EQ(sent.size(), c.claims != 0 ? 1U : 0U);
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].cfgId, c.claims);
        }
        // Closed whether or not the tap opened it, so that each rung is tapped from the same
        // state.
        manager->Close(WindowIDsStatic::ItemUseBaseWindow());
        Settle();
    }

    // Once the second is confirmed claimed, it never claims again.
    Receive(Wire::G2U_ArenaFundRewardResult{.cfgId = 102, .result = 0});
    Settle();
    const std::string second = "ArenaFundWindow/Rungs/#4/FreeRewardItem1";
    // The confirmation has to redraw the open window by itself, turning the mark from claimable
    // into claimed.
    EXPECT_TRUE(Exists(second + "/received"));
    EXPECT_FALSE(Exists(second + "/canReceive"));
    Tap(second);
    EXPECT_TRUE(TakeSent<Wire::U2G_ArenaFundReward>().empty());
}

// The marker goes to the first rung whose condition is not met yet. When all are met, or when a
// condition cannot be found in the tables, it goes back to the first rung.
TEST_F(ArenaFund, TheMarkerStandsOnTheFirstRungStillOpenOrOnTheFirstWhenNoneIsOpenOrAConditionIsMissing)
{
    struct Case {
        const char* state;
        int32_t level;
        std::string conds;
        // Counted in cells, so it is the rung's number plus two: at level 29 four rungs are met,
        // and the marker stands on the fifth, cell 7.
        int32_t markedCell;
    };
    // Leaves out condition 3 while the third rung still asks for it. At level 3 two rungs are met,
    // so a marker that took no notice of the gap would not stand on cell 3.
    const std::string withoutTheThird = "id,type,value_1,value_2,count,des\n1,2,0,0,1,0\n2,2,0,0,3,0\n"
                                        "4,2,0,0,20,0\n5,2,0,0,30,0\n";
    // The two cells above the rungs are the track's heads: the first rung is the third cell.
    for (const Case& c : {Case{"none met", 0, std::string(kConds), 3}, Case{"one met", 1, std::string(kConds), 4},
                          Case{"four met", 29, std::string(kConds), 7}, Case{"all met", 30, std::string(kConds), 3},
                          Case{"the third rung's condition missing", 3, withoutTheThird, 3}}) {
        SCOPED_TRACE(c.state);
        // Restarts for each case, since the conditions are part of the tables and the level has to
        // be set on the player made anew.
        StartFund(c.conds, {}, c.level);
        Open(WindowIDsStatic::ArenaFundWindow());
        for (int32_t cell = 3; cell <= 7; ++cell) {
            // A rung without its condition is left as laid out.
            if (c.conds != withoutTheThird || cell != 5) {
                SCOPED_TRACE(cell);
                EXPECT_EQ(Exists(fmt::format("ArenaFundWindow/Rungs/#{}/Liner", cell)), cell == c.markedCell);
            }
        }
        manager->Close(WindowIDsStatic::ArenaFundWindow());
        Settle();
    }
}

// The description and the banner are taken from the season's funds in their order, skipping a fund
// that has none. A 0 in `dec` means no description, and an empty `showBg` no banner.
TEST_F(ArenaFund, TheWindowTakesTheFirstDescriptionAndBannerThatAFundOfTheSeasonHas)
{
    // The first fund has neither; the second has both.
    StartFund(std::string(kConds),
              "id,group_id,name,dec,showBg,solt,Bg,diamondBg,diamond,condition,conditionBg,type,ad_template\n"
              "1,1,2006021,0,,1,Arena/arena_1,Arena/arena_1,Item/gold,2006023,Menu/arena,0,\n"
              "2,1,2006021,2006022,Arena/arena_rank1,2,Arena/arena_20,Arena/arena_20,Item/gem,2006023,Menu/arena,1,\n");
    Open(WindowIDsStatic::ArenaFundWindow());
    // This is text 2006022, from the second fund, since the first has 0 there.
    EXPECT_EQ(TextOf("ArenaFundWindow/Desc"), "Win arena fights to climb both tracks");
    EXPECT_EQ(SpriteOf("ArenaFundWindow/Banner"), "arena_rank1");
    manager->Close(WindowIDsStatic::ArenaFundWindow());
    Settle();

    // Where both have one, the first fund's is the window's.
    StartFund(std::string(kConds),
              "id,group_id,name,dec,showBg,solt,Bg,diamondBg,diamond,condition,conditionBg,type,ad_template\n"
              "1,1,2006021,2006023,,1,Arena/arena_1,Arena/arena_1,Item/gold,2006023,Menu/arena,0,\n"
              "2,1,2006021,2006022,Arena/arena_rank1,2,Arena/arena_20,Arena/arena_20,Item/gem,2006023,Menu/arena,1,\n");
    Open(WindowIDsStatic::ArenaFundWindow());
    // This is text 2006023. It belongs to the first fund, which now has a description and
    // therefore goes before the second.
    EXPECT_EQ(TextOf("ArenaFundWindow/Desc"), "Fights won");
    manager->Close(WindowIDsStatic::ArenaFundWindow());
    Settle();

    // With no description at all the line stays empty.
    StartFund(std::string(kConds),
              "id,group_id,name,dec,showBg,solt,Bg,diamondBg,diamond,condition,conditionBg,type,ad_template\n"
              "1,1,2006021,0,,1,Arena/arena_1,Arena/arena_1,Item/gold,2006023,Menu/arena,0,\n"
              "2,1,2006021,0,Arena/arena_rank1,2,Arena/arena_20,Arena/arena_20,Item/gem,2006023,Menu/arena,1,\n");
    Open(WindowIDsStatic::ArenaFundWindow());
    // Both funds have 0, so nothing may be drawn, not even the text of the window's layout.
    EXPECT_EQ(TextOf("ArenaFundWindow/Desc"), "");
}

// Checks the track's shape along with its marker, on the plain fixture: it restarts with its own
// tables and sets up the player and the arena by hand, in the same order as the fund's fixture
// does.
TEST_F(ArenaWindows, TheFundsMarkerStandsOnTheFirstRungStillOpen)
{
    RestartWith({}, {{"Cond", "id,type,value_1,value_2,count,des\n1,2,0,0,1,0\n2,2,0,0,3,0\n3,2,0,0,10,0\n"
                              "4,2,0,0,20,0\n5,2,0,0,30,0\n"},
                     {"ArenaFundList", "id,fund_id,index,cond_id,item,item_num\n101,1,1,1,201,10\n102,1,2,2,201,10\n"
                                       "103,1,3,3,201,10\n104,1,4,4,201,10\n105,1,5,5,201,10\n"
                                       "201,2,1,1,202,10\n202,2,2,2,202,10\n203,2,3,3,202,10\n204,2,4,4,202,10\n"
                                       "205,2,5,5,202,10\n"}});
    Connect();
    NetPlayer::Create();
    NetArena::Create();
    // Set after the player is made again. It meets the rungs at 1 and 3 levels and leaves the one
    // at 10 as the first still open.
    NetPlayer::sharedInstance().playerData().level = 3;
    Base(5, 0);
    Open(WindowIDsStatic::ArenaFundWindow());
    // Two of five met: the marker is on the third rung, the fifth cell; the seventh is the last.
    for (int32_t cell = 3; cell <= 7; ++cell) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(Exists(fmt::format("ArenaFundWindow/Rungs/#{}/Liner", cell)), cell == 5);
    }
    // Two heads and five rungs make seven cells, so an eighth must not be there.
    EXPECT_FALSE(Exists("ArenaFundWindow/Rungs/#8"));
    EXPECT_FALSE(Exists("ArenaFundWindow/Rungs/#7/_connector")) << "the last rung leads nowhere";
    // The last rung but one still has its connector, which shows that only the end of the track
    // goes without.
    EXPECT_TRUE(Exists("ArenaFundWindow/Rungs/#6/_connector"));
    EXPECT_EQ(TextOf("ArenaFundWindow/Desc"), "Win arena fights to climb both tracks");
    Screenshot("arena-fund");
}

} // namespace
} // namespace TansyGame
