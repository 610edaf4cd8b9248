#pragma once

#include "engine/core/Frame.h"
#include "engine/core/Time.h"
#include "game/net/GlobalNetHandlers.h"
#include "game/net/Heartbeater.h"
#include "game/net/NetShell.h"
#include "game/net/Networker.h"
#include "game/net/WindowLink.h"
#include "game/net/reconnect/NetReconnector.h"

#include <set>

namespace Testing {

/// Stands for the rest of the game, and keeps what the connection asks of it: of the shell, and of the windows
/// through the `Windows` that it installs beside itself.
struct ShellSpy : TansyGame::NetShell {
    using GameStateId = TansyGame::GameStateId;
    using Text = TansyGame::WindowLink::Text;
    using Question = TansyGame::WindowLink::Question;

    /// Keeps the tips and the question in the spy; the two are installed together, and go together.
    struct Windows : TansyGame::WindowLink {
        explicit Windows(ShellSpy& spy) : spy(spy) {}
        void ShowTips(Text text, bool) override { spy.tips.push_back(text); }
        bool isConfirmWindowOpen() const override { return spy.question.has_value(); }
        void OpenConfirmWindow(Question asked) override { spy.question = std::move(asked); }
        void CloseConfirmWindow() override { spy.question.reset(); }
        ShellSpy& spy;
    };

    GameStateId curStateId() const override { return state; }
    void ChangeStateToLogin(bool logOutSDK) override
    {
        state = GameStateId::Login;
        signedOut = logOutSDK;
    }
    int32_t lastMainThreadPulseMS() const override { return pulse; }
    int32_t ShowWaitingUI() override { return *waits.insert(++lastToken).first; }
    void HideWaitingUI(int32_t token) override { waits.erase(token); }
    void SaveConnectSign(const std::string& saved) override { sign = saved; }
    void SaveGuestBindingToken(const std::string& token, int32_t, const std::string&, int32_t) override
    {
        bindToken = token;
    }
    void DeleteGuestBindingToken() override { bindToken.clear(); }

    void Answer(bool yes)
    {
        const Question asked = std::exchange(question, {}).value();
        (yes ? asked.onYes : asked.onNo)();
    }

    GameStateId state = GameStateId::Lobby;
    bool signedOut = false;
    int32_t pulse = 0;
    std::vector<Text> tips;
    int32_t lastToken = 0;
    std::set<int32_t> waits;
    std::optional<Question> question;
    std::string sign;
    std::string bindToken;
};

/// Starts the network's services and updates them every frame, as the game scene does.
inline ShellSpy& StartConnectionServices()
{
    using namespace TansyGame;
    auto shell = std::make_unique<ShellSpy>();
    ShellSpy& spy = *shell;
    NetShell::Install(std::move(shell));
    WindowLink::Install(std::make_unique<ShellSpy::Windows>(spy));
    Networker::Create();
    Heartbeater::Create();
    NetReconnector::Create();
    RegisterGlobalNetHandlers();
    Engine::Frame::On(Engine::Phase::Update).Add([] {
        Networker::sharedInstance().Update(Engine::Time::unscaledDelta());
        Heartbeater::sharedInstance().Update();
    });
    return spy;
}

} // namespace Testing
