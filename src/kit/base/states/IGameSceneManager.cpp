/*
 * Takes a scene launch through its stages, at most one per update. LaunchGameScene only parks the
 * scene; the next Update exits the old scene and enters the new one, later ones poll
 * OnProcessTransition, and once it answers true the updates tick the scene until another launch.
 */
#include "kit/base/states/IGameSceneManager.h"

#include "kit/base/logging/LogFile.h"

namespace OrvenKit {

void IGameSceneManager::Uninitialize()
{
    ExitRunningScene();
    // An exited scene has let go of its services, so the frames until the quit must not update it again.
    m_currentStage = GameManagerStageItem::Idle;
}

bool IGameSceneManager::Update(float deltaTime)
{
    switch (m_currentStage) {
    case GameManagerStageItem::LaunchState:
        ExitRunningScene();
        m_currentTickScene = std::exchange(m_destScene, nullptr);
        Utils::PCall([this] { m_currentTickScene->OnEnterScene(); });
        m_currentStage = GameManagerStageItem::TransitionToNew;
        return false;
    case GameManagerStageItem::TransitionToNew:
        if (m_currentTickScene->OnProcessTransition()) {
            m_currentStage = GameManagerStageItem::RunningState;
        }
        return false;
    case GameManagerStageItem::RunningState:
        // Opens the manager to the next launch, and does so before the tick so that the scene can
        // request one from its own Update.
        m_isTransaction = false;
        m_currentTickScene->Update(deltaTime);
        return true;
    default:
        return true;
    }
}

bool IGameSceneManager::LaunchGameScene(Shared<IGameScene> scene)
{
    if (m_isTransaction) {
        return false;
    }
    m_destScene = std::move(scene);
    m_currentStage = GameManagerStageItem::LaunchState;
    m_isTransaction = true;
    return true;
}

void IGameSceneManager::ExitRunningScene()
{
    if (m_currentTickScene) {
        m_currentTickScene->Exit();
        m_currentTickScene = nullptr;
    }
}

} // namespace OrvenKit
