#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Shared.h"
#include "game/login/LoginContext.h"
#include "game/net/NetMessageReg.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Launcher {
struct ServerInfo;
}

namespace TansyGame {

namespace Msg {
struct G2U_LoginFailed;
struct G2U_LoginSuccess;
} // namespace Msg

struct LoginRun;
struct LoginServerFailure;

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

    /// A login forgets nothing of an earlier account.
    LoginFlow() = default;
    /// Each login first calls `resetManagers`, so that nothing of an earlier account survives into this one.
    explicit LoginFlow(void (*resetManagers)()) : m_resetManagers(resetManagers) {}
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

    /// What the log says of each debug tip, with its text, shown or not.
    static constexpr std::string_view kDebugTipsLine = "LoginFlow debug tips: '{0}'";
    /// The debug tip of each attempt at the game server after one that failed.
    static constexpr std::string_view kRetryTip = "重试连接游戏服务器...";

    // Both log the text too.
    static void ShowTips(std::string_view text);
    static void ShowDebugTips(std::string_view text);
    static void SetButtonStatus_Show_StartGame_Hide_LoginMode();

    /// The application's version, as the patches know it.
    static std::string appVersion();
    /// The application's version and that of the assets that the package came with, "1.0.0-1", as the login and the
    /// settings both show it; the assets' is -1 where the package's manifest cannot be read.
    static std::string fullVersion();

    /// Sends a login request, which the reconnection does not send again.
    template <class Request>
    static void SendMessage(typename Request::Fields fields);
    /// The server that the login goes to: the context's, else the one chosen on the login window, made that of the
    /// server list where the list has it. Null when the list lacks it.
    static Engine::Shared<Launcher::ServerInfo> GetSelectedServerInfo(LoginContext& context, std::string& ip,
                                                                      int32_t& port);

private:
    Engine::Routine _LaunchLoginProccessing(Engine::Shared<LoginRun> run);
    Engine::Routine _LoginProccessing(Engine::Shared<LoginRun> run);
    Engine::Routine StartStep(Engine::Shared<LoginRun> run);
    Engine::Routine InitSDKStep(Engine::Shared<LoginRun> run);
    Engine::Routine LoginSDKStep(Engine::Shared<LoginRun> run);
    /// Waits at most 20 s for the provider's answer, and raises `error` without one.
    Engine::Routine WaitForAnswer(Engine::Shared<LoginRun> run, Engine::Shared<std::optional<bool>> answer,
                                  int32_t error, int32_t position);
    // In LoginFlowServer.cpp: the game-server phase. Each step of an attempt leaves in it whether it goes on.
    Engine::Routine ConnectToGS(Engine::Shared<LoginRun> run);
    /// Drops any connection and connects to the chosen server, with the attempt's handlers in place.
    Engine::Routine ConnectStep(Engine::Shared<LoginRun> run);
    /// Waits for the session key.
    Engine::Routine SessionKeyStep(Engine::Shared<LoginRun> run);
    /// Asks whether the account to bind a guest to has a game already, and lets the player choose.
    Engine::Routine CheckBinding(Engine::Shared<LoginRun> run);
    /// Logs in, fast or in full, and waits for the answer. A fast login that is refused falls back to a full one.
    Engine::Routine LoginAnswerStep(Engine::Shared<LoginRun> run);
    /// Waits for the player's tutorial progress.
    Engine::Routine GuideInfoStep(Engine::Shared<LoginRun> run);
    /// Hands the connection to the reconnector and enters the first battle or the lobby.
    Engine::Routine HandOverStep(Engine::Shared<LoginRun> run);
    /// Counts a failure against the attempts left: true when another may follow; else raises it and tells the player.
    bool RetryAfter(LoginRun& run, const LoginServerFailure& failure);
    void SendLoginRequest(LoginRun& run);
    GameServerAccountType RequestLogin(const std::string& uid, const std::string& token, const std::string& authCode,
                                       LoginMode mode, const std::string& gameServerAddress,
                                       const std::string& bindingToken);
    void InstallAttemptHandlers(const Engine::Shared<LoginRun>& run);
    void OnLoginSuccess(const Msg::G2U_LoginSuccess& msg);
    /// A refusal that a full login follows is no failure of the player's login, and is not shown.
    void OnLoginFailed(const Msg::G2U_LoginFailed& msg, bool fullLoginFollows);

    void ClearCacheData();
    void ClearMessageHandlers();
    /// Whether the run has been stopped, by an error or from outside.
    bool IsOver(const Engine::Shared<LoginRun>& run) const;

    /// 0 seconds is the next frame. Logs the position when it is another than the last.
    Engine::Wait WaitTime(float seconds, int32_t position);

    Engine::RoutineHandle m_loginTask;
    std::vector<std::unique_ptr<NetMessageReg>> m_msgHandlers;
    void (*m_resetManagers)() = nullptr;
    Engine::Shared<LoginRun> m_run;
    Engine::Shared<LoginContext> m_loginContext;
    Engine::Shared<LoginArgs> m_args;
    int32_t m_loginProcessLine = 0;
    int32_t m_loginErrorCode = 0;
    int32_t m_waitingWnd = 0;
};

} // namespace TansyGame
