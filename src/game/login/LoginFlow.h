#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Shared.h"
#include "game/login/LoginContext.h"

#include <optional>
#include <string_view>

namespace TansyGame {

class LoginRun;

/// Takes the player from the login screen to the lobby: signs in with the provider of the chosen mode, connects, logs
/// in and hands the connection to the `NetReconnector`. The login state owns the one flow. An error marks the context
/// as failed and resets the login window, from which the player starts again. Main thread only.
///
/// What it keeps between runs of the game is in LoginPrefs.h, and what the modes stand for in LoginModes.h.
class LoginFlow {
public:
    /// Where the game stands with a server that has asked for a newer application.
    struct UpdateDemand {
        /// No login runs while this is set.
        bool ApplicationShouldBeUpdated = false;
        bool ApplicationUpdatePromptCancelled = false;
        /// The prompt is on the screen.
        bool _ApplicationNeedToUpdatePrompt = false;
    };

    LoginFlow() = default;
    LoginFlow(const LoginFlow&) = delete;
    LoginFlow& operator=(const LoginFlow&) = delete;
    ~LoginFlow();

    static UpdateDemand& updateDemand();
    static bool CheckLoginProcessUsable() { return !updateDemand().ApplicationShouldBeUpdated; }
    /// Disconnects, and sends the player to the store.
    static void DoApplicationNeedToUpdatePrompt();

    /// Stops the current login and starts another, whose first step runs inside this call. From `Start`, `Finished` or
    /// no action it has a new context; from any other action it keeps the last. `mode` counts only from the start.
    bool Restart(std::optional<LoginActionId> initActionId = {}, std::optional<LoginMode> mode = {});
    void Stop();
    /// Stops, and drops the context.
    void Release();

    /// Null before the first login.
    Engine::Shared<LoginContext> context() const { return m_loginContext; }
    /// May be null.
    Engine::Shared<LoginArgs> args() const { return m_args; }
    void SetArgs(Engine::Shared<LoginArgs> args) { m_args = std::move(args); }
    /// Whether a login is with its sign-in provider.
    bool isLogining() const;
    /// Of the error that ended the last login, or 0.
    int32_t errorCode() const { return m_loginErrorCode; }

    void SetIPAddress(const std::string& ip, int32_t port);
    void ShowWaitingUI();
    void HideWaitingUI();

    /// Does nothing unless `code` is negative. `position` names the place in the login, for the log.
    void RaiseError(int32_t code, std::string_view msg, int32_t position);

    // Both log the text too.
    static void ShowTips(std::string_view text);
    static void ShowDebugTips(std::string_view text);
    static void SetButtonStatus_Show_StartGame_Hide_LoginMode();

private:
    friend class LoginRun;

    Engine::Routine _LaunchLoginProccessing();
    /// 0 seconds is the next frame. Logs the position when it is another than the last.
    Engine::Wait WaitTime(float seconds, int32_t position);

    Engine::RoutineHandle m_loginTask;
    Engine::Shared<LoginRun> m_run;
    Engine::Shared<LoginContext> m_loginContext;
    Engine::Shared<LoginArgs> m_args;
    int32_t m_loginProcessLine = 0;
    int32_t m_loginErrorCode = 0;
    int32_t m_waitingWnd = 0;
};

} // namespace TansyGame
