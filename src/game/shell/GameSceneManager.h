#pragma once

#include "game/net/GameStateId.h"
#include "kit/base/runtime/singletons/Singleton.h"
#include "kit/base/states/IGameSceneManager.h"

#include <optional>

namespace TansyGame {

class GameScene;

/// Runs the game's one scene.
class GameSceneManager final : public OrvenKit::Singleton<GameSceneManager>, public OrvenKit::IGameSceneManager {
public:
    /// Null before the start and after the end.
    static Engine::Shared<GameScene> curScene();
    /// The state on top of the stack, or `None`.
    static GameStateId curStateId();

    /// Launches the scene, which is entered in the next update and runs from the third.
    void Initialize() override;
    /// Exits the scene, and ends the manager.
    void Uninitialize() override;

    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

private:
    Engine::Shared<GameScene> m_gameScene;
    std::optional<double> m_pausedAt;
};

} // namespace TansyGame
