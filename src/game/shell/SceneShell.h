#pragma once

#include "game/net/NetShell.h"

namespace TansyGame {

/// The shell as the services below it see it: the game scene's states.
/// The game scene installs it when it starts.
class SceneShell final : public NetShell {
public:
    GameStateId curStateId() const override;
    void ChangeStateToLogin(bool logOutSDK) override;
    void ChangeState(GameStateId state) override;
    void ChangeStateToBattle(Engine::Shared<BattleArgs> battleArgs) override;
    std::string userId() const override;
    LoginFlow* loginFlow() const override;
};

} // namespace TansyGame
