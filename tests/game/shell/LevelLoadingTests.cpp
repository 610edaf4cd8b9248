#include "engine/core/Clock.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Frame.h"
#include "engine/core/Time.h"
#include "engine/core/types/Enum.h"
#include "engine/platform/Files.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "engine/ui/text/Label.h"
#include "game/Game.h"
#include "game/assets/SceneLoader.h"
#include "game/assets/UserAssetUsageScope.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/stages/BattleCache.h"
#include "game/login/LoginPrefs.h"
#include "game/net/NetShell.h"
#include "game/net/Networker.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameSceneManager.h"
#include "game/shell/loading/LevelAssetsLoader.h"
#include "game/shell/loading/LevelLoadingState.h"
#include "game/shell/loading/LoadingSteps.h"
#include "game/shell/states/LobbyState.h"
#include "game/shell/states/LoginState.h"
#include "game/tools/AudioAPIWrapper.h"
#include "game/ui/framework/WindowID.h"
#include "game/ui/framework/WindowIDsStatic.h"
#include "game/ui/widgets/UIText.h"
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/memory/AssetMemoryRecordsManager.h"
#include "kit/core/assets/records/AssetReference.h"
#include "kit/core/assets/spawning/PrefabPool.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/gfx/particles/VFXParticleSystemPool.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "launcher/screen/SimpleProgressUI.h"
#include "support/engine/LogLines.h"
#include "support/game/AssetTest.h"
#include "support/game/Lobby.h"
#include "support/game/Tables.h"
#include "support/game/WindowTest.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace TansyGame {
namespace {

using enum GameStateId;

constexpr int32_t kMeadow = 1;
constexpr int32_t kMissingMap = 2;
constexpr int32_t kMapWithoutLevel = 3;
constexpr int32_t kCachedMeadow = 4;

/// The game scene, in the lobby, without windows.
class LevelChanges : public Testing::AssetTest {
protected:
    LevelChanges() : LevelChanges(std::map<std::string, std::string>()) {}

    /// `content` adds to the test's files, or takes the place of the game's.
    explicit LevelChanges(std::map<std::string, std::string> content)
    {
        content.emplace("scenes/test.lua", R"(
            use "objects"
            scene("TestMeadow", {node "SceneRoot" {}})
            scene("CachedMeadow", {node "SceneRoot" {
                component "SceneObjectCache" {m_memory = {lightProbes = 100, staticBatchingMeshes = 3, others = 20}},
            }})
            scene("Login", {})
            template("Prefab/stone", node "stone" {})
            for i = 1, 4 do template("VFX/test/spark" .. i, node "spark" {}) end
            template("Prefab/role/monster/m_9", node "m_9" {})
            template("Default/PlaceHolder/Model/PlaceHolder_monster", node "hidden monster" {})
            template("ScriptableObjects/Preload/LevelCommonPreloadList", node "list" {
                component "GOU_AssetPathList" {m_pathList = {
                    {assetPath = {fullPath = "Assets/Resources/Prefab/stone.prefab", loaderType = "Prefab", path = "Prefab/stone"}},
                    {assetPath = {fullPath = "Assets/Resources/Sound/chime.wav", loaderType = "SFX", path = "chime"}},
                }},
            })
        )");
        content.emplace("scenes/login.lua", "");
        RestartWithContent(content);
        Testing::LoadSampleTables({{"Maps", "id,mapres\n1,TestMeadow\n2,Nowhere\n3,\n4,CachedMeadow"}});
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
    // The world asks its battle to start, which a bare map without arguments declines.
    EXPECT_EQ(log.Take(BattleScene::kNoArgumentsLine), 1);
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

/// The battle's camera rig has lost its follow camera.
class LevelChangesWithoutARig : public LevelChanges {
protected:
    LevelChangesWithoutARig()
        : LevelChanges({{"templates/camera.lua", R"(
            use "objects"
            template("Default/System/Main Camera", node "Main Camera" {tag = "MainCamera", component "Camera" {}})
            template("Base/VCamera", node "VCamera" {})
        )"}})
    {}
};

TEST_F(LevelChangesWithoutARig, TheWorldIsEnteredButItsBattleNeverStarts)
{
    GoToMap(kMeadow);
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, World}));
    EXPECT_EQ(log.Count(BattleScene::kNoArgumentsLine), 0);
    EXPECT_EQ(Application::loadingPriority(), LoadingPriority::Low);
}

TEST_F(LevelChanges, ALevelWithASceneCacheIsWeighedByItsRecordUntilItGoes)
{
    if (!AssetMemoryRecordsManager::valid()) {
        AssetMemoryRecordsManager::Create();
    }
    SceneLoader::SetMemoryTracingEnabled(true);
    const auto levelRecords = [] {
        std::vector<AssetMemoryRecordsManager::AssetRef> all;
        AssetMemoryRecordsManager::sharedInstance().GetAll(all);
        std::erase_if(all, [](const auto& record) { return record.type() != AssetType::Level; });
        return all;
    };
    GoToMap(kCachedMeadow);
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, World}));
    const auto held = levelRecords();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].sid(), "Runtime Level[-1]: 'CachedMeadow'");
    EXPECT_EQ(held[0].size(), 123);
    EXPECT_EQ(held[0].obj(), SceneLoader::GetSceneRoot("CachedMeadow"));

    GoToMap(kMeadow);
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, World}));
    EXPECT_TRUE(levelRecords().empty()) << "a level without a cache has no record, and the old one went with it";
}

TEST_F(LevelChanges, AChangeDuringAnotherWaitsForItsEnd)
{
    std::vector<GameStateId> finishedIn;
    GoToMap(kMeadow, [&] { finishedIn.push_back(GameSceneManager::curStateId()); });
    RunFrames(3);
    LevelLoadingState::ChangeState(Lobby);
    LevelLoadingState::ChangeState(Lobby);
    EXPECT_EQ(StatesVisited(), (std::vector{World, LevelLoading, Lobby}));
    EXPECT_EQ(EngineUtils::GetActiveSceneName(), "Lobby");
    EXPECT_EQ(finishedIn, std::vector{World}) << "the first change finishes, once, before the next begins";

    // Loading the level that is there already must not lose its new record. Where a battle's map is kept, the lobby
    // comes back afresh.
    const Ref<Scene> lobby = Scenes::FindScene("Lobby");
    ASSERT_TRUE(lobby);
    LevelLoadingState::ChangeState(Lobby);
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, Lobby}));
    EXPECT_EQ(SceneLoader::current(), "Assets/Scenes/output/Lobby.scene");
    EXPECT_FALSE(lobby);
    EXPECT_TRUE(Scenes::FindScene("Lobby"));
}

TEST_F(LevelChanges, ALevelsRecordIsHeldWhileItsSceneIsAndGoesWithItsSceneOrTheNext)
{
    const std::string meadow = "Assets/Scenes/output/TestMeadow.scene";
    const std::string cached = "Assets/Scenes/output/CachedMeadow.scene";
    // A record that stands for a level by another path than its scene's, as one that comes from no bundle may.
    const std::string elsewhere = "Assets/Scenes/output/Elsewhere.scene";
    struct Step {
        std::string scene;
        /// Empty: the record held already is handed in again.
        std::string newRecord;
        bool async;
        std::string current;
    };
    const Step steps[] = {
        {"TestMeadow", meadow, false, meadow},       {"CachedMeadow", cached, true, cached},
        {"TestMeadow", elsewhere, false, elsewhere}, {"CachedMeadow", "", false, elsewhere},
        {"TestMeadow", "", true, elsewhere},         {"CachedMeadow", meadow, true, meadow},
    };
    SceneLoader::LevelAsset held;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.scene + " " + step.newRecord);
        const SceneLoader::LevelAsset previous = held;
        if (!step.newRecord.empty()) {
            held = step.newRecord == elsewhere ? SceneLoader::MakeEmptyRecord(elsewhere) : ABMApi::Load(step.newRecord);
            ASSERT_TRUE(held);
        }
        if (step.async) {
            ASSERT_TRUE(SceneLoader::LoadSceneAsync(step.scene, held));
        } else {
            ASSERT_TRUE(SceneLoader::LoadScene(step.scene, held));
        }
        RunFrames(10);
        ASSERT_TRUE(SceneLoader::GetSceneRoot(step.scene));
        EXPECT_EQ(SceneLoader::current(), step.current);
        EXPECT_TRUE(held);
        EXPECT_EQ(static_cast<bool>(previous), previous == held) << "a record taken over is let go";
    }
    SceneLoader::CloseScene();
    EXPECT_EQ(SceneLoader::current(), "");
    EXPECT_FALSE(held);
}

TEST_F(LevelChanges, ALevelThatDoesNotLoadLeadsBackToTheLogin)
{
    GoToMap(kMissingMap, [] { FAIL() << "The change did not happen."; });
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, Login}));
    EXPECT_EQ(EngineUtils::GetActiveSceneName(), "Login");
    EXPECT_EQ(log.Take("The change from Lobby to World failed at 'Load level'"), 1);
    EXPECT_GT(log.Take("Nowhere"), 0);
}

TEST_F(LevelChanges, ABattleWeighsItsLevelLoadEvenWithoutALevelAndReportsMemoryAroundIt)
{
    const auto count = [](std::string_view text) {
        const std::string logged = LogFileText();
        int32_t found = 0;
        for (size_t at = logged.find(text); at != std::string::npos; at = logged.find(text, at + 1)) {
            ++found;
        }
        return found;
    };
    GoToMap(kMeadow);
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, World}));
    EXPECT_EQ(count("ReportMemoryStat:"), 3);
    EXPECT_EQ(count("]: Load level done"), 1);

    GameSceneManager::curScene()->ChangeToState(Lobby, {}, {ReservedAction::Terminate, true});
    RunFrames(2);
    GoToMap(kMapWithoutLevel);
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, World}));
    EXPECT_EQ(count("]: Load level done"), 2);
    EXPECT_EQ(count("ReportMemoryStat:"), 4) << "without a level only the scene objects' step reports";
}

/// The loading bar fills as the level's bundles come and then as its scene does, and never goes back.
TEST_F(LevelChanges, ALevelsProgressGoesFromItsBundlesToItsSceneWithoutGoingBack)
{
    const LoadingTask::ProgressFunction load = LoadingSteps::LoadLevel("CachedMeadow");
    std::vector<float> seen;
    LoadingTask::Step step{LoadingTask::State::Loading, 0};
    for (int32_t frame = 0; frame < 400 && step.state == LoadingTask::State::Loading; ++frame) {
        step = load(LoadingTask::State::Loading);
        seen.push_back(step.progress);
        RunFrames(1);
        Dispatcher::WaitForWorkers();
    }
    EXPECT_EQ(step.state, LoadingTask::State::Done);
    EXPECT_TRUE(std::ranges::is_sorted(seen)) << testing::PrintToString(seen);
    EXPECT_EQ(seen.back(), 1.0F);
}

TEST_F(LevelChanges, TheLobbyPlaysItsMusic)
{
    AudioAPIWrapper::InitMusicState();
    GoToMap(kMeadow);
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, World}));
    EXPECT_NE(AudioAPIWrapper::CurMusic(), LobbyState::Music);
    GameSceneManager::curScene()->ChangeToState(Lobby, {}, {ReservedAction::Terminate, true});
    RunFrames(2);
    EXPECT_EQ(AudioAPIWrapper::CurMusic(), LobbyState::Music);
}

TEST_F(LevelChanges, ABattlesMapPlaysItsOwnMusicAndOneWithoutAnyIsSilent)
{
    ASSERT_TRUE(UniSoundSystem::sharedInstance()) << "the sound system, up";
    AudioAPIWrapper::InitMusicState();
    constexpr int32_t kLoudMeadow = 5;
    Testing::LoadSampleTables({{"Maps", "id,mapres,music\n1,TestMeadow,\n5,TestMeadow,battle\n"}});
    GoToMap(kLoudMeadow);
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, World}));
    EXPECT_EQ(AudioAPIWrapper::GetCurrentMusic(), "battle");
    GoToMap(kMeadow);
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, World}));
    EXPECT_EQ(AudioAPIWrapper::GetCurrentMusic(), "");

    // The battle's music ends with the battle, not under the loading screen on the way back to the lobby.
    GoToMap(kLoudMeadow);
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, World}));
    LevelLoadingState::ChangeState(Lobby);
    std::vector<std::string> heard;
    for (int32_t frame = 0; frame < 400 && GameSceneManager::curStateId() != Lobby; ++frame) {
        if (heard.empty() || heard.back() != AudioAPIWrapper::GetCurrentMusic()) {
            heard.push_back(AudioAPIWrapper::GetCurrentMusic());
        }
        RunFrames(1);
        Dispatcher::WaitForWorkers();
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"battle", ""}));
    log.Take(BattleScene::kNoArgumentsLine);
}

// A sign-out forgets how the player signed in, so that the next login asks afresh; a return to the login that is no
// sign-out keeps it.
TEST_F(LevelChanges, OnlyASignOutForgetsHowThePlayerSignedIn)
{
    for (const bool signsOut : {false, true}) {
        SCOPED_TRACE(signsOut);
        LocalPrefs::SetString(LoginPrefs::PrefsKey_Login_Mode, "Guest");
        LevelLoadingState::ChangeStateToLogin(nullptr, false, signsOut);
        EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, Login}));
        EXPECT_EQ(LoginPrefs::GetLoginMode(), signsOut ? "" : "Guest");
        GameSceneManager::curScene()->ChangeToState(Lobby, {}, {ReservedAction::Terminate, true});
        RunFrames(2);
    }
}

// The battle starts once the loading bar has caught up with the load, so that the last the player sees of it is full.
TEST_F(LevelChanges, ABattleStartsOnceTheLoadingBarReadsFull)
{
    Testing::StartWindows();
    GoToMap(kMeadow);
    std::string shown;
    for (int32_t frame = 0; frame < 400 && GameSceneManager::curStateId() != World; ++frame) {
        if (WindowIDsStatic::LoadingWindow()->HasWindowInstance()) {
            for (const Ref<UIText> text :
                 WindowIDsStatic::LoadingWindow()->windowInstance()->GetComponentsInChildren<UIText>()) {
                if (text->sceneObject()->name() == "ProgressText") {
                    shown = text->text();
                }
            }
        }
        RunFrames(1);
        Dispatcher::WaitForWorkers();
    }
    EXPECT_EQ(GameSceneManager::curStateId(), World);
    EXPECT_EQ(shown, "100%");
    log.Take(BattleScene::kNoArgumentsLine);
}

/// The bar eases towards what the loads have done, and once they are all done it fills at once, so that the battle is
/// not kept waiting for it.
TEST_F(LevelChanges, OnceTheLoadsAreDoneTheBarFillsWithinATenthOfASecond)
{
    GoToMap(kMeadow);
    const Shared<LevelLoadingState> state = GameSceneManager::curScene()->GetLoadedState<LevelLoadingState>();
    ASSERT_TRUE(state);
    int32_t nearlyFull = -1;
    int32_t full = -1;
    for (int32_t frame = 0; frame < 400 && full < 0; ++frame) {
        RunFrames(1);
        Dispatcher::WaitForWorkers();
        if (nearlyFull < 0 && state->showProgress() >= 0.8F) {
            nearlyFull = frame;
        }
        if (state->showProgress() == 1) {
            full = frame;
        }
    }
    ASSERT_GE(nearlyFull, 0);
    EXPECT_LE(full - nearlyFull, 6);
    EXPECT_TRUE(RunUntil([] { return GameSceneManager::curStateId() == World; }, 1));
    log.Take(BattleScene::kNoArgumentsLine);
}

/// Each level's windows are loaded as the level loads, so that they open at once, and the windows of the level left go.
TEST_F(LevelChanges, EachLevelsWindowsAreLoadedAheadAndThoseOfTheLevelLeftGo)
{
    Testing::StartWindows();
    const auto loaded = [](Ref<GroupID> group) {
        std::vector<std::string> names;
        for (const Ref<WindowID>& id : WindowIDsStatic::Values()) {
            if (id->groupID == group && id->HasWindowInstance()) {
                names.push_back(id->name());
            }
        }
        return names;
    };
    GoToMap(kMeadow);
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, World}));
    const std::vector<std::string> battle = loaded(GroupIDsStatic::BattleGroup());
    EXPECT_FALSE(battle.empty());
    EXPECT_EQ(loaded(GroupIDsStatic::MainGroup()), std::vector<std::string>());

    LevelLoadingState::ChangeState(Lobby);
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, Lobby}));
    // Also a window that the lobby does not open by itself, as the bag.
    const std::vector<std::string> lobby = loaded(GroupIDsStatic::MainGroup());
    EXPECT_NE(std::ranges::find(lobby, "BagWindow"), lobby.end());
    EXPECT_EQ(loaded(GroupIDsStatic::BattleGroup()), std::vector<std::string>());

    GoToMap(kMeadow);
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, World}));
    EXPECT_EQ(loaded(GroupIDsStatic::BattleGroup()), battle);
    EXPECT_EQ(loaded(GroupIDsStatic::MainGroup()), std::vector<std::string>());
    log.Take(BattleScene::kNoArgumentsLine);
}

/// The way to the login passes through the empty level, which frees what the last level held, once a minute has gone
/// since the last change ended, and not on a change that follows close on another.
TEST_F(LevelChanges, TheWayToTheLoginEmptiesTheLevelOnlyAMinuteAfterTheLastChange)
{
    const std::string emptied = StringUtils::Format(SceneLoader::kLoadSceneLine, SceneLoader::kEmptyScene);
    // The game has run for more than a minute, which counts from the end of each change, not from the start.
    RunSeconds(61);
    for (const double stay : {1.0, 61.0}) {
        SCOPED_TRACE(stay);
        GoToMap(kMeadow);
        EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, World}));
        RunSeconds(stay);
        log.Take(emptied);
        LevelLoadingState::ChangeStateToLogin(nullptr, true, false);
        EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, Login}));
        EXPECT_EQ(log.Take(emptied), stay > 60 ? 1 : 0);
        GameSceneManager::curScene()->ChangeToState(Lobby, {}, {ReservedAction::Terminate, true});
        RunFrames(2);
    }
    log.Take(BattleScene::kNoArgumentsLine);
    log.Take("ServerList.json' failed");
    log.Take("Fallback to local ServerList");
}

TEST_F(LevelChanges, QuittingNeedsNoArguments)
{
    GameSceneManager::curScene()->OnQuitToLogin();
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, Login}));
}

TEST_F(LevelChanges, AQuitForgetsTheServersAddressAndAtTheLoginDoesNothing)
{
    Networker& net = Networker::sharedInstance();
    ASSERT_TRUE(net.SetIPAddress("10.1.2.3", 20001));
    GameSceneManager::curScene()->OnQuitToLogin();
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, Login}));
    EXPECT_FALSE(net.hasConnectionInfo()) << "the next login chooses its server afresh";

    ASSERT_TRUE(net.SetIPAddress("10.1.2.3", 20001));
    GameSceneManager::curScene()->OnQuitToLogin();
    EXPECT_EQ(StatesVisited(), std::vector<GameStateId>()) << "the login is not loaded again";
    EXPECT_TRUE(net.hasConnectionInfo());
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

// Outside a level's loading the preloads start one a frame, so as not to hold up the game; while a level loads, with
// the loads first, they all start in the frame.
TEST_F(LevelChanges, PreloadsStartOneAFrameUnlessALevelIsLoading)
{
    const Ref<LevelAssetsLoader> loader = LevelAssetsLoader::sharedInstance();
    for (const bool isLevelLoading : {false, true}) {
        SCOPED_TRACE(isLevelLoading);
        std::optional<EngineUtils::BackgroundLoadingPriority::Key> urgent;
        if (isLevelLoading) {
            urgent = EngineUtils::BackgroundLoadingPriority::Push(LoadingPriority::High).first;
        }
        for (const char* path : {"Prefab/stone", "Prefab/role/monster/m_9", "chime"}) {
            loader->PushLoadItem(path, PreloadType::Generic);
        }
        RunFrames(1);
        EXPECT_EQ(loader->isLoading(), !isLevelLoading);
        RunFrames(3);
        EXPECT_FALSE(loader->isLoading());
        loader->Unload();
        if (urgent) {
            urgent->Dispose();
        }
    }
}

/// An effect's pool is filled ahead with as many instances as the item asks for, up to its high water level, and the
/// pool keeps that stock while the level lasts.
TEST_F(LevelChanges, AnEffectsPoolIsFilledAheadUpToItsHighWaterLevel)
{
    ASSERT_TRUE(VFXManager::Create());
    const Ref<LevelAssetsLoader> loader = LevelAssetsLoader::sharedInstance();
    struct Case {
        PreloadPoolSize size;
        int32_t made, high, average;
    };
    const Case cases[] = {
        {{.num = 3, .avg = 2, .max = 5}, 5, 5, 2},
        {{.num = 6, .avg = 2, .max = 4}, 4, 4, 2},
        {{.num = 2, .avg = 7, .max = 3}, 3, 7, 3},
        {{.num = 0, .avg = 2, .max = 4}, 0, 0, 0},
    };
    std::vector<HandleRef<PrefabPool>> pools;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        const std::string path = "test/spark" + std::to_string(i + 1);
        ASSERT_TRUE(loader->PushLoadItem(path, PreloadType::VFXPoolSetup, 0, c.size));
        EXPECT_TRUE(RunUntil([&] { return !loader->isLoading(); }, 2));
        HandleRef<AssetReference> effect = AssetLoader::PreloadVFX(path);
        ASSERT_TRUE(effect && effect->prefabPool());
        const HandleRef<PrefabPool> pool = effect->prefabPool();
        EXPECT_EQ(pool->freeCount(), c.made);
        EXPECT_EQ(pool->settings().waterLevelHigh, c.high);
        EXPECT_EQ(pool->settings().waterLevelAvg, c.average);
        pools.push_back(pool);
        AssetLoader::ReleaseAssetHandle(effect);
    }
    // The level's end gives the pools back their ordinary levels.
    loader->Unload();
    for (const HandleRef<PrefabPool>& pool : pools) {
        if (pool) {
            EXPECT_EQ(pool->settings().waterLevelHigh, 0);
            EXPECT_EQ(pool->settings().waterLevelAvg, 0);
        }
    }
}

/// The loader's progress counts half for the items started and half for their loads that have come in, so that the bar
/// neither stands still while the loads run nor reads full before they are done.
TEST_F(LevelChanges, ThePreloadsProgressCountsTheLoadsUnderWayAsHalfDone)
{
    ASSERT_TRUE(VFXManager::Create());
    const Ref<LevelAssetsLoader> loader = LevelAssetsLoader::sharedInstance();
    const EngineUtils::BackgroundLoadingPriority::Key urgent =
        EngineUtils::BackgroundLoadingPriority::Push(LoadingPriority::High).first;
    for (const char* path : {"Prefab/stone", "Prefab/role/monster/m_9"}) {
        loader->PushLoadItem(path, PreloadType::Prefab);
    }
    loader->PushLoadItem("test/spark1", PreloadType::VFX);
    EXPECT_EQ(loader->progress(), 0);
    // All three start in the frame, and what they read comes in from the next one at the earliest.
    RunFrames(1);
    ASSERT_TRUE(loader->isLoading());
    EXPECT_EQ(loader->progress(), 0.5F);
    float last = 0.5F;
    for (int32_t frame = 0; frame < 300 && loader->isLoading(); ++frame) {
        EXPECT_LT(loader->progress(), 1);
        EXPECT_GE(loader->progress(), last);
        last = loader->progress();
        // One frame, once the reads under way have come in, so that a busy machine's slow disk does not outlast the
        // frames.
        RunSeconds(options.drivenFrameSeconds);
    }
    EXPECT_FALSE(loader->isLoading());
    EXPECT_EQ(loader->progress(), 1);

    // A later batch counts its own loads, not those of the batch before.
    loader->PushLoadItem("test/spark2", PreloadType::VFX);
    loader->PushLoadItem("test/spark3", PreloadType::VFX);
    RunFrames(1);
    ASSERT_TRUE(loader->isLoading());
    EXPECT_EQ(loader->progress(), 0.5F);
    EXPECT_TRUE(RunUntil([&] { return !loader->isLoading(); }, 5));
    loader->Unload();
    EngineUtils::BackgroundLoadingPriority::Pop(urgent);
}

/// The loader stops waiting for a load after fifteen seconds, or thirty while loading is urgent, and says so.
TEST_F(LevelChanges, ThePreloadsWaitForALoadFifteenSecondsOrThirtyWhileUrgent)
{
    const Ref<LevelAssetsLoader> loader = LevelAssetsLoader::sharedInstance();
    struct Case {
        bool urgent;
        double seconds;
        bool givenUp;
    };
    for (const Case& c : {Case{false, 15, false}, Case{false, 16, true}, Case{true, 30, false}, Case{true, 31, true}}) {
        SCOPED_TRACE(testing::Message() << c.urgent << " " << c.seconds);
        std::optional<EngineUtils::BackgroundLoadingPriority::Key> urgent;
        if (c.urgent) {
            urgent = EngineUtils::BackgroundLoadingPriority::Push(LoadingPriority::High).first;
        }
        loader->PushLoadItem("Prefab/stone", PreloadType::Prefab);
        RunFrames(1);
        ASSERT_TRUE(loader->isLoading());
        // The load is still on its way when the next frame looks at it.
        Clock::Advance(c.seconds);
        RunFrames(1);
        EXPECT_EQ(log.Take(Testing::HeadOf(LevelAssetsLoader::kLoadTimedOutLine)), c.givenUp ? 1 : 0);
        EXPECT_EQ(loader->isLoading(), !c.givenUp);
        loader->Unload();
        if (urgent) {
            urgent->Dispose();
        }
    }
}

/// Once a level's preloads are done, the particle systems' stock is set by the effects' quality: the richer, the
/// larger.
TEST_F(LevelChanges, TheParticleStockFollowsTheEffectsQualityOnceThePreloadsAreDone)
{
    const Ref<VFXManager> effects = VFXManager::Create();
    ASSERT_TRUE(effects);
    const Ref<LevelAssetsLoader> loader = LevelAssetsLoader::sharedInstance();
    for (const auto [quality, stock] : {std::pair{VFXQualityLevel::High, 800}, std::pair{VFXQualityLevel::Middle, 600},
                                        std::pair{VFXQualityLevel::Low, 400}}) {
        SCOPED_TRACE(Engine::EnumName(quality));
        effects->SetQualityLevel(quality);
        loader->PushLoadItem("Prefab/stone", PreloadType::Generic);
        EXPECT_TRUE(RunUntil([&] { return !loader->isLoading(); }, 1));
        RunFrames(1);
        EXPECT_EQ(Gfx::VFXParticleSystemPool::sharedInstance()->waterLevelFreeCount(), stock);
        loader->Unload();
    }
}

TEST_F(LevelChanges, TheCommonListPreloadsItsTemplatesAndEffectsOnly)
{
    const Ref<LevelAssetsLoader> loader = LevelAssetsLoader::sharedInstance();
    loader->BuildLoadingItems_Common();
    EXPECT_FALSE(loader->PushLoadItem("Prefab/stone", PreloadType::Prefab)) << "it is listed already";
    EXPECT_TRUE(loader->PushLoadItem("chime", PreloadType::SFX)) << "a sound of the list is left to others";
}

TEST_F(LevelChanges, OnTheWayToTheLoginTheLoadingWindowGoesWithItsGroupFromTheLobbyOnly)
{
    const Ref<WindowsManager> manager = Testing::StartWindows();
    const Ref<WindowID> loading = WindowIDsStatic::LoadingWindow();
    struct Closed {
        int32_t frames = 0;
        float seconds = 0;
        bool loaded = false;
    };
    // From the arrival in the login until the loading window is no longer open.
    const auto toLogin = [&] {
        LevelLoadingState::ChangeStateToLogin(nullptr, false, false);
        for (int frame = 0; frame < 400 && GameSceneManager::curStateId() != Login; ++frame) {
            RunFrames(1);
            Dispatcher::WaitForWorkers();
        }
        EXPECT_EQ(GameSceneManager::curStateId(), Login);
        EXPECT_TRUE(manager->IsWindowOpen(loading));
        Closed closed;
        for (; closed.frames < 100 && manager->IsWindowOpen(loading); ++closed.frames) {
            RunFrames(1);
            closed.seconds += Time::delta();
        }
        closed.loaded = loading->HasWindowInstance();
        return closed;
    };

    const Closed fromLobby = toLogin();
    EXPECT_LE(fromLobby.frames, 2);
    EXPECT_FALSE(fromLobby.loaded);

    GoToMap(kMeadow);
    EXPECT_EQ(StatesVisited(), (std::vector{LevelLoading, World}));
    const Closed fromWorld = toLogin();
    EXPECT_GT(fromWorld.frames, 2);
    EXPECT_NEAR(fromWorld.seconds, 0.2F, 0.05F);
    EXPECT_TRUE(fromWorld.loaded);
    // The login window looks for servers, and there are none here.
    log.Take("ServerList.json' failed");
    log.Take("Fallback to local ServerList");
}

TEST_F(LevelChanges, AModelLoadingInTheBackgroundShowsItsHiddenFormMeanwhile)
{
    SceneObjectPool::sharedInstance();
    std::vector<std::string> initialised;
    const auto init = [&](Ref<Transform> model) {
        const std::string& name = model->sceneObject()->name();
        initialised.push_back(name.substr(0, name.find("(Clone)")));
    };
    std::optional<ResHolder> arrived;
    const auto load = [&](std::string_view path) {
        return SceneLoader::LoadModelAsync(
            path, ModelLODLevel::Default, [&](const ResHolder& h) { arrived = h; }, AssetLoadOption::InstantiatePrefab,
            AssetLoadFlag::StrongReferences, static_cast<int32_t>(UserAssetUsageScopeMask::Default), init);
    };

    const ResHolder monster = load("Prefab/role/monster/m_9");
    ASSERT_TRUE(monster.async);
    ASSERT_TRUE(monster);
    EXPECT_EQ(monster.prefabPath, "Default/PlaceHolder/Model/PlaceHolder_monster");
    EXPECT_EQ(monster.lod, ModelLODLevel::Hide);
    EXPECT_EQ(initialised, std::vector<std::string>{"hidden monster"});
    for (int frame = 0; frame < 100 && !arrived; ++frame) {
        RunFrames(1);
        Dispatcher::WaitForWorkers();
    }
    ASSERT_TRUE(arrived && *arrived);
    EXPECT_EQ(arrived->prefabPath, "Prefab/role/monster/m_9");
    EXPECT_EQ(arrived->lod, ModelLODLevel::Default);
    EXPECT_EQ(initialised, (std::vector<std::string>{"hidden monster", "m_9"}));

    // A stone has no hidden form: nothing stands in for it.
    EXPECT_FALSE(load("Prefab/stone"));
    EXPECT_FALSE(SceneLoader::LoadModel("", ModelLODLevel::Default, AssetLoadOption::InstantiatePrefab,
                                        AssetLoadFlag::StrongReferences,
                                        static_cast<int32_t>(UserAssetUsageScopeMask::Default)));
}

/// A login under way has no id of the player's until the server accepts it, and a battle's record has no key then.
TEST_F(LevelChanges, ThePlayerHasNoIdUntilTheLoginIsAccepted)
{
    LoginFlow& flow = LoginState::Get()->flow();
    flow.Restart(LoginActionId::Finished);
    flow.Stop();
    ASSERT_TRUE(flow.context());
    EXPECT_EQ(NetShell::current().userId(), "");
    EXPECT_EQ(BattleCache::GetCacheKey(), "");
    EXPECT_EQ(log.Take(BattleCache::kNoUserLine), 1);

    flow.context()->loginResult.m_userId = 1000123;
    EXPECT_EQ(NetShell::current().userId(), "1000123");
    EXPECT_EQ(BattleCache::GetCacheKey(), "battle_cache_key_1000123");
}

/// The boot has opened its loading screen, and the game enters the login.
class DamagedLogin : public Testing::AssetTest {};

TEST_F(DamagedLogin, TheLoadingScreenSaysSoAndTheGameEnds)
{
    // Where a write of the game has failed, for want of room or of the right, the storage is named and not the files.
    struct Case {
        std::string_view missing;
        std::map<std::string, std::string> content;
        std::vector<std::string_view> errors;
        int failedWrite = 0;
        std::string_view said = "The game's files are damaged.";
    };
    const Case cases[] = {
        {"the level 'Login'",
         {{"scenes/login.lua", ""}},
         {"Load 'Assets/Scenes/output/Login.scene'", "The scene 'Login' is neither built in nor in an open bundle."}},
        {"the login window", {{"templates/login.lua", ""}}, {}},
        {"the login window", {{"templates/login.lua", ""}}, {}, ENOSPC, "The phone's storage is full."},
        {"the login window",
         {{"templates/login.lua", ""}},
         {},
         EROFS,
         "The game may not write to the phone's storage."},
        {"the login window", {{"templates/login.lua", ""}}, {}, EIO, "The game's files are damaged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.missing) + ", errno " + std::to_string(c.failedWrite));
        RestartWithContent(c.content);
        Engine::Files::ForgetWriteFailures();
        if (c.failedWrite != 0) {
            Engine::Files::NoteWriteFailure(c.failedWrite);
        }
        GameSceneManager::sharedInstance().Initialize();
        Frame::On(Phase::Update).Add([] { GameSceneManager::sharedInstance().Update(Time::delta()); });
        Launcher::SimpleProgressUI::Open();
        RunFrames(3);
        GameSceneManager::curScene()->ChangeToState(Login, {}, {ReservedAction::Terminate, true});
        RunSeconds(1);
        EXPECT_EQ(log.Take(std::string(c.missing) + " cannot be loaded"), 1);
        for (const std::string_view error : c.errors) {
            EXPECT_EQ(log.Take(error), 1);
        }
        const Ref<Label> line =
            Scenes::Find("[SimpleProgressUI]")->transform()->Find("DefaultLoadingUI/Text/Value")->GetComponent<Label>();
        EXPECT_TRUE(line->text().starts_with(c.said)) << line->text();
        EXPECT_FALSE(Application::isQuitRequested());
        // No further, since a game that has quit gets only a few seconds of real time to end.
        EXPECT_TRUE(RunUntil([] { return Application::isQuitRequested(); }, 4.5));
        EXPECT_EQ(Application::exitCode(), 3);
        GameSceneManager::sharedInstance().OnApplicationQuit();
    }
}

/// The game in the lobby; no content server answers, so each fetch of the server list falls back to the package's.
class LoginReturns : public Testing::LobbyWithWindows {};

// The first entry to the login fetches the server list only when it has none; each return from the lobby fetches it
// again, since servers may have opened or closed meanwhile.
TEST_F(LoginReturns, EachReturnFromTheLobbyFetchesTheServerListAgain)
{
    for (const int entry : {1, 2, 3}) {
        SCOPED_TRACE(entry);
        GameSceneManager::curScene()->OnQuitToLogin();
        ASSERT_TRUE(RunUntil([this] { return log.Count("LoginState.Prepare: set login mode") > 0; }, 30));
        EXPECT_EQ(GameSceneManager::curStateId(), Login);
        log.Take("LoginState.Prepare: set login mode");
        if (entry == 1) {
            // Its window fetches it too as it opens, in its own time.
            RunSeconds(3);
            log.Take("Fallback to local ServerList");
        } else {
            EXPECT_EQ(log.Take("Fallback to local ServerList"), 1);
        }
        log.Take("ServerList.json' failed");
        GameSceneManager::curScene()->ChangeToState(Lobby, {}, {ReservedAction::Terminate, true});
        RunFrames(3);
    }
}

} // namespace
} // namespace TansyGame
