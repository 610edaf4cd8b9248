#pragma once

#include "game/login/LoginMode.h"

#include <string>
#include <utility>

namespace TansyGame {

/// A login passes `Start`, `InitSDK`, `LoginSDK` and `ConnectToGS`, and ends at `Finished` or, for a new player, at
/// `EnterGame`.
enum class LoginActionId : int32_t {
    None,
    Start,
    InitSDK,
    LoginSDK,
    LoginSDKFinished,
    Idle,
    ConnectToLS,
    ConnectToGS,
    EnterGame,
    Retry,
    Finished,
    Failed,
    Count,
};
ENGINE_ENUM(LoginActionId, None, Start, InitSDK, LoginSDK, LoginSDKFinished, Idle, ConnectToLS, ConnectToGS, EnterGame,
            Retry, Finished, Failed, Count);

/// `WithLogout` signs the provider out before the next sign-in. `OnlyLogout` ends the login there.
enum class LogoutMode : int32_t { None, WithLogout, OnlyLogout };
ENGINE_ENUM(LogoutMode, None, WithLogout, OnlyLogout);

/// What the login state is entered with, as a `Shared` one.
struct LoginArgs {
    bool autoStart = false;
    LogoutMode logout = LogoutMode::None;
};

struct LoginServerIPAddress {
    void Reset() { *this = {}; }

    std::string ip;
    int32_t port = 0;
};

/// All three are credentials.
struct LoginAccountInfo {
    void Reset() { *this = {}; }

    std::string account;
    std::string token;
    std::string authCode;
};

struct LoginResult {
    void Reset() { *this = {}; }

    int64_t m_userId = 0;
    std::string m_sign;
    std::string m_serverIp;
    int32_t m_port = 0;
};

/// How far one login has got. It stays as it is when the login stops or fails.
class LoginContext {
public:
    LoginActionId curAction() const { return m_curAction; }
    LoginActionId lastAction() const { return m_lastAction; }

    void SetCurAction(LoginActionId action)
    {
        if (action != m_curAction) {
            m_lastAction = std::exchange(m_curAction, action);
        }
    }

    bool failed() const { return m_failed; }
    void SetFailed(bool failed) { m_failed = failed; }
    LoginMode mode() const { return m_mode; }
    void SetMode(LoginMode mode) { m_mode = mode; }
    void Reset() { *this = {}; }

    LoginServerIPAddress loginServerInfo;
    LoginAccountInfo loginAccountInfo;
    LoginResult loginResult;

private:
    bool m_failed = false;
    LoginActionId m_curAction = LoginActionId::None;
    LoginActionId m_lastAction = LoginActionId::None;
    LoginMode m_mode = LoginMode::Default;
};

} // namespace TansyGame
