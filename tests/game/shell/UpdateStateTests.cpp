#include "engine/core/Frame.h"
#include "engine/core/Time.h"
#include "game/Game.h"
#include "game/shell/GameSceneManager.h"
#include "launcher/env/ApplicationWorkingEnv.h"
#include "support/game/AssetTest.h"

namespace TansyGame {
namespace {

using UpdateStateTest = Testing::AssetTest;

TEST_F(UpdateStateTest, NamesTheContentRootOfTheWorkingEnvironment)
{
    GameSceneManager::sharedInstance().Initialize();
    Frame::On(Phase::Update).Add([] { GameSceneManager::sharedInstance().Update(Time::delta()); });
    EXPECT_TRUE(RunUntil([this] { return log.Contains("Default_CdnRoot: "); }, 30));
    const auto env = Launcher::ApplicationWorkingEnv::TryGetData();
    ASSERT_TRUE(env && !env->cdn.empty());
    EXPECT_EQ(log.Count("CDN Root: '" + env->cdn + "'"), 1);
    EXPECT_EQ(log.Count("Default_CdnRoot: '" + env->cdn + "'"), 1);
    GameSceneManager::sharedInstance().OnApplicationQuit();
}

} // namespace
} // namespace TansyGame
