#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/stages/NetStage.h"
#include "game/signals/Sig.h"
#include "game/ui/UI.h"
#include "game/units/PlayerData.h"
#include "support/game/WindowTest.h"

namespace TansyGame {
namespace {

class LobbyWindows : public Testing::WindowTest {
protected:
    LobbyWindows()
    {
        NetPlayer::Create();
        NetItem::Create();
        NetStage::Create();
    }
};

TEST_F(LobbyWindows, TheMaskHidesItselfFiveSecondsAfterTheLastRequest)
{
    Open(WindowIDsStatic::MainWindow());
    EXPECT_TRUE(Exists("TopResWindow/CoinList"));
    EXPECT_FALSE(Exists("MainWindow/Mask"));

    Sig().Main.ShowMask.emit(true);
    RunSeconds(3);
    Sig().Main.ShowMask.emit(true);
    RunSeconds(3);
    EXPECT_TRUE(Exists("MainWindow/Mask"));
    RunSeconds(2.5);
    EXPECT_FALSE(Exists("MainWindow/Mask"));

    // Hidden at once, while the pending hide stays in place.
    Sig().Main.ShowMask.emit(true);
    Sig().Main.ShowMask.emit(false);
    EXPECT_FALSE(Exists("MainWindow/Mask"));
}

TEST_F(LobbyWindows, CountersLeaveOutItemsWithoutARowAndShowTheServersEnergyAtOnce)
{
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    player.level = player.curLv = 1;
    player.energy = player.curEnergy = 60;
    Open(WindowIDsStatic::TopResWindow());
    const int32_t shown[] = {102, 999, 201};
    Sig().Player.SetTopRes.emit(TArrayView<int32_t>(shown));
    Settle();
    // The id without an item row is left out; energy at its cap starts no countdown.
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#1/Num"), "60/60");
    EXPECT_FALSE(Exists("TopResWindow/CoinList/#1/CountDown"));
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#2/Num"), "0");
    EXPECT_FALSE(Exists("TopResWindow/CoinList/#3"));

    // The server's energy shows at once, without counting.
    player.curEnergy = 41;
    Sig().Player.UpdateRes.emit();
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#1/Num"), "41/60");
    EXPECT_EQ(player.energy, 41);
}

} // namespace
} // namespace TansyGame
