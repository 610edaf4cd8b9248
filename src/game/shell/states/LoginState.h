#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/login/LoginFlow.h"
#include "game/login/LoginMode.h"
#include "game/shell/GameStateBase.h"

#include <string>
#include <string_view>

namespace TansyGame {

class LoginWindow;

/// The login screen. It loads the level that brings the window manager, refreshes the server list, takes the loading
/// screen away, and hands what the player chooses to the login flow.
class LoginState final : public GameStateBase {
public:
    static constexpr std::string_view LevelFileName = "Login";
    static constexpr std::string_view Music = "main_menu";

    /// Whether or not it is the current state. Null when there is no game scene.
    static Engine::Shared<LoginState> Get();

    explicit LoginState(OrvenKit::IGameScene& scene);

    LoginFlow& flow() { return m_flow; }
    /// The login's, or null.
    static Engine::Shared<LoginContext> GetContext();
    /// With the account and the user id, which are empty without a login.
    static Engine::Shared<LoginContext> GetContext(std::string& account, std::string& userId);

    void OnEnter(OrvenKit::StateCue& cue) override;
    bool OnUpdate(float deltaTime) override;
    void OnLeave(OrvenKit::StateCue& cue) override;
    void OnRelease() override;

private:
    Engine::Routine Prepare(bool firstEnter);
    void ConnectLoginWindow();
    void ResumeGuestBinding();

    /// Whether a button may act; no button may while the application must be updated.
    static bool UIPreCheck();
    void OnLoginAsGuest(Engine::Ref<LoginWindow> window);
    void OnLogin(Engine::Ref<LoginWindow> window, LoginMode mode);
    void DoLogin(LoginMode mode);
    /// What the start button asks for.
    void OnStartGame(LoginMode mode, const std::string& account, const std::string& serverIp, int32_t serverPort);

    LoginFlow m_flow;
    Engine::RoutineHandle m_coroTask;
    Engine::Subscription m_activeSceneChanged;
    Engine::Subscription m_sceneLoaded;
    bool m_firstEnter = true;
    std::vector<Engine::Subscription> m_windowEvents;
};

} // namespace TansyGame
