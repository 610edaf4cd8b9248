#pragma once

#include "engine/core/Shared.h"
#include "game/net/GameStateId.h"
#include "kit/base/values/SValue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TansyGame {

class BattleArgs;
class LoginFlow;

/// All that the services below the shell, the connection and the feature managers, ask of the layers above them: the
/// game's state, its windows, tips and questions. The game scene installs the shell's own when it starts; until then,
/// and in a test that installs none, the state stays `None`, a change of state goes nowhere and no window opens. The
/// login's stored data, the device and the waiting indicator are below, and this class reaches them itself. A test of
/// the connection derives from it and installs its own.
class NetShell {
public:
    /// The id of a text, and the number that goes into it.
    struct Text {
        int32_t id = 0;
        std::optional<int32_t> value;
        bool operator==(const Text&) const = default;
    };

    /// A confirm window, which has one button when `no` is 0.
    struct Question {
        int32_t title = 0;
        Text content;
        int32_t yes = 0;
        int32_t no = 0;
        std::function<void()> onYes;
        std::function<void()> onNo;
    };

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

    /// A window by its name in `WindowNames`, with the arguments that its class takes.
    template <class... Args>
    void OpenWindow(std::string_view name, const Args&... args)
    {
        OpenWindowWith(name, {OrvenKit::SValue::Ctor(args)...});
    }
    virtual void OpenWindowWith(std::string_view name, std::vector<OrvenKit::SValue> args);
    virtual void CloseWindow(std::string_view name);
    /// False for a window that has no template, which would never open.
    virtual bool CanOpenWindow(std::string_view name) const;

    virtual void ShowTips(Text text, bool isLog);
    virtual void ShowDebugTips(const std::string& text);
    /// Gives a token, or 0 when the indicator cannot be shown.
    virtual int32_t ShowWaitingUI();
    virtual void HideWaitingUI(int32_t token);
    virtual bool isConfirmWindowOpen() const;
    virtual void OpenConfirmWindow(Question question);
    virtual void CloseConfirmWindow();
    virtual void PromptForAppUpdate();

    virtual void SaveConnectSign(const std::string& sign);
    virtual void SaveGuestBindingToken(const std::string& token, int32_t accountType, const std::string& ip,
                                       int32_t port);
    virtual void DeleteGuestBindingToken();
};

} // namespace TansyGame
