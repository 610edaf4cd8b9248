#pragma once

#include "game/net/NetShell.h"

namespace TansyGame {

/// The shell as the services below it see it: the game scene's states, its windows, and their tips and questions.
/// The game scene installs it when it starts.
class SceneShell final : public NetShell {
public:
    GameStateId curStateId() const override;
    void ChangeStateToLogin(bool logOutSDK) override;
    void ChangeState(GameStateId state) override;
    void ChangeStateToBattle(Engine::Shared<BattleArgs> battleArgs) override;
    std::string userId() const override;
    LoginFlow* loginFlow() const override;

    void OpenWindowWith(std::string_view name, std::vector<OrvenKit::SValue> args) override;
    void CloseWindow(std::string_view name) override;
    bool CanOpenWindow(std::string_view name) const override;

    void ShowTips(Text text, bool isLog) override;
    bool isConfirmWindowOpen() const override;
    void OpenConfirmWindow(Question question) override;
    void CloseConfirmWindow() override;
};

} // namespace TansyGame
