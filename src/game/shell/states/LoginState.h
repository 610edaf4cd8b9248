#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/shell/GameStateBase.h"

#include <string_view>

namespace TansyGame {

/// The login screen. It loads the level that brings the window manager, refreshes the server list, takes the loading
/// screen away, and hands what the player chooses to the login flow.
class LoginState final : public GameStateBase {
public:
    static constexpr std::string_view LevelFileName = "Login";
    static constexpr std::string_view Music = "main_menu";

    /// Whether or not it is the current state. Null when there is no game scene.
    static Engine::Shared<LoginState> Get();

    explicit LoginState(OrvenKit::IGameScene& scene);

    // TODO(LoginFlow): own one, as flow(), and offer its context as GetContext.

    void OnEnter(OrvenKit::StateCue& cue) override;
    bool OnUpdate(float deltaTime) override;
    void OnLeave(OrvenKit::StateCue& cue) override;
    void OnRelease() override;

private:
    Engine::Routine Prepare(bool firstEnter);

    Engine::RoutineHandle m_coroTask;
    Engine::Subscription m_activeSceneChanged;
    bool m_firstEnter = true;
};

} // namespace TansyGame
