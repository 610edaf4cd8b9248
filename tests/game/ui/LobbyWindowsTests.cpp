#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/StageWire.h"
#include "devserver/wire/TaskWire.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/NetStage.h"
#include "game/features/tasks/NetMainTask.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ItemMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/MainSignals.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/EquipItem.h"
#include "support/game/WindowTest.h"

#include <fmt/format.h>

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

    Sig().Main.ShowMask.Raise(true);
    RunSeconds(3);
    Sig().Main.ShowMask.Raise(true);
    RunSeconds(3);
    EXPECT_TRUE(Exists("MainWindow/Mask"));
    RunSeconds(2.5);
    EXPECT_FALSE(Exists("MainWindow/Mask"));

    // Hidden at once, while the pending hide stays in place.
    Sig().Main.ShowMask.Raise(true);
    Sig().Main.ShowMask.Raise(false);
    EXPECT_FALSE(Exists("MainWindow/Mask"));
}

TEST_F(LobbyWindows, CountersLeaveOutItemsWithoutARowAndShowTheServersEnergyAtOnce)
{
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    player.level = player.curLv = 1;
    player.energy = player.curEnergy = 60;
    Open(WindowIDsStatic::TopResWindow());
    const int32_t shown[] = {102, 999, 201};
    Sig().Player.SetTopRes.Raise(TArrayView<int32_t>(shown));
    Settle();
    // The id without an item row is left out; energy at its cap starts no countdown.
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#1/Num"), "60/60");
    EXPECT_FALSE(Exists("TopResWindow/CoinList/#1/CountDown"));
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#2/Num"), "0");
    EXPECT_FALSE(Exists("TopResWindow/CoinList/#3"));

    // The server's energy shows at once, without counting.
    player.curEnergy = 41;
    Sig().Player.UpdateRes.Raise();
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
        Sig().Player.SetTopRes.Raise(TArrayView<int32_t>(shown));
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
    Sig().Player.SetTopRes.Raise(TArrayView<int32_t>(shown));
    Settle();
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#1/Num"), "60/60");

    Receive(DevServer::Wire::G2U_MonthlyCardInfo{{{.id = 1, .endTime = kNow + 100}}});
    Sig().Player.UpdateRes.Raise();
    Settle();
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#1/Num"), "60/75");
}

TEST_F(OnlineLobbyWindows, ABoughtMonthCardRaisesTheEnergyCapOnTheCounter)
{
    // The sample's card 2 costs 300 diamonds and raises the cap by 20. The server takes the price first, then sends
    // the cards held, then its answer.
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    player.level = player.curLv = 1;
    player.energy = player.curEnergy = 60;
    Receive(DevServer::Wire::G2U_ItemChange{.changeList = {{.cfgId = 202, .num = 300}}});
    Open(WindowIDsStatic::TopResWindow());
    const int32_t shown[] = {102, 202};
    Sig().Player.SetTopRes.Raise(TArrayView<int32_t>(shown));
    Settle();
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#1/Num"), "60/60");

    Receive(DevServer::Wire::G2U_ItemChange{.changeList = {{.cfgId = 202, .num = 0}}});
    Receive(DevServer::Wire::G2U_MonthlyCardInfo{{{.id = 2, .endTime = kNow + 30 * 86400}}});
    Receive(DevServer::Wire::G2U_MonthlyCardBuyResult{.id = 2, .result = 0});
    RunSeconds(1);
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#1/Num"), "60/80");
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#2/Num"), "0");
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
    Sig().Player.SetTopRes.Raise(TArrayView<int32_t>(shown));
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#1/Num"), "59/60");
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#1/CountDown/Text"), "0s");
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#2/Num"), "900");

    Receive(DevServer::Wire::G2U_ItemChange{.changeList = {{.cfgId = 202, .num = 1200}}});
    Sig().Item.CoinChange.Raise();
    RunSeconds(0.25);
    const Ref<RectTransform> count = Node("TopResWindow/CoinList/#2/Num");
    EXPECT_EQ(count->localScale(), Vector3(1.2F, 1.2F, 1));
    const int32_t halfway = std::stoi(TextOf("TopResWindow/CoinList/#2/Num"));
    EXPECT_GT(halfway, 900);
    EXPECT_LT(halfway, 1200);

    // The server fills the energy up before the countdown's first tick, which then shows it and stops.
    player.curEnergy = 60;
    Sig().Player.UpdateRes.Raise();
    RunSeconds(1);
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#2/Num"), CommonUtils::ConvertNumber(1200, 100000));
    EXPECT_EQ(count->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#1/Num"), "60/60");
    EXPECT_FALSE(Exists("TopResWindow/CoinList/#1/CountDown"));
    EXPECT_EQ(player.lastRecoverTime, GameTime::GetServerTime(false));
}

TEST_F(OnlineLobbyWindows, TheEnergysRecoveryComesWithItsCountdownsLastSecond)
{
    // Two below the cap, two seconds of the ten minutes left.
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    player.level = player.curLv = 1;
    player.energy = player.curEnergy = 58;
    player.lastRecoverTime = kNow - 598;
    Open(WindowIDsStatic::TopResWindow());
    const int32_t shown[] = {102};
    Sig().Player.SetTopRes.Raise(TArrayView<int32_t>(shown));
    EXPECT_EQ(TextOf("TopResWindow/CoinList/#1/CountDown/Text"), "2s");
    RunSeconds(1.05);
    EXPECT_EQ(player.lastRecoverTime, kNow - 598);
    RunSeconds(1);
    EXPECT_EQ(player.lastRecoverTime, GameTime::GetServerTime(false)) << "the next ten minutes begin";
    EXPECT_TRUE(Exists("TopResWindow/CoinList/#1/CountDown")) << "still below the cap";
}

TEST_F(OnlineLobbyWindows, AStageShowsItsBestScoreUntilClearedAndItsStartSendsOneBeginInASecond)
{
    // Stage 1001 is cleared; the best score on the stage after it is 4321.
    Receive(DevServer::Wire::G2U_StageMainInfo{.info = {.nowFinishStageId = 1001, .nowChallengeMaxScore = 4321}});
    Open(WindowIDsStatic::StageSelectWindow());
    NetStage& stages = NetStage::sharedInstance();
    EXPECT_EQ(stages.selectedMapId(), 1002) << "the stage after the last cleared one";
    EXPECT_EQ(TextOf("StageSelectWindow/BestScore"), "4321");
    struct Case {
        int32_t stage;
        std::string_view best, title;
    };
    for (const Case& c :
         {Case{1001, "Cleared", "Quiet Meadow"}, Case{1003, "4321", "Willow Creek"}, Case{1002, "4321", "Old Mill"}}) {
        SCOPED_TRACE(c.stage);
        stages.SetSelectedMapId(c.stage);
        Sig().MainStage.SelectStage.Raise();
        EXPECT_EQ(TextOf("StageSelectWindow/BestScore"), c.best);
        EXPECT_EQ(TextOf("StageSelectWindow/StageTitleText"), c.title);
    }

    // A tap holds 0.4 s after its press: presses 0.7 s, 1.6 s and 2.1 s after the first. Within a second of the
    // press that began, a press is let go; past it, it begins again.
    TakeSent<DevServer::Wire::U2G_StageMainBegin>();
    const auto begins = [this](std::initializer_list<double> waits) {
        std::vector<int32_t> begun;
        for (const double wait : waits) {
            RunSeconds(wait);
            Tap("StageSelectWindow/BtnStartBattle");
            begun.push_back(static_cast<int32_t>(TakeSent<DevServer::Wire::U2G_StageMainBegin>().size()));
        }
        return begun;
    };
    EXPECT_EQ(begins({0.0, 0.3, 0.5, 0.1}), (std::vector<int32_t>{1, 0, 1, 0}));
    // A tap takes 25 frames of a sixtieth: 35 frames after one, the next press comes exactly a second after the press
    // that began, and is let go still; the one after it begins.
    RunSeconds(2);
    EXPECT_EQ(begins({0.0, 35.0 / 60, 0.0}), (std::vector<int32_t>{1, 0, 1}));
    // Without the account of a login, the battle's resume record has no player to go with.
    log.Take(BattleCache::kNoUserLine);
}

TEST_F(OnlineLobbyWindows, TheMainTasksLimitedRewardCountsDownAndGoesAtItsEnd)
{
    // The first task's limited 10 of item 202 are for its first hour, of which two seconds are left.
    NetMainTask::Create();
    Receive(DevServer::Wire::G2U_MainTaskInfo{.mainTaskId = 1, .mainTaskProcess = 0, .mainTaskBeginTime = kNow - 3598});
    Open(WindowIDsStatic::StageSelectWindow());
    constexpr std::string_view kLimited = "StageSelectWindow/TaskReward/#1";
    EXPECT_EQ(TextOf(std::string(kLimited) + "/ExTime"), "2s");
    EXPECT_TRUE(Exists("StageSelectWindow/TaskReward/#2")) << "beside the task's own";
    for (const auto& [cell, item] : {std::pair{1, 202}, {2, 201}}) {
        EXPECT_EQ(Get<EquipItem>("StageSelectWindow/TaskReward/#" + std::to_string(cell))->item()->m_cfgId, item);
    }
    RunSeconds(1.05);
    EXPECT_EQ(TextOf(std::string(kLimited) + "/ExTime"), "1s");
    RunSeconds(1);
    EXPECT_FALSE(Exists(std::string(kLimited) + "/LimitTime")) << "the limited reward goes when its time is up";
    EXPECT_FALSE(Exists("StageSelectWindow/TaskReward/#2"));

    // Opened again after the hour, only the task's own reward is listed.
    manager->Close(WindowIDsStatic::StageSelectWindow());
    Settle();
    Open(WindowIDsStatic::StageSelectWindow());
    EXPECT_FALSE(Exists("StageSelectWindow/TaskReward/#1/LimitTime"));
    EXPECT_FALSE(Exists("StageSelectWindow/TaskReward/#2"));

    // In its hour, a limited reward is listed when it names an item and a count, a single one included.
    struct Case {
        int32_t item, count;
        bool listed;
    };
    for (const Case c : {Case{202, 1, true}, Case{0, 10, false}, Case{202, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.item << " x" << c.count);
        Testing::LoadSampleTables(
            {{"Maintask", fmt::format("id,cond_id,item,num,limit_item,limit_num,limitTime,menu_id\n"
                                      "1,1,201,100,{},{},3600,100204\n",
                                      c.item, c.count)}});
        Receive(DevServer::Wire::G2U_MainTaskInfo{.mainTaskId = 1, .mainTaskProcess = 0, .mainTaskBeginTime = kNow});
        manager->Close(WindowIDsStatic::StageSelectWindow());
        Settle();
        Open(WindowIDsStatic::StageSelectWindow());
        EXPECT_EQ(Exists("StageSelectWindow/TaskReward/#1/LimitTime"), c.listed);
        EXPECT_EQ(Exists("StageSelectWindow/TaskReward/#2"), c.listed);
        EXPECT_EQ(Get<EquipItem>("StageSelectWindow/TaskReward/#1")->item()->m_cfgId, c.listed ? 202 : 201);
    }
    NetMainTask::Destroy();
}

TEST_F(OnlineLobbyWindows, TheMainTaskOffersItsClaimFromItsTargetOnAndTheWayToItBefore)
{
    // The first task asks for one clear of the first stage; its hour for the limited reward is long gone.
    NetMainTask::Create();
    const std::string task = "StageSelectWindow/MainNode/MainTaskNode/";
    struct Case {
        int32_t progress;
        bool done;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE(c.progress);
        Receive(DevServer::Wire::G2U_MainTaskInfo{
            .mainTaskId = 1, .mainTaskProcess = c.progress, .mainTaskBeginTime = kNow - 7200});
        Open(WindowIDsStatic::StageSelectWindow());
        EXPECT_EQ(Exists(task + "GoToTask"), !c.done);
        EXPECT_EQ(Exists(task + "MainTaskGetReward"), c.done);
        EXPECT_EQ(Exists(task + "MainTaskComplete"), c.done);
        Tap(task + (c.done ? "MainTaskGetReward" : "GoToTask"));
        EXPECT_EQ(TakeSent<DevServer::Wire::U2G_MainTaskReward>().size(), c.done ? 1U : 0U);
        EXPECT_EQ(Exists("StageWindow"), !c.done) << "the way to the task is the list of the stages";
        manager->Close(WindowIDsStatic::StageWindow());
        manager->Close(WindowIDsStatic::StageSelectWindow());
        Settle();
    }
    NetMainTask::Destroy();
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
