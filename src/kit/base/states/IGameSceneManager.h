#pragma once

#include "kit/base/states/IGameScene.h"

namespace OrvenKit {

/// Runs one scene at a time. A launch takes an update to enter the scene, and at least one more for its transition.
class IGameSceneManager {
public:
    enum class GameManagerStageItem : int32_t { None, Idle, LaunchState, TransitionToNew, RunningState };

    virtual ~IGameSceneManager() = default;

    virtual void Initialize() {}
    /// Exits the running scene.
    virtual void Uninitialize();
    /// False while a scene is being launched.
    virtual bool Update(float deltaTime);

    /// False while another launch is under way.
    bool LaunchGameScene(Shared<IGameScene> scene);
    const Shared<IGameScene>& GetCurrentTickScene() const { return m_currentTickScene; }

private:
    void ExitRunningScene();

    Shared<IGameScene> m_currentTickScene;
    Shared<IGameScene> m_destScene;
    GameManagerStageItem m_currentStage = GameManagerStageItem::None;
    bool m_isTransaction = false;
};

} // namespace OrvenKit
