#include "engine/core/Application.h"
#include "engine/core/Frame.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "engine/ui/images/Image.h"
#include "game/Game.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameSceneManager.h"
#include "game/shell/startup/StartupState.h"
#include "kit/base/states/StateCue.h"
#include "kit/core/presentation/VFXManager.h"
#include "launcher/bundles/DefaultResources.h"
#include "support/game/AssetTest.h"

#include <utility>

namespace TansyGame {
namespace {

using StartupStateTest = Testing::AssetTest;

float LoadingBar()
{
    const Ref<SceneObject> screen = Scenes::Find("[SimpleProgressUI]");
    const Ref<Transform> bar = screen ? screen->transform()->Find("DefaultLoadingUI/Text/Progressor") : nullptr;
    return bar ? bar->GetComponent<Image>()->fillAmount() : -1;
}

/// The start-up's tasks share the frames behind the loading screen, and wait for a default bundle that is still being
/// read, so that what comes next loads from it rather than from the built-in resources.
TEST_F(StartupStateTest, TheBarFollowsTheTasksWhichWaitForTheDefaultBundlesBeforeTheLogin)
{
    // The bundle is asked for in the start-up's first frame of work, before its tasks run, so that it cannot come
    // within that frame.
    bool asked = false;
    Frame::On(Phase::Update).Add([&] {
        if (GameSceneManager::curStateId() == GameStateId::Startup && !std::exchange(asked, true)) {
            Launcher::DefaultResources::sharedInstance()->PreloadFromManifest(
                R"({"Assets/Resources/Default/UI/a.png": "p.ab"})");
        }
    });
    GameSceneManager::sharedInstance().Initialize();
    Frame::On(Phase::Update).Add([] { GameSceneManager::sharedInstance().Update(Time::delta()); });
    RunFrames(3);
    GameSceneManager::curScene()->ChangeToState(GameStateId::Startup, {}, {OrvenKit::ReservedAction::Terminate, true});
    RunFrames(1);
    ASSERT_EQ(GameSceneManager::curStateId(), GameStateId::Startup);
    EXPECT_EQ(Application::loadingPriority(), LoadingPriority::High);

    RunFrames(1);
    ASSERT_TRUE(asked);
    EXPECT_FALSE(StartupState::done()) << "the bundle is still being read";
    EXPECT_EQ(GameSceneManager::curStateId(), GameStateId::Startup);
    const float waiting = LoadingBar();
    EXPECT_GT(waiting, 0);
    EXPECT_LT(waiting, 0.5F);

    EXPECT_TRUE(RunUntil([] { return GameSceneManager::curStateId() == GameStateId::Login; }, 5));
    EXPECT_TRUE(StartupState::done());
    EXPECT_EQ(LoadingBar(), 1);
    ASSERT_TRUE(VFXManager::TryGet());
    EXPECT_EQ(VFXManager::TryGet()->qualityLevel(), VFXQualityLevel::High) << "the effects start at their richest";
    // The login's own loads come and go; once they are done, the start-up's wish for haste is gone with it.
    RunSeconds(2);
    EXPECT_NE(Application::loadingPriority(), LoadingPriority::High);
    GameSceneManager::sharedInstance().OnApplicationQuit();
    // The login window looks for servers, and there are none here.
    log.Take("ServerList.json' failed");
    log.Take("Fallback to local ServerList");
}

} // namespace
} // namespace TansyGame
