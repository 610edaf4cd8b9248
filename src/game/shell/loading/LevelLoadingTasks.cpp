/*
 * Builds the task lists that carry out a level change, one list order for each destination. Code
 * in the body of a queueing method runs at once, while the lambdas it adds run later, in the order
 * added, as the list is ticked. Those lambdas read `m_args` and `fromStateId()` when they run, so
 * the state object and its arguments must last until the final task. `m_taskList` must hold a list
 * before any of these methods is called. Each destination ends with a task of weight 0 that makes
 * the actual change of state.
 */
#include "game/assets/SceneLoader.h"
#include "game/battle/session/BattleScene.h"
#include "game/login/LoginPrefs.h"
#include "game/net/Networker.h"
#include "game/shell/BaseMain.h"
#include "game/shell/loading/LevelAssetsLoader.h"
#include "game/shell/loading/LevelLoadingState.h"
#include "game/shell/loading/LevelWindows.h"
#include "game/shell/loading/LoadingSteps.h"
#include "game/shell/states/LobbyState.h"
#include "game/shell/states/LoginState.h"
#include "game/tables/Maps.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/gfx/particles/VFXParticleSystemPool.h"
#include "kit/core/locale/Locale.h"
#include "kit/core/presentation/PrefabLoader.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/services/GamePlayerLoop.h"
#include "kit/core/sound/UniSoundSystem.h"
#include "launcher/bundles/DefaultResources.h"
#include "launcher/glue/Plugins.h"

namespace TansyGame {

using namespace OrvenKit;
using State = LoadingTask::State;

namespace {

// Asset usage scopes.
constexpr int32_t kDefaultScope = 1;
// The scopes are bits of a mask: this one is 130 and selects two of them.
constexpr int32_t kSceneScopes = 2 | 128;
// Every bit but 8 is set, so what is pooled under scope 8 is left out of the sweep.
constexpr int32_t kAllScopesButInterface = ~8;
/// The lobby plays few effects, so its particle-system stock is small.
constexpr int32_t kLobbyWaterLevel = 32;

// There is no failing answer here: a condition that never comes true holds the list at this task.
State DoneWhen(bool condition)
{
    return condition ? State::Done : State::Loading;
}

/// Models, interface objects and effects.
void ClearPools(int32_t mask)
{
    PrefabLoader::ClearPoolWithAssetUsageScopeMask(mask, false);
    UILoader::ClearPoolWithAssetUsageScopeMask(mask, false);
    if (VFXManager::valid()) {
        VFXManager::sharedInstance()->ClearPoolWithAssetUsageScopeMask(mask, false);
    }
}

// The task keeps its count of reports inside the function, so each change needs a fresh one from
// `DrainMessages()`.
void QueueFinishingNetMessagesTask(LoadingTask& tasks)
{
    tasks.Add(std::string(LoadingSteps::kDrainMessages), 1, LoadingSteps::DrainMessages());
}

// Only watches the loader and does not start it. If nothing is being loaded at the first call, the
// task is done in that same tick.
LoadingTask::Step PreloadLevelAssets(State /*state*/)
{
    const Ref<LevelAssetsLoader> loader = LevelAssetsLoader::sharedInstance();
    return {DoneWhen(!loader->isLoading()), loader->progress()};
}

} // namespace

void LevelLoadingState::EnqueuePreUnloadTasks()
{
    LoadingTask& tasks = *m_taskList;
    tasks.AddAction("Pre Sweep Bundles", 1, [] { ABMApi::Sweep(true); });
    tasks.AddAction("PreUnload", 1, [] {
        if (const Ref<UniSoundSystem> sounds = UniSoundSystem::TryGet()) {
            sounds->StopSpeech();
        }
        if (VFXManager::valid()) {
            VFXManager::sharedInstance()->RemoveAllNoParentVFX();
        }
    });
    tasks.AddAction("Clear Pre Level Pool ", 1, [] { ClearPools(kSceneScopes); });
    tasks.AddAction("AssetLoader.Dump", 1, [] {
        if (UDebug::enabled()) {
            AssetLoader::Dump();
        }
    });
}

void LevelLoadingState::QueueToLoginTasks()
{
    // This happens while the list is being filled, before its first task runs.
    if (m_args->returnToLoginWithLogoutSDK) {
        LoginPrefs::DeleteLoginMode();
        LoginPrefs::DeleteLastLoginRequestInfo();
    }
    LoadingTask& tasks = *m_taskList;
    tasks.AddAction("localized language", 1, Locale::Save);
    tasks.AddAction("Close main panel", 1, [] {});
    tasks.AddAction("Sweep Pool", 1, [] {
        ClearPools(kAllScopesButInterface);
        Gfx::VFXParticleSystemPool::sharedInstance()->ClearPool();
    });
    // The interval is checked when the task runs. The level load below is a task of its own, so
    // the closed scene gets at least a tick before the next one is asked for.
    tasks.AddAction("Application.LoadLevel: Off", 1, [this] {
        if (IsEmptyLevelDue()) {
            SceneLoader::CloseScene();
        }
    });
    tasks.Add("Application.LoadLevel: Login", 1, LoadingSteps::LoadLevel(std::string(LoginState::LevelFileName)));
    // The old windows go only after the login level has loaded; a failed load stops the list
    // before this point.
    tasks.AddAction("load login ui group", 0.1F, [this] { SwapWindowsForLogin(); });
    QueueFinishingNetMessagesTask(tasks);
    tasks.Add("", 0, LoadingSteps::SkipFrame);
    // Only tasks of weight 0 follow, so the bar has its full length to reach here, and the state
    // changes after the player has seen it full.
    QueueProgressBarTask();
    tasks.Add("", 0, LoadingSteps::SkipFrame);
    tasks.AddAction("Change GameState: Login", 0, [this] { ChangeToLogin(); });
}

void LevelLoadingState::QueueToLobbyTasks()
{
    LoadingTask& tasks = *m_taskList;
    // Decided while queueing, so a change from elsewhere has neither the task nor its weight in
    // the sum.
    if (fromStateId() == GameStateId::World) {
        tasks.Add("Expasion Package Downloading", 0.5F, [](State) {
            return DoneWhen(!Launcher::DefaultResources::sharedInstance()->IsExpasionPackageDownloading());
        });
    }
    // Messages are handled before the old windows and level go, unlike on the way to the world,
    // where they wait for the new battle scene.
    QueueFinishingNetMessagesTask(tasks);
    tasks.AddAction("Close Stage panel", 0.6F, [this] {
        // From lobby to lobby the group stays loaded, as the next task asks for that same group.
        if (fromStateId() != GameStateId::Lobby) {
            LevelWindows::UnloadGroupOf(fromStateId());
        }
    });
    tasks.Add("Open UI Group", 0.5F, LevelWindows::OpenLobby);
    tasks.AddAction("Close Music", 1, [this] {
        if (const Ref<UniSoundSystem> sounds = UniSoundSystem::TryGet();
            sounds && fromStateId() == GameStateId::World) {
            sounds->StopMusic();
        }
    });
    tasks.AddAction("Sweep Pool", 1,
                    [] { Gfx::VFXParticleSystemPool::sharedInstance()->ResetStatus(kLobbyWaterLevel); });
    tasks.Add("Application.LoadLevel: Lobby", 1, LoadingSteps::LoadLevel(std::string(LobbyState::LevelFileName)));
    tasks.AddAction("Change GameState: LobbyState", 0, [this] { ChangeToLobby(); });
}

void LevelLoadingState::QueueToWorldTasks()
{
    // The row may be missing. Then the music stops, and the load further down gets an empty name,
    // which finishes without loading anything.
    const DBConfig::Row<DBConfig::Maps> map = DBConfig::Maps::Get(m_args->mapId);
    if (map && !map->Music.empty()) {
        Plugins::AudioAPIWrapper::PlayMusic(map->Music);
    } else {
        Plugins::AudioAPIWrapper::StopMusic();
    }

    LoadingTask& tasks = *m_taskList;
    // Clears models and effects only; the interface pools are left to the sweep after the level
    // has loaded. With weight 0 it does not move the bar.
    tasks.AddAction("Sweep pools", 0, [] {
        PrefabLoader::ClearPoolWithAssetUsageScopeMask(kDefaultScope, false);
        if (VFXManager::valid()) {
            VFXManager::sharedInstance()->ClearPoolWithAssetUsageScopeMask(kDefaultScope, false);
        }
    });
    tasks.AddAction("load battlegroup ui", 0.5F, [this] {
        if (fromStateId() == GameStateId::Lobby) {
            LevelWindows::LoadGroupOf(GameStateId::World);
        }
    });
    tasks.AddAction("unload maingroup ui", 0.1F, [this] {
        // From world to world the battle windows are kept.
        if (fromStateId() != GameStateId::World) {
            LevelWindows::UnloadGroupOf(fromStateId());
        }
    });
    // A battle without a level keeps the task, and its weight, and passes through it.
    const LoadingSteps::LevelOptions options{.isBattle = true, .passThroughEmptyLevel = IsEmptyLevelDue()};
    // The weights queued here add up to 35.6, of which this load and the preloading below hold 30,
    // so the bar mostly follows those two. Whether to pass through the empty level was settled
    // above, at queueing time, not when this task starts.
    tasks.Add("Load level", 10, LoadingSteps::LoadLevel(map ? std::string(map->Mapres) : std::string(), options));
    tasks.AddAction("Load scene objects", 2, [this] {
        UILoader::Sweep(true, false);
        UILoader::TrimUnusedPrefabPools();
        BaseMain::ReportMemoryStat();
        // The battle's scene is made here, for the level that the loading brings, and nowhere else.
        BattleScene::Create()->SetBattleArgs(m_args->battleArgs);
    });
    tasks.Add("Preload scene info", 20, PreloadLevelAssets);
    // Placed after the task that creates the battle scene, so the messages handled in this step
    // come when that scene exists.
    QueueFinishingNetMessagesTask(tasks);
    // Does no work, but takes a tick and its share of the bar.
    tasks.AddAction("Ready to start game", 2, [] {});
    QueueProgressBarTask();
    tasks.AddAction("Enter scene", 0, [this] {
        GamePlayerLoop::PostSyncLongTermFPS();
        Networker::sharedInstance().ClearSkipFrame();
        ChangeToWorld();
    });
}

void LevelLoadingState::SwapWindowsForLogin() const
{
    // From login to login the group stays loaded and only the window is opened.
    if (fromStateId() != GameStateId::Login) {
        LevelWindows::UnloadGroupOf(fromStateId());
    }
    LevelWindows::OpenLoginWindow();
}

void LevelLoadingState::QueueProgressBarTask()
{
    // While this runs, `current()` is this very task, since a task leaves the list only after it
    // is done. Its offset is the sum of all the shares before it, which is the progress the list
    // has reached by now.
    m_taskList->Add("", 0,
                    [this](State) { return DoneWhen(IsProgressBarFinished(m_taskList->current().weightOffset)); });
}

} // namespace TansyGame
