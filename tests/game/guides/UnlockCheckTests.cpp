#include "devserver/wire/StageWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/ADPushManager.h"
#include "game/guides/UnlockManager.h"
#include "support/game/Tables.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace TansyGame;
using namespace Testing;

namespace {

/// The tips and windows of `ManagerTest`, with a top layer that is clear or not.
struct TopLayer final : WindowRequests {
    bool IsTopLayerClear() const override { return isClear; }
    bool isClear = true;
};

/// Stage 1004 opens once 1003 is cleared; the player has seen the clears up to 1002.
class UnlockCheckTest : public ManagerTest {
protected:
    UnlockCheckTest()
    {
        LoadTables({{"MainMaps", "id,unlock_id,unlock_level\n1003,1002,1\n1004,1003,1\n"}});
        auto link = std::make_unique<TopLayer>();
        topLayer = link.get();
        WindowLink::Install(std::move(link));
        NetPlayer::Create();
        NetStage::Create();
        Receive(Wire::G2U_StageMainInfo{.info = {.nowFinishStageId = 1003}});
        NetStage::sharedInstance().historyFinishStageId = 1002;
        NetPlayer::sharedInstance().playerData().level = NetPlayer::sharedInstance().playerData().curLv = 1;
        UnlockManager::sharedInstance().UI_Init = true;
    }
    ~UnlockCheckTest() override
    {
        ADPushManager::Destroy();
        UnlockManager::Destroy();
        NetStage::Destroy();
        NetPlayer::Destroy();
    }

    /// How many times the stage unlock has been presented since the last call.
    static int StageUnlocksShown()
    {
        std::vector<std::string>& opened = windows().opened;
        const auto shown = std::ranges::count(opened, WindowNames::StageUnlockWindow);
        opened.clear();
        return static_cast<int>(shown);
    }

    TopLayer* topLayer = nullptr;
};

TEST_F(UnlockCheckTest, AStageThatAClearOpensIsPresentedOnceAndOnlyWhenNothingElseIsShown)
{
    UnlockManager& unlocks = UnlockManager::sharedInstance();
    topLayer->isClear = false;
    unlocks.CheckSystemUnlock();
    EXPECT_EQ(StageUnlocksShown(), 0) << "a window is over the lobby";
    topLayer->isClear = true;
    ADPushManager::sharedInstance().isPushing = true;
    unlocks.CheckSystemUnlock();
    EXPECT_EQ(StageUnlocksShown(), 0) << "an offer is on show";
    ADPushManager::sharedInstance().isPushing = false;
    EXPECT_FALSE(unlocks.IsUnlocking);

    unlocks.CheckSystemUnlock();
    EXPECT_EQ(StageUnlocksShown(), 1);
    EXPECT_TRUE(unlocks.IsUnlocking);
    // Its window closes, and the check runs again.
    unlocks.CheckSystemUnlock();
    EXPECT_EQ(StageUnlocksShown(), 0) << "once";
    EXPECT_FALSE(unlocks.IsUnlocking);
}

TEST_F(UnlockCheckTest, AClearPresentsOnlyTheStageThatItOpens)
{
    LoadTables({{"MainMaps", "id,unlock_id,unlock_level\n1003,1002,1\n1004,1001,1\n"}});
    UnlockManager::sharedInstance().CheckSystemUnlock();
    EXPECT_EQ(StageUnlocksShown(), 0) << "the stage after it waits for another";
}

/// A survival time counts on the stage after the last one cleared, which here is 1004, and any time counts on a cleared
/// one.
TEST_F(UnlockCheckTest, ASurvivalTimeIsReachedOnTheNextStageOrOnOneAlreadyCleared)
{
    UnlockManager& unlocks = UnlockManager::sharedInstance();
    Receive(Wire::G2U_StageMainInfo{.info = {.nowFinishStageId = 1003, .nowChallengeStageTime = 40}});
    struct Case {
        int32_t stage, time;
        bool reached;
    };
    for (const Case c : {Case{1004, 40, true}, Case{1004, 41, false}, Case{1003, 999, true}, Case{1001, 999, true},
                         Case{1005, 0, false}}) {
        EXPECT_EQ(unlocks.CheckMainStageSurvialTime(c.stage, c.time), c.reached) << c.stage << " " << c.time;
    }
}

} // namespace
