#include "engine/core/Dispatcher.h"
#include "engine/core/Frame.h"
#include "engine/core/Time.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "engine/ui/text/Label.h"
#include "game/Game.h"
#include "game/net/Networker.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameSceneManager.h"
#include "game/shell/loading/LevelAssetsLoader.h"
#include "game/shell/loading/LevelLoadingState.h"
#include "game/shell/loading/SceneLoader.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "launcher/screen/SimpleProgressUI.h"
#include "support/game/AssetTest.h"
#include "support/game/Tables.h"

namespace TansyGame {
namespace {

using enum GameStateId;

constexpr int32_t kMeadow = 1;
constexpr int32_t kMissingMap = 2;

constexpr std::string_view kScenes = R"(
    use "objects"
    scene("TestMeadow", {node "SceneRoot" {}})
    scene("Login", {})
    template("Prefab/stone", node "stone" {})
)";

/// The game scene, in the lobby, without windows.
class LevelChanges : public Testing::AssetTest {
protected:
    explicit LevelChanges(std::string_view scenes = kScenes)
    {
        RestartWithContent({{"scenes/test.lua", std::string(scenes)}, {"scenes/login.lua", ""}});
        Testing::LoadSampleTables({{"Maps", "id,mapres\n1,TestMeadow\n2,Nowhere"}});
        GameSceneManager::sharedInstance().Initialize();
        Frame::On(Phase::Update).Add([] { GameSceneManager::sharedInstance().Update(Time::delta()); });
        RunFrames(3);
        GameSceneManager::curScene()->ChangeToState(Lobby, {}, {ReservedAction::Terminate, true});
        RunFrames(2);
    }

    void TearDown() override
    {
        GameSceneManager::sharedInstance().OnApplicationQuit();
        AssetTest::TearDown();
    }

    static void GoToMap(int32_t mapId, LevelLoadingState::Action onFinish = nullptr)
    {
        LevelLoadingState::LoadingArgs args;
        args.toStateId = World;
        args.mapId = mapId;
        args.onFinish = std::move(onFinish);
        LevelLoadingState::PostChangeState(args);
    }

    /// The states that come to the top in the next seconds.
    std::vector<GameStateId> StatesVisited()
    {
        std::vector<GameStateId> visited;
        GameStateId last = GameSceneManager::curStateId();
        for (int frame = 0; frame < 400; ++frame) {
            RunFrames(1);
            Dispatcher::WaitForWorkers();
            if (std::exchange(last, GameSceneManager::curStateId()) != GameSceneManager::curStateId()) {
                visited.push_back(last);
            }
        }
        return visited;
    }
};

TEST_F(LevelChanges, LoadsABattleWhileTheServersMessagesWait)
{
    EXPECT_EQ(EngineUtils::GetActiveSceneName(), "Lobby");
    std::vector<GameStateId> finishedIn;
    GoToMap(kMeadow, [&] { finishedIn.push_back(GameSceneManager::curStateId()); });
    RunFrames(3);
    EXPECT_GT(Networker::sharedInstance().GetSkipFrame(), 0);
    EXPECT_EQ(Application::loadingPriority(), LoadingPriority::High);

    EXPECT_EQ(StatesVisited(), std::vector{World});
    EXPECT_EQ(finishedIn, std::vector{World});
    EXPECT_TRUE(SceneLoader::GetSceneRoot("TestMeadow"));
    EXPECT_EQ(SceneLoader::current(), "Assets/Scenes/output/TestMeadow.scene");
    EXPECT_EQ(Networker::sharedInstance().GetSkipFrame(), 0);
    EXPECT_EQ(Application::loadingPriority(), LoadingPriority::Low);

    // The same map again keeps its scene.
    const Ref<SceneObject> root = SceneLoader::GetSceneRoot("TestMeadow");
    GoToMap(kMeadow);
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, World}));
    EXPECT_TRUE(root);
}

TEST_F(LevelChanges, AChangeDuringAnotherWaitsForItsEnd)
{
    GoToMap(kMeadow);
    RunFrames(3);
    LevelLoadingState::ChangeState(Lobby);
    LevelLoadingState::ChangeState(Lobby);
    EXPECT_EQ(StatesVisited(), (std::vector{World, LevelLoading, Lobby}));
    EXPECT_EQ(EngineUtils::GetActiveSceneName(), "Lobby");

    // Loading the level that is there already must not lose its new record.
    LevelLoadingState::ChangeState(Lobby);
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, Lobby}));
    EXPECT_EQ(SceneLoader::current(), "Assets/Scenes/output/Lobby.scene");
}

TEST_F(LevelChanges, ALevelThatDoesNotLoadLeadsBackToTheLogin)
{
    GoToMap(kMissingMap, [] { FAIL() << "The change did not happen."; });
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, Login}));
    EXPECT_EQ(EngineUtils::GetActiveSceneName(), "Login");
    EXPECT_EQ(log.Take("The change from Lobby to World failed at 'Load level'"), 1);
    EXPECT_GT(log.Take("Nowhere"), 0);
}

TEST_F(LevelChanges, QuittingNeedsNoArguments)
{
    GameSceneManager::curScene()->OnQuitToLogin();
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, Login}));
}

TEST_F(LevelChanges, PreloadedAssetsAreHeldUntilTheyAreUnloaded)
{
    const Ref<LevelAssetsLoader> loader = LevelAssetsLoader::sharedInstance();
    EXPECT_EQ(loader->progress(), 1);
    EXPECT_TRUE(loader->PushLoadItem("Prefab/stone", PreloadType::Prefab));
    EXPECT_FALSE(loader->PushLoadItem("Prefab/stone", PreloadType::Prefab));
    EXPECT_TRUE(loader->PushLoadItem("chime", PreloadType::SFX));
    EXPECT_EQ(loader->progress(), 0);

    GoToMap(kMeadow);
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, World}));
    EXPECT_FALSE(loader->isLoading());
    const HandleRef<PrefabPool> pool = SceneObjectPool::TryGetPool(PoolName::Default)->GetPrefabPool("Prefab/stone");
    EXPECT_EQ(pool->strongRefCount(), 1);
    loader->Unload();
    EXPECT_EQ(pool->strongRefCount(), 0);
}

/// A package whose login level is damaged.
class WithoutTheLoginLevel : public LevelChanges {
protected:
    WithoutTheLoginLevel() : LevelChanges("") {}
};

TEST_F(WithoutTheLoginLevel, TheLoadingScreenSaysSoAndTheGameEnds)
{
    Launcher::SimpleProgressUI::Open();
    GameSceneManager::curScene()->ChangeToState(Login, {}, {ReservedAction::Terminate, true});
    RunSeconds(1);
    EXPECT_EQ(log.Take("Load 'Assets/Scenes/output/Login.scene'"), 1);
    EXPECT_EQ(log.Take("The scene 'Login' is neither built in nor in an open bundle."), 1);
    const Ref<Label> line =
        Scenes::Find("[SimpleProgressUI]")->transform()->Find("DefaultLoadingUI/Text/Value")->GetComponent<Label>();
    EXPECT_TRUE(line->text().starts_with("The game's files are damaged."));
    EXPECT_FALSE(Application::isQuitRequested());
    RunSeconds(4.5);
    EXPECT_TRUE(Application::isQuitRequested());
}

} // namespace
} // namespace TansyGame
