/*
 * Checks what the tower's windows show and send by playing the server's part. Each test delivers
 * wire messages, opens or taps a window, lets it settle, then reads texts and nodes by path and
 * looks at the requests that went out. Taking those requests also empties the record of them, so a
 * later check sees just what was sent since. The cases share the state that earlier messages left
 * behind, such as the diamonds held, so their order matters. A refusal is checked from two sides:
 * the player is told why, and no request leaves.
 */
#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/TowerWire.h"
#include "engine/ui/scrolling/RecyclingScrollView.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/NetTower.h"
#include "game/net/GameTime.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "support/game/Tables.h"

#include <fmt/format.h>

#include <cstdint>
#include <string_view>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

/// The tower's windows on the sample's tables: five floors, five climbs and one free sweep a day, 20 rows to a page.
class TowerWindows : public Testing::BattleWindowTest {
protected:
    // The features are made before any test body runs, so that the first message has something to
    // receive it.
    TowerWindows()
    {
        NetPlayer::Create();
        NetTower::Create();
    }
    ~TowerWindows() override { NetTower::Destroy(); }

    // Both counts are of uses, not of what is left: climbed = 5 is shown as "Climbs 0/5". Left at
    // their defaults they describe a day on which nothing has been used. A later call sets all
    // three values again.
    void Info(int32_t cleared, uint8_t climbed = 0, uint8_t swept = 0)
    {
        Receive(Wire::G2U_TowerInfo{.id = cleared, .challengeCount = climbed, .sweepCount = swept});
    }
    // Counts only the direct children whose own active flag is set, since childCount() includes
    // those switched off. The node has to exist, so a row that may be absent is checked with
    // Exists first.
    static int32_t Count(std::string_view path)
    {
        int32_t shown = 0;
        const Ref<Transform> node = Node(path);
        for (int32_t i = 0; i < node->childCount(); ++i) {
            shown += node->child(i)->sceneObject()->activeSelf() ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(TowerWindows, TheFloorToClimbFollowsTheClearedOneAndASweepShowsWhatItPays)
{
    // The floor on offer is the cleared one plus one, held at the top: cleared 2 gives "Floor 3",
    // while 4 and 5 both give "Floor 5". The cases run 0, 2, 1, 4, 5 rather than upwards, so the
    // sweep row has to go from two cells to three and back to two. A third cell left over from the
    // case before would be counted.
    struct Case {
        int32_t cleared;
        std::string_view floor;
        int32_t sweepCells;
        std::string_view climb;
    };
    // The sweeps of floors 1 and 2 pay gold and experience; those above, diamonds too. The top floor, once cleared,
    // stays in sight with its sweep, but offers no climb and no first clear.
    for (const Case c : {Case{0, "Floor 1", 2, "Climb"}, Case{2, "Floor 3", 3, "Climb"}, Case{1, "Floor 2", 2, "Climb"},
                         Case{4, "Floor 5", 3, "Climb"}, Case{5, "Floor 5", 3, "All cleared"}}) {
        SCOPED_TRACE(c.cleared);
        Info(c.cleared);
        Open(WindowIDsStatic::TowerWindow());
        const bool allCleared = c.cleared == 5;
        EXPECT_EQ(TextOf("TowerWindow/Floor"), c.floor);
        EXPECT_EQ(TextOf("TowerWindow/Climbs"), "Climbs 5/5");
        EXPECT_EQ(TextOf("TowerWindow/Sweeps"), "Sweeps 1/1");
        EXPECT_EQ(Exists("TowerWindow/ClearRewards"), !allCleared);
        // The row is gone once all floors are cleared, and Count needs its node.
        if (!allCleared) {
            EXPECT_EQ(Count("TowerWindow/ClearRewards"), 2);
        }
        // This row follows the floor to climb, not the one a sweep would run on. With two floors
        // cleared it has the three cells of floor 3, while the sweep window opened in that state
        // names floor 2 and has two.
        EXPECT_EQ(Count("TowerWindow/SweepRewards"), c.sweepCells) << "the sweep of the floor on offer";
        EXPECT_FALSE(Exists("TowerWindow/SweepPrice")) << "the sweep is free";
        EXPECT_EQ(TextOf("TowerWindow/BtnChallenge"), c.climb);
        if (allCleared) {
            Tap("TowerWindow/BtnChallenge");
            EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "Every floor is cleared: a sweep of the top floor pays on");
            EXPECT_TRUE(TakeSent<Wire::U2G_TowerStageBegin>().empty()) << "no climb of a floor already cleared";
            Screenshot("tower_cleared");
        }
        if (c.cleared == 2) {
            Screenshot("tower");
        }
        // Closed and settled, so that the next case opens the window on its own record instead of
        // reading texts drawn for this one.
        manager->Close(WindowIDsStatic::TowerWindow());
        Settle();
    }
}

TEST_F(TowerWindows, ASweepOrAClimbWithNoneLeftIsRefusedHere)
{
    // One state serves both refusals: no floor is cleared, so there is nothing to sweep, and all
    // five climbs are used.
    Info(0, 5);
    Open(WindowIDsStatic::TowerWindow());
    Tap("TowerWindow/BtnSweep");
    EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "There is nothing to sweep");
    EXPECT_FALSE(Exists("TowerSweepRewardWindow"));
    Tap("TowerWindow/BtnChallenge");
    EXPECT_EQ(TextOf("TowerWindow/Climbs"), "Climbs 0/5");
    EXPECT_TRUE(TakeSent<Wire::U2G_TowerStageBegin>().empty());
    EXPECT_EQ(log.Take("No climbs are left today"), 1) << "said, not only refused";
}

TEST_F(TowerWindows, TheSweepWindowClosesAfterTheLastSweepOrWithoutAFloorToSweep)
{
    Info(2);
    Open(WindowIDsStatic::TowerWindow());
    Tap("TowerWindow/BtnSweep");
    EXPECT_EQ(TextOf("TowerSweepRewardWindow/Floor"), "Sweep floor 2");
    EXPECT_EQ(TextOf("TowerSweepRewardWindow/Sweeps"), "Sweeps 1/1");
    EXPECT_EQ(Count("TowerSweepRewardWindow/Rewards"), 2);
    EXPECT_TRUE(Exists("TowerSweepRewardWindow/Free"));
    EXPECT_FALSE(Exists("TowerSweepRewardWindow/SweepPrice"));
    Screenshot("tower-sweep");
    Tap("TowerSweepRewardWindow/BtnSweep");
    EXPECT_EQ(TakeSent<Wire::U2G_TowerSweep>().size(), 1U);
    // The sweep counts when the answer comes, not at the tap. No new TowerInfo follows, so the
    // result alone must move the count from 1/1 to 0/1 and close the window.
    Receive(Wire::G2U_TowerSweepResult{.result = 0});
    Settle();
    EXPECT_FALSE(Exists("TowerSweepRewardWindow")) << "the day's one sweep is done";
    EXPECT_EQ(TextOf("TowerWindow/Sweeps"), "Sweeps 0/1");

    // Opened with the sweeps used, it shows no price, and its sweep says that none is left instead of asking.
    Open(WindowIDsStatic::TowerSweepRewardWindow());
    EXPECT_EQ(TextOf("TowerSweepRewardWindow/Sweeps"), "Sweeps 0/1");
    EXPECT_FALSE(Exists("TowerSweepRewardWindow/SweepPrice"));
    EXPECT_FALSE(Exists("TowerSweepRewardWindow/Free"));
    Tap("TowerSweepRewardWindow/BtnSweep");
    EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "No sweeps are left today");
    EXPECT_TRUE(TakeSent<Wire::U2G_TowerSweep>().empty());
    manager->Close(WindowIDsStatic::TowerSweepRewardWindow());
    Settle();

    // A floor cleared that the tables lack has nothing to sweep.
    Info(99);
    // The message before also sets the sweeps used back to zero, so it is the unknown floor, not a
    // spent count, that keeps the window from opening.
    Open(WindowIDsStatic::TowerSweepRewardWindow());
    EXPECT_FALSE(Exists("TowerSweepRewardWindow"));
}

TEST_F(TowerWindows, SweepsBoughtPastTheFreeOneShowTheirPriceAndAreRefusedWithoutIt)
{
    // A month card in force adds two sweeps to the free one; bought sweeps cost 20, 40 and 80 diamonds in turn.
    NetActivityManager::Create();
    Testing::LoadSampleTables({{"MonthlyCard", "id,services\n1,8 2\n"}});
    // The card ends 86400 seconds, one day, after the present server time, which keeps it in force
    // for the whole test.
    Receive(Wire::G2U_MonthlyCardInfo{{{.id = 1, .endTime = GameTime::GetServerTime(false) + 86400}}});
    // The price depends on the sweeps already used: after one, the first bought sweep costs 20;
    // after two, the next costs 40. The last case holds 100 diamonds, more than either price, so
    // its refusal can only come from the count 0/3.
    struct Case {
        uint8_t swept;
        int32_t held;
        std::string_view sweeps, price;
        bool free, sends;
    };
    // Each bought sweep is asked for with exactly its price held, and not with one diamond fewer. With none left the
    // tower hides the price, and the sweep window says so.
    for (const Case c : {Case{0, 0, "Sweeps 3/3", "", true, true}, Case{1, 20, "Sweeps 2/3", "20", false, true},
                         Case{2, 39, "Sweeps 1/3", "40", false, false}, Case{3, 100, "Sweeps 0/3", "", false, false}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.swept));
        Receive(Wire::G2U_ItemChange{.changeList = {{.cfgId = 202, .num = c.held}}});
        Info(2, 0, c.swept);
        Open(WindowIDsStatic::TowerWindow());
        EXPECT_EQ(TextOf("TowerWindow/Sweeps"), c.sweeps);
        EXPECT_EQ(Exists("TowerWindow/SweepPrice"), !c.price.empty());
        Tap("TowerWindow/BtnSweep");
        EXPECT_EQ(TextOf("TowerSweepRewardWindow/Sweeps"), c.sweeps);
        EXPECT_EQ(Exists("TowerSweepRewardWindow/Free"), c.free);
        EXPECT_EQ(Exists("TowerSweepRewardWindow/SweepPrice"), !c.price.empty());
        if (!c.price.empty()) {
            EXPECT_EQ(TextOf("TowerWindow/SweepPrice"), c.price);
            EXPECT_EQ(TextOf("TowerSweepRewardWindow/SweepPrice"), c.price);
        }
        Tap("TowerSweepRewardWindow/BtnSweep");
        EXPECT_EQ(TakeSent<Wire::U2G_TowerSweep>().size(), c.sends ? 1U : 0U);
        // There are three outcomes: the request is sent; a price is shown but not held, which
        // opens this window; or no sweep is left, which gives the tip checked below and must not
        // open it.
        EXPECT_EQ(manager->IsWindowOpen(WindowIDsStatic::ResGetWayWindow()), !c.sends && !c.price.empty())
            << "a price not held is told where diamonds are had";
        if (c.price.empty() && !c.sends) {
            EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "No sweeps are left today");
            EXPECT_EQ(log.Take("[Tips]: No sweeps are left today"), 1) << "told once";
        }
        // All three are closed whatever the case opened, so that none is still there for the next
        // case's checks.
        manager->Close(WindowIDsStatic::ResGetWayWindow());
        manager->Close(WindowIDsStatic::TowerSweepRewardWindow());
        manager->Close(WindowIDsStatic::TowerWindow());
        Settle();
    }

    // A sweep with more left redraws the window at the next one's price, where the last closes it.
    Info(2, 0, 1);
    // The last case's 100 diamonds are still held, so the price of 20 is covered without another
    // item message.
    Open(WindowIDsStatic::TowerSweepRewardWindow());
    Tap("TowerSweepRewardWindow/BtnSweep");
    EXPECT_EQ(TakeSent<Wire::U2G_TowerSweep>().size(), 1U);
    Receive(Wire::G2U_TowerSweepResult{.result = 0});
    Settle();
    // One sweep was used before and the answer adds another: 3 - 2 leaves one, at the second
    // price.
    EXPECT_EQ(TextOf("TowerSweepRewardWindow/Sweeps"), "Sweeps 1/3");
    EXPECT_EQ(TextOf("TowerSweepRewardWindow/SweepPrice"), "40");
    // Sets the amount held to exactly the price of the last sweep.
    Receive(Wire::G2U_ItemChange{.changeList = {{.cfgId = 202, .num = 40}}});
    Tap("TowerSweepRewardWindow/BtnSweep");
    EXPECT_EQ(TakeSent<Wire::U2G_TowerSweep>().size(), 1U);
    Receive(Wire::G2U_TowerSweepResult{.result = 0});
    Settle();
    EXPECT_FALSE(Exists("TowerSweepRewardWindow"));
    // This test made the manager, not the fixture, so it has to take it down itself.
    NetActivityManager::Destroy();
}

TEST_F(TowerWindows, TheRankingAsksForTheNextPageNearItsEndAndShowsTheOwnPlace)
{
    Open(WindowIDsStatic::TowerWindow());
    Tap("TowerWindow/BtnRank");
    // Opening the ranking asks for the first page, and pages count from 1.
    EXPECT_EQ(TakeSent<Wire::U2G_TowerStageRank>().at(0).page, 1);
    Receive(Wire::G2U_TowerStageRank{.page = 1, .allNum = 0});
    Settle();
    EXPECT_TRUE(Exists("TowerRankWindow/Empty"));
    EXPECT_EQ(TextOf("TowerRankWindow/Mine/Rank"), "Not ranked");

    // Thirty entries in all against twenty rows here leave ten for a second page, without which
    // there would be nothing more to ask for. The own place comes from ownTop, as no row is marked
    // as the player's.
    Wire::G2U_TowerStageRank page{.page = 1, .allNum = 30, .ownTop = 7};
    for (int32_t i = 0; i < 20; ++i) {
        // The division drops its remainder, so the values fall in steps of five rows: 5 for i = 0
        // to 4, down to 2 for i = 15 to 19.
        page.rankList.push_back({.code = 100 + i, .name = fmt::format("Climber {}", i + 1), .value = 5 - i / 5});
    }
    Receive(page);
    Settle();
    EXPECT_FALSE(Exists("TowerRankWindow/Empty"));
    EXPECT_EQ(TextOf("TowerRankWindow/Mine/Rank"), "7");
    EXPECT_EQ(TextOf("TowerRankWindow/Ranks/Viewport/Content/#1/PlayerName"), "Climber 1");
    Screenshot("tower-ranking");
    // Drops what has been asked so far, so that the check below sees only requests caused by the
    // scrolling.
    TakeSent<Wire::U2G_TowerStageRank>();
    // Cells count from 0, so 19 is the last row of the first page. The half second that follows
    // outlasts the 0.1 second scroll.
    Node("TowerRankWindow/Ranks")->GetComponent<RecyclingScrollView>()->ScrollToCellWithinTime(19, 0.1F);
    RunSeconds(0.5);
    const auto asked = TakeSent<Wire::U2G_TowerStageRank>();
    // Asserted rather than expected, because the next line reads the first element.
    ASSERT_FALSE(asked.empty()) << "the last rows came into view";
    EXPECT_EQ(asked[0].page, 2);
}

} // namespace
} // namespace TansyGame
