#pragma once

#include "engine/core/Ref.h"
#include "game/shell/GameStateBase.h"
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"

namespace Engine {
class Transform;
}

namespace TansyGame {

/// A battle. It holds the stick and the follow camera, and starts and ends the battle scene; the level is loaded
/// already.
class WorldState final : public GameStateBase {
public:
    explicit WorldState(OrvenKit::IGameScene& scene) : GameStateBase(scene, GameStateId::World) {}

    void OnEnter(OrvenKit::StateCue& cue) override;
    void OnLeave(OrvenKit::StateCue& cue) override;
    /// Handles at once what the server sent while the application was in the background.
    void OnAppResume(float seconds);

private:
    void SetUpBattle();
    void TearDownBattle();

    OrvenKit::EngineUtils::BackgroundLoadingPriority::Key m_backgroundLoadingPriorityKey;
    Engine::Ref<Engine::Transform> m_joystick;
    Engine::Ref<Engine::Transform> m_virtualCamera;
};

} // namespace TansyGame
