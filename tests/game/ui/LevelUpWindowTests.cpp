#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/IconFlyWindow.h"
#include "game/ui/lobby/LevelUpWindow.h"
#include "support/game/WindowTest.h"

namespace TansyGame {
namespace {

class LevelUp : public Testing::WindowTest {
protected:
    LevelUp()
    {
        NetPlayer::Create();
        NetItem::Create();
    }

    static PlayerData& player() { return NetPlayer::sharedInstance().playerData(); }
};

TEST_F(LevelUp, SumsTheRewardsOfEveryLevelGainedAndHandsThemOverOnlyThroughItsButton)
{
    // Each level from 2 on gives 10 energy and 20 diamonds.
    player().level = 2;
    player().curLv = 5;
    using Rewards = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(LevelUpWindow::GetRewards(), (Rewards{{102, 30}, {202, 60}}));

    // An earlier grant's gold has landed already.
    IconFlyDataManager::ClearFlyFromCache();
    IconFlyDataManager::RegisterFlyIconFromItem(201, manager->transform());
    Open(WindowIDsStatic::LevelUpWindow());
    Screenshot("level_up");
    EXPECT_EQ(TextOf("LevelUpWindow/Level"), "5");
    EXPECT_EQ(TextOf("LevelUpWindow/AwardsList/#1/Num"), "30");
    EXPECT_EQ(TextOf("LevelUpWindow/AwardsList/#2/Num"), "60");
    // As the button hands them over, each reward flies from its own cell, and nothing of the earlier grant.
    const FlyIconMap& from = IconFlyDataManager::fromItems();
    EXPECT_EQ(from.Count(), 2);
    ASSERT_TRUE(from.ContainsKey(102) && from.ContainsKey(202));
    EXPECT_EQ(from[102].obj.get(), Node("LevelUpWindow/AwardsList/#1").get());
    EXPECT_EQ(from[202].obj.get(), Node("LevelUpWindow/AwardsList/#2").get());

    // Closed another way, the level stays unacknowledged.
    manager->Close(WindowIDsStatic::LevelUpWindow());
    Settle();
    EXPECT_EQ(player().level, 2);

    Open(WindowIDsStatic::LevelUpWindow());
    Tap("LevelUpWindow/BtnBack");
    EXPECT_EQ(player().level, 5);
    EXPECT_FALSE(Exists("LevelUpWindow"));
}

TEST_F(LevelUp, LevelsWithoutARowGiveNothing)
{
    player().level = 30;
    player().curLv = 32;
    EXPECT_TRUE(LevelUpWindow::GetRewards().empty());
}

} // namespace
} // namespace TansyGame
