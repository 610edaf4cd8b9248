/*
 * Starts and ends the game's scene, and passes application pauses and quitting on to it. The
 * static lookups answer null or None when there is no manager or scene, so callers need no check
 * of their own before asking.
 */
#include "game/shell/GameSceneManager.h"

#include "engine/core/Clock.h"
#include "game/net/Networker.h"
#include "game/shell/GameScene.h"
#include "game/shell/states/WorldState.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/loading/AssetLoader.h"

namespace TansyGame {

using namespace OrvenKit;

Shared<GameScene> GameSceneManager::curScene()
{
    return valid() ? sharedInstance().m_gameScene : nullptr;
}

GameStateId GameSceneManager::curStateId()
{
    const Shared<GameScene> scene = curScene();
    return scene ? GameStateBase::IdOf(scene->GetCurrentState()) : GameStateId::None;
}

void GameSceneManager::Initialize()
{
    ULogFile::sharedInstance().Log("GameSceneManager.Initialize");
    // Stored before the launch, so code that the launch runs can already find the scene through
    // curScene.
    m_gameScene = MakeShared<GameScene>();
    LaunchGameScene(m_gameScene);
}

void GameSceneManager::Uninitialize()
{
    ULogFile::sharedInstance().Log("GameSceneManager.Uninitialize");
    // Comes before the pointer is cleared, so curScene still answers while the scene exits. No
    // member is touched after Destroy.
    IGameSceneManager::Uninitialize();
    m_gameScene = nullptr;
    Destroy();
    AssetLoader::StopAllLoading();
}

void GameSceneManager::OnApplicationPause(bool paused)
{
    const double now = Clock::Seconds();
    if (paused) {
        m_pausedAt = now;
        return;
    }
    // Paused at 100.0 and resumed at 130.5 gives 30.5. A resume without a recorded pause gives 0,
    // and the exchange clears the mark so that it counts once.
    const auto seconds = static_cast<float>(now - std::exchange(m_pausedAt, std::nullopt).value_or(now));
    LogFile& log = ULogFile::sharedInstance();
    log.Log("ResetDynamicFonts");
    log.Log("Application resume delta time: {0}", seconds);
    if (curStateId() == GameStateId::World) {
        log.Log("OnAppResume call");
        m_gameScene->GetLoadedState<WorldState>()->OnAppResume(seconds);
    }
}

void GameSceneManager::OnApplicationQuit()
{
    // Must precede Uninitialize, since the scene's exit destroys the networker.
    if (Networker::valid()) {
        Networker::sharedInstance().Disconnect(false, true);
    }
    Uninitialize();
}

} // namespace TansyGame
