#pragma once

#include "engine/core/Event.h"
#include "engine/core/types/Type.h"
#include "game/login/LoginMode.h"

#include <string>
#include <string_view>

namespace Engine {
class AccountService;
}

namespace TansyGame {

enum class ProviderStatus : int32_t { None, Initializing, Initialized, Error };
ENGINE_ENUM(ProviderStatus, None, Initializing, Initialized, Error);

/// Which sign-in service is current and how far each has got with its start, and the front of the platform's account
/// service. Main thread only.
class AuthenticationHelper {
public:
    ENGINE_STRUCT(AuthenticationHelper);

    static constexpr std::string_view LogGroupName = "@AuthenticationService";

    /// Has the account service's events logged. Called once, at start-up.
    static void Setup();

    static AuthenticationType current();
    static bool IsCurrent(AuthenticationType type) { return type == current(); }
    /// False when the type is not supported, or is current already.
    static bool SetCurrent(AuthenticationType type);
    static Engine::Event<AuthenticationType>& onAuthenticationChanged();

    static bool IsSupported(AuthenticationType type);
    static bool HasAnySocialAuthSupported();

    static ProviderStatus GetProviderStatus(AuthenticationType type);
    /// A status only moves forward. False when this one would not.
    static bool SetProviderStatus(AuthenticationType type, ProviderStatus status);

    /// Null where there is none, or when fetching it fails.
    static Engine::AccountService* GetServiceSafe();
    static bool SignOut(bool clearCredentials);
    /// "id(name)", the id alone, or empty.
    static std::string GetCurrentPlayerIdOrName();
};

} // namespace TansyGame
