#pragma once

#include "engine/core/Shared.h"
#include "game/net/GameStateId.h"

#include <memory>
#include <string>

namespace TansyGame {

class BattleArgs;
class LoginFlow;

/// What the services below the shell, the connection and the feature managers, ask of the shell above them: the
/// game's state and its changes. The game scene installs the shell's own when it starts; until then, and in a test
/// that installs none, the state stays `None` and a change of state goes nowhere. The login's stored data, the device
/// and the waiting indicator are below, and this class reaches them itself. A test of the connection derives from it
/// and installs its own. Windows, tips and questions go through `WindowLink`.
class NetShell {
public:
    virtual ~NetShell() = default;

    static NetShell& current();
    /// Replaces it for the rest of the run.
    static void Install(std::unique_ptr<NetShell> shell);

    /// `None` without a scene.
    virtual GameStateId curStateId() const;
    virtual void ChangeStateToLogin(bool logOutSDK);
    virtual void ChangeState(GameStateId state);
    virtual void ChangeStateToBattle(Engine::Shared<BattleArgs> battleArgs);
    /// By the watchdog, on the framework's clock; 0 without one.
    virtual int32_t lastMainThreadPulseMS() const;
    virtual std::string deviceId() const;
    /// The logged-in user's id; empty without a login.
    virtual std::string userId() const;
    /// That of the login state that the game scene has loaded; null without one.
    virtual LoginFlow* loginFlow() const;

    virtual void ShowDebugTips(const std::string& text);
    /// Gives a token, or 0 when the indicator cannot be shown.
    virtual int32_t ShowWaitingUI();
    virtual void HideWaitingUI(int32_t token);
    virtual void PromptForAppUpdate();

    virtual void SaveConnectSign(const std::string& sign);
    virtual void SaveGuestBindingToken(const std::string& token, int32_t accountType, const std::string& ip,
                                       int32_t port);
    virtual void DeleteGuestBindingToken();
};

} // namespace TansyGame
