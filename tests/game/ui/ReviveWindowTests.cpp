#include "devserver/wire/StageWire.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/battle/ReviveWindow.h"

namespace TansyGame {
namespace {

using DevServer::Wire::U2G_StageRevive;

// In the sample an item short is paid with 30 diamonds, and a count-down is 10 s.

class Revive : public Testing::BattleWindowTest {
protected:
    void OpenWith(ReviveWindow::Counts counts)
    {
        Open(WindowIDsStatic::ReviveWindow(), counts, Delegate<>([this] { ++declined; }));
    }

    int32_t declined = 0;
};

TEST_F(Revive, ShowsTheDiamondPriceOfMissingItemsAndRefusesWhatThePlayerCannotAfford)
{
    // Two items are needed and none is held: they cost 60 diamonds, and the player has none.
    OpenWith({0, 2, 3, 2, 0, 1});
    EXPECT_FALSE(Exists("ReviveWindow/BtnAd"));
    EXPECT_EQ(TextOf("ReviveWindow/CostNum"), "0/60");
    EXPECT_EQ(TextOf("ReviveWindow/Info"), "Revives left: 2/3");
    const auto revive = WindowIDsStatic::ReviveWindow()->windowInstance().As<ReviveWindow>();
    EXPECT_EQ(revive->reviveType(), ReviveWindow::kUnaffordable);

    Tap("ReviveWindow/BtnItem");
    EXPECT_TRUE(TakeSent<U2G_StageRevive>().empty());
    EXPECT_TRUE(Exists("ReviveWindow"));
    EXPECT_EQ(declined, 0);
}

TEST_F(Revive, CountsDownAndThenWaitsUntilThePlayerDeclinesOnce)
{
    OpenWith({1, 1, 1, 1, 0, 0});
    Screenshot("revive");
    EXPECT_EQ(TextOf("ReviveWindow/Seconds"), "10");
    RunSeconds(4);
    const std::string midway = TextOf("ReviveWindow/Seconds");
    EXPECT_TRUE(midway == "6" || midway == "5") << midway;
    RunSeconds(7);
    EXPECT_EQ(TextOf("ReviveWindow/Seconds"), "0");
    EXPECT_TRUE(Exists("ReviveWindow/BtnAd"));

    Tap("ReviveWindow/BtnClose");
    EXPECT_EQ(declined, 1);
    EXPECT_FALSE(Exists("ReviveWindow"));
}

TEST_F(Revive, AnyButtonFreezesTheCountDown)
{
    OpenWith({1, 1, 1, 1, 4, 0});
    RunSeconds(2);
    // No video is ready here, so the tap only stops the clock.
    Tap("ReviveWindow/BtnAd");
    const std::string frozen = TextOf("ReviveWindow/Seconds");
    RunSeconds(3);
    EXPECT_EQ(TextOf("ReviveWindow/Seconds"), frozen);
    EXPECT_TRUE(TakeSent<U2G_StageRevive>().empty());
}

} // namespace
} // namespace TansyGame
