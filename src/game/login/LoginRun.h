#pragma once

#include "engine/core/Shared.h"
#include "game/login/LoginContext.h"
#include "game/login/LoginMode.h"
#include "game/login/LoginPrefs.h"
#include "kit/base/values/ID.h"

#include <optional>
#include <string>

namespace TansyGame {

namespace Msg {
struct G2U_KickOut;
struct G2U_LoginFailed;
} // namespace Msg

/// How an attempt at the game server goes on after one of its steps.
enum class AttemptNext : uint8_t { Go, Retry, Stop };

/// One connection to the game server within a login. Its message handlers write it; the login reads it.
struct LoginAttempt {
    AttemptNext next = AttemptNext::Go;
    /// The server, and what the login request carries.
    std::string ip;
    int32_t port = 0;
    std::string token;
    std::string authCode;
    GameServerAccountType accountType = GameServerAccountType::None;

    std::string account;
    LoginMode loginMode = LoginMode::Default;
    bool hasSigned = false;
    int64_t userId = 0;
    Engine::Shared<Msg::G2U_LoginFailed> loginFailed;
    Engine::Shared<Msg::G2U_KickOut> kickout;
    bool guideInfo = false;
    /// Empty when this login binds no guest.
    std::string bindingToken;
    /// Whether the account to bind to has a game already.
    std::optional<bool> exists;
};

/// What one login keeps while it runs. Answers that come after its end only write here.
struct LoginRun {
    OrvenKit::ID32 taskId;
    Engine::Shared<LoginContext> context;
    LoginMode mode = LoginMode::Default;
    bool isOver = false;

    bool isFirstTimeLogin = false;
    bool useFastLoginFlow = false;
    std::optional<bool> alreadyLoginedAtFirstTime;
    FastLoginInfo fastLoginInfo;
    std::string fastConnectSign;

    /// The answer of the provider's sign-in.
    std::optional<int32_t> signInCode;

    // The game-server phase.
    int32_t connectToGSRetry = 2;
    int32_t connectToGSIndex = -1;
    /// 1 to bind the guest, -1 not to, 0 while the player has not said.
    int32_t bindingAccoutSelect = 0;
    Engine::Shared<LoginAttempt> attempt;
};

} // namespace TansyGame
