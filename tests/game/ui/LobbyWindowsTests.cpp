#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/TaskWire.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/features/tasks/NetMainTask.h"
#include "game/guides/RedPointSystem.h"
#include "game/net/GameTime.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/MainSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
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

TEST_F(LobbyWindows, ANewCounterShowsTheEnergyThatTheServerReportedBeforeIt)
{
    // Spent in the guided battle, before the lobby had a counter to update; a level-up's energy waits to be shown.
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    struct Case {
        int32_t curLv;
        std::string_view shown;
    };
    for (const Case& c : {Case{1, "55/60"}, Case{2, "60/60"}}) {
        SCOPED_TRACE(c.curLv);
        player.level = 1;
        player.curLv = c.curLv;
        player.energy = 60;
        player.curEnergy = 55;
        Open(WindowIDsStatic::TopResWindow());
        const int32_t shown[] = {102};
        Sig().Player.SetTopRes.emit(TArrayView<int32_t>(shown));
        Settle();
        EXPECT_EQ(TextOf("TopResWindow/CoinList/#1/Num"), c.shown);
        manager->Close(WindowIDsStatic::TopResWindow());
        Settle();
    }
}

/// The lobby's windows with a connection, for what the server's messages change.
class OnlineLobbyWindows : public Testing::BattleWindowTest {
protected:
    static constexpr int32_t kNow = 1'700'000'000;

    OnlineLobbyWindows()
    {
        NetPlayer::Create();
        NetStage::Create();
        NetActivityManager::Create();
        GameTime::SetServerTime(kNow);
    }
    ~OnlineLobbyWindows() override { NetActivityManager::Destroy(); }
};

TEST_F(OnlineLobbyWindows, TheEnergyCapTakesInTheMonthlyCardsInForce)
{
    // Card 1 raises the cap by 15 (privilege 4), card 2 by 5; only card 1 is held.
    Testing::LoadSampleTables({{"MonthlyCard", "id,services\n1,4 15\n2,4 5\n"}});
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    player.level = player.curLv = 1;
    player.energy = player.curEnergy = 60;
    Open(WindowIDsStatic::TopResWindow());
    const int32_t shown[] = {102};
    Sig().Player.SetTopRes.emit(TArrayView<int32_t>(shown));
    Settle();
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#1/Num"), "60/60");

    Receive(DevServer::Wire::G2U_MonthlyCardInfo{{{.id = 1, .endTime = kNow + 100}}});
    Sig().Player.UpdateRes.emit();
    Settle();
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#1/Num"), "60/75");
}

TEST_F(OnlineLobbyWindows, CountersCountToANewAmountAndTheEnergyRecoversOnItsTimer)
{
    // One below the cap of 60, the last recovery a whole interval of ten minutes ago.
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    player.level = player.curLv = 1;
    player.energy = player.curEnergy = 59;
    player.lastRecoverTime = kNow - 600;
    Receive(DevServer::Wire::G2U_ItemChange{.changeList = {{.cfgId = 202, .num = 900}}});
    Open(WindowIDsStatic::TopResWindow());
    const int32_t shown[] = {102, 202};
    Sig().Player.SetTopRes.emit(TArrayView<int32_t>(shown));
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#1/Num"), "59/60");
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#1/CountDown/Text"), "0m 0s");
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#2/Num"), "900");

    Receive(DevServer::Wire::G2U_ItemChange{.changeList = {{.cfgId = 202, .num = 1200}}});
    Sig().Item.CoinChange.emit();
    RunSeconds(0.25);
    const Ref<RectTransform> count = Node("TopResWindow/CoinList/#2/Num");
    EXPECT_EQ(count->localScale(), Vector3(1.2F, 1.2F, 1));
    const int32_t halfway = std::stoi(TextOf("TopResWindow/CoinList/#2/Num"));
    EXPECT_GT(halfway, 900);
    EXPECT_LT(halfway, 1200);

    // The server fills the energy up before the countdown's first tick, which then shows it and stops.
    player.curEnergy = 60;
    Sig().Player.UpdateRes.emit();
    RunSeconds(1);
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#2/Num"), CommonUtils::ConvertNumber(1200, 100000));
    EXPECT_EQ(count->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#1/Num"), "60/60");
    EXPECT_FALSE(Exists("TopResWindow/CoinList/#1/CountDown"));
    EXPECT_EQ(player.lastRecoverTime, GameTime::GetServerTime(false));
}

TEST_F(OnlineLobbyWindows, TheMainTasksBadgeLightsOnceTheTaskIsDone)
{
    NetMainTask::Create();
    RedPointSystem& badges = RedPointSystem::sharedInstance();
    badges.Init();
    constexpr std::string_view kDot = "StageSelectWindow/MainNode/MainTaskNode/RedPoint/RedPointObjs/News";
    // The first task asks for the first stage to be cleared.
    Receive(DevServer::Wire::G2U_MainTaskInfo{.mainTaskId = 1, .mainTaskProcess = 0});
    Open(WindowIDsStatic::StageSelectWindow());
    DrainBadges();
    EXPECT_FALSE(Exists(kDot));
    Receive(DevServer::Wire::G2U_MainTaskInfo{.mainTaskId = 1, .mainTaskProcess = 1});
    badges.TriggerCondCheck(CondType::MainTask);
    DrainBadges();
    EXPECT_TRUE(Exists(kDot));
    RedPointSystem::Destroy();
    NetMainTask::Destroy();
}

} // namespace
} // namespace TansyGame
