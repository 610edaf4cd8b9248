#include "devserver/wire/ArenaWire.h"
#include "engine/ui/controls/Button.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/social/NetArena.h"
#include "game/net/GameTime.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"

#include <fmt/format.h>

namespace TansyGame {
namespace {

namespace Wire = DevServer::Wire;

/// 10 June 2026 at the server's midnight, in a zone of UTC.
constexpr int32_t kMidnight = 1'781'049'600;
constexpr int32_t kNoon = kMidnight + 12 * 3600;

/// The arena's windows on the sample's tables: a ladder of 1,000 places, 20 to a page, five free fights a day and
/// five more at 20, 20, 40, 40 and 80 diamonds, and five minutes of settlement after midnight.
class ArenaWindows : public Testing::BattleWindowTest {
protected:
    ArenaWindows()
    {
        GameTime::SetTimeZone(0);
        GameTime::SetServerTime(kNoon);
        NetPlayer::Create();
        NetArena::Create();
    }
    ~ArenaWindows() override { NetArena::Destroy(); }

    void Base(uint8_t free, uint8_t bought)
    {
        Receive(
            Wire::G2U_ArenaBaseInfo{.info = {.seasonId = 1, .level = 1, .challengeCount = free, .buyCount = bought}});
    }
    /// The first page of robots, with the player at `own`.
    void FirstPage(uint16_t own)
    {
        Wire::G2U_ArenaTopInfo page{.page = 1, .ownTop = own};
        for (int16_t top = 1; top <= 20; ++top) {
            page.robotList.push_back(top);
        }
        Receive(page);
    }
    static bool IsInteractable(std::string_view path) { return Node(path)->GetComponent<Button>()->interactable(); }
};

TEST_F(ArenaWindows, TheHubShowsTheFirstPageAndTheOwnRankCappedAtTheLadder)
{
    Base(5, 0);
    Open(WindowIDsStatic::ArenaMainWindow());
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaTopInfo>().at(0).page, 1) << "the ranking starts from its first page";
    struct Case {
        uint16_t own;
        std::string_view shown;
    };
    for (const Case c : {Case{1200, "1000+"}, Case{1001, "1000+"}, Case{1000, "1000"}, Case{57, "57"}}) {
        SCOPED_TRACE(c.own);
        FirstPage(c.own);
        Settle();
        EXPECT_EQ(TextOf("ArenaMainWindow/OwnRank/Number"), c.shown);
    }
    EXPECT_EQ(TextOf("ArenaMainWindow/Season"), "Sandy Ring 2026-06-01 — 2026-06-30 ");
    EXPECT_EQ(TextOf("ArenaMainWindow/BtnFightText"), "Fight");
    EXPECT_TRUE(IsInteractable("ArenaMainWindow/BtnFight"));
    Screenshot("arena-hub");
}

TEST_F(ArenaWindows, TheSettlementLocksTheFightAndCountsDownToItsEnd)
{
    GameTime::SetServerTime(kMidnight + 4 * 60 + 10);
    Base(5, 0);
    Open(WindowIDsStatic::ArenaMainWindow());
    EXPECT_EQ(TextOf("ArenaMainWindow/BtnFightText"), "Settling 0m 50s");
    EXPECT_FALSE(IsInteractable("ArenaMainWindow/BtnFight"));
    RunSeconds(1.05);
    EXPECT_EQ(TextOf("ArenaMainWindow/BtnFightText"), "Settling 0m 49s");
    RunSeconds(49);
    EXPECT_EQ(TextOf("ArenaMainWindow/BtnFightText"), "Fight");
    EXPECT_TRUE(IsInteractable("ArenaMainWindow/BtnFight"));
}

TEST_F(ArenaWindows, TheSettlementsLastSecondEndsItAtOnce)
{
    GameTime::SetServerTime(kMidnight + 5 * 60);
    Base(5, 0);
    Open(WindowIDsStatic::ArenaMainWindow());
    EXPECT_EQ(TextOf("ArenaMainWindow/BtnFightText"), "Fight") << "nothing is left to count";
    EXPECT_TRUE(IsInteractable("ArenaMainWindow/BtnFight"));
}

TEST_F(ArenaWindows, TheCounterShowsTheFreeFightsOrTheFightsToBuyAndTheirPrice)
{
    struct Case {
        uint8_t free, bought;
        std::string_view count, name;
        bool priced;
        std::string_view price;
    };
    for (const Case c : {Case{3, 0, "3/5", "Free", false, ""}, Case{0, 1, "4/5", "To buy", true, "20"},
                         Case{0, 4, "1/5", "To buy", true, "80"}, Case{0, 7, "0/5", "To buy", true, "80"}}) {
        SCOPED_TRACE(testing::Message() << int{c.free} << " free, " << int{c.bought} << " bought");
        Base(c.free, c.bought);
        Open(WindowIDsStatic::ArenaFightWindow());
        EXPECT_EQ(TextOf("ArenaFightWindow/Counter/Count"), c.count);
        EXPECT_EQ(TextOf("ArenaFightWindow/Counter/Name"), c.name);
        EXPECT_EQ(Exists("ArenaFightWindow/Counter/Cost"), c.priced);
        if (c.priced) {
            EXPECT_EQ(TextOf("ArenaFightWindow/Counter/Cost"), c.price);
        }
        manager->Close(WindowIDsStatic::ArenaFightWindow());
        Settle();
    }
}

TEST_F(ArenaWindows, TheRefreshCoolsDownOnlyForARequestThatWasSent)
{
    Base(5, 0);
    Open(WindowIDsStatic::ArenaFightWindow());
    ASSERT_EQ(TakeSent<Wire::U2G_ArenaSelectRival>().size(), 1U) << "the rivals are asked for at the opening";
    Tap("ArenaFightWindow/BtnRefresh");
    EXPECT_TRUE(TakeSent<Wire::U2G_ArenaSelectRival>().empty()) << "the first has not been answered";
    EXPECT_TRUE(IsInteractable("ArenaFightWindow/BtnRefresh"));
    EXPECT_EQ(TextOf("ArenaFightWindow/BtnRefreshText"), "Refresh");

    Receive(Wire::G2U_ArenaSelectRival{.robotList = {999, 998, 997, 996}});
    Settle();
    EXPECT_EQ(Node("ArenaFightWindow/Rivals")->childCount(), 4);
    EXPECT_FALSE(Exists("RollUpTipsWindow")) << "the opening's list comes quietly";
    Tap("ArenaFightWindow/BtnRefresh");
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaSelectRival>().size(), 1U);
    EXPECT_FALSE(IsInteractable("ArenaFightWindow/BtnRefresh"));
    EXPECT_EQ(NetArena::sharedInstance().refreshTime, 5);
    Receive(Wire::G2U_ArenaSelectRival{.robotList = {999, 998, 997, 996}});
    Settle();
    EXPECT_EQ(TextOf("RollUpTipsWindow/Desc"), "New rivals have come");
    Screenshot("arena-rivals");

    // The cool-down waits while the window is closed.
    RunSeconds(2.05);
    manager->Close(WindowIDsStatic::ArenaFightWindow());
    Settle();
    const int32_t left = NetArena::sharedInstance().refreshTime;
    RunSeconds(10);
    EXPECT_EQ(NetArena::sharedInstance().refreshTime, left);
}

TEST_F(ArenaWindows, BackLeavesTheFightPageForTheListAndTheListForTheHub)
{
    Base(5, 0);
    Open(WindowIDsStatic::ArenaFightWindow());
    Receive(Wire::G2U_ArenaSelectRival{.robotList = {999, 998, 997, 996}});
    Settle();
    Tap("ArenaFightWindow/Rivals/#1/challenge_Btn");
    EXPECT_TRUE(Exists("ArenaFightWindow/FightPage"));
    EXPECT_EQ(TextOf("ArenaFightWindow/Ribbon/Title"), "Challenge");
    EXPECT_EQ(TextOf("ArenaFightWindow/FightPage/Rival/rank_num"), "996");
    Screenshot("arena-fight-page");
    Tap("ArenaFightWindow/FightPage/BtnFight");
    EXPECT_EQ(TakeSent<Wire::U2G_ArenaChallengeBegin>().at(0).top, 996);
    Tap("ArenaFightWindow/BtnBack");
    EXPECT_TRUE(Exists("ArenaFightWindow/ListPage"));
    EXPECT_FALSE(Exists("ArenaFightWindow/FightPage"));
    Tap("ArenaFightWindow/BtnBack");
    EXPECT_FALSE(Exists("ArenaFightWindow"));
}

} // namespace
} // namespace TansyGame
