#include "game/login/services/AuthenticationHelper.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/platform/OnlineServices.h"
#include "engine/platform/console/DebugConsole.h"
#include "game/login/services/SocialPlatformsHelper.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

#include <map>

namespace TansyGame {

using namespace OrvenKit;

namespace {

struct State {
    AuthenticationType current = AuthenticationType::Unknown;
    std::map<int32_t, int32_t> providerStatus;
    BetterEvent<AuthenticationType> onAuthenticationChanged;
};

State& state()
{
    return Engine::Service<State>();
}

void GLog(std::string_view format, const auto&... args)
{
    ULogFile::sharedInstance().GLog(AuthenticationHelper::LogGroupName, format, args...);
}

/// What the log may show of the service: never its tokens.
std::string ServiceToText(const Engine::AccountService* service)
{
    if (!service) {
        return "null";
    }
    return StringUtils::Format("{{\"PlayerId\": \"{0}\", \"PlayerName\": \"{1}\", \"IsSignedIn\": {2}, "
                               "\"IsAuthorized\": {3}, \"SessionTokenExists\": {4}}}",
                               service->playerId(), service->playerName(), service->isSignedIn(),
                               service->isAuthorized(), service->sessionTokenExists());
}

} // namespace

ENGINE_REGISTER(AuthenticationHelper)
{
    type.Method("Setup", &AuthenticationHelper::Setup);
}

namespace {

/// The console's commands of the account service, "app.service.auth". None shows a token.
struct AuthCommands {
    static void LogState(std::string_view name, const auto& value)
    {
        ULogFile::sharedInstance().Log("app.service.auth.property.{0} -> {1}", name, value);
    }

    static void State()
    {
        const Engine::AccountService* service = AuthenticationHelper::GetServiceSafe();
        if (!service) {
            return;
        }
        const char* state = service->isSignedIn()     ? "signed in"
                            : service->isAuthorized() ? "authorized"
                            : service->isExpired()    ? "expired"
                                                      : nullptr;
        if (state) {
            ULogFile::sharedInstance().Log("app.service.auth.state -> {0}", state);
        }
    }

    static void Property(std::string_view name)
    {
        const Engine::AccountService* service = AuthenticationHelper::GetServiceSafe();
        if (!service) {
            return;
        }
        if (name == "IsSignedIn") {
            LogState(name, service->isSignedIn());
        } else if (name == "IsAuthorized") {
            LogState(name, service->isAuthorized());
        } else if (name == "IsExpired") {
            LogState(name, service->isExpired());
        } else if (name == "SessionTokenExists") {
            LogState(name, service->sessionTokenExists());
        } else if (name == "PlayerId") {
            LogState(name, service->playerId());
        } else if (name == "PlayerName") {
            LogState(name, service->playerName());
        } else if (name == "AccessToken") {
            LogState(name, service->isAuthorized() ? "present" : "absent");
        } else if (name == "PlayerInfo") {
            LogState(name, ServiceToText(service));
        } else {
            LogState(name, "null");
        }
    }

    template <const char* kName>
    static void Named()
    {
        Property(kName);
    }

    static void SignOut(bool clearCredentials)
    {
        if (Engine::AccountService* service = AuthenticationHelper::GetServiceSafe()) {
            service->SignOut(clearCredentials);
        }
    }

    static void SignInWithFacebookAsync(std::string_view accessToken, bool)
    {
        if (Engine::AccountService* service = AuthenticationHelper::GetServiceSafe()) {
            // The answer comes on the main thread later, as the service's own events log it.
            service->SignInWithFacebook(accessToken, [](bool success) {
                ULogFile::sharedInstance().Log("app.service.auth.SignInWithFacebookAsync -> {0}", success);
            });
        }
    }
};

constexpr char kIsSignedIn[] = "IsSignedIn";
constexpr char kIsAuthorized[] = "IsAuthorized";
constexpr char kIsExpired[] = "IsExpired";
constexpr char kSessionTokenExists[] = "SessionTokenExists";
constexpr char kPlayerId[] = "PlayerId";
constexpr char kPlayerName[] = "PlayerName";
constexpr char kAccessToken[] = "AccessToken";
constexpr char kPlayerInfo[] = "PlayerInfo";

} // namespace

ENGINE_CONSOLE_COMMANDS(AuthenticationCommands)
{
    using A = AuthCommands;
    console.Add("app.service.auth.state", "", &A::State);
    console.Add("app.service.auth.property", "", &A::Property);
    console.Add("app.service.auth.property.IsSignedIn", "", &A::Named<kIsSignedIn>);
    console.Add("app.service.auth.property.IsAuthorized", "", &A::Named<kIsAuthorized>);
    console.Add("app.service.auth.property.IsExpired", "", &A::Named<kIsExpired>);
    console.Add("app.service.auth.property.SessionTokenExists", "", &A::Named<kSessionTokenExists>);
    console.Add("app.service.auth.property.PlayerId", "", &A::Named<kPlayerId>);
    console.Add("app.service.auth.property.PlayerName", "", &A::Named<kPlayerName>);
    console.Add("app.service.auth.property.AccessToken", "", &A::Named<kAccessToken>);
    console.Add("app.service.auth.property.PlayerInfo", "", &A::Named<kPlayerInfo>);
    console.Add("app.service.auth.SignOut", "", &A::SignOut);
    console.Add("app.service.auth.SignInWithFacebookAsync", "", &A::SignInWithFacebookAsync);
}

void AuthenticationHelper::Setup()
{
    if (!UDebug::Ensure(!Engine::HostedServices::current().isStarting(), "The hosted services have not started.")) {
        return;
    }
    GLog("Setup");
    Engine::AccountService* service = GetServiceSafe();
    if (!service) {
        return;
    }
    service->AddListener({
        .signedIn = [] { GLog("Signed in: Service = {0}", ServiceToText(GetServiceSafe())); },
        .signInFailed = [](int32_t code,
                           std::string_view text) { GLog("SignIn failed: ErrorCode = {0}\n\n{1}", code, text); },
        .signedOut = [] { GLog("Signed out: '{0}'", GetCurrentPlayerIdOrName()); },
        .expired = [] { GLog("Signed expired: '{0}'", GetCurrentPlayerIdOrName()); },
        .signInCodeExpired = [] { GLog("SignInCode expired: '{0}'", GetCurrentPlayerIdOrName()); },
        .signInCodeReceived =
            [](std::string_view identifier, std::string_view code, std::string_view expiration) {
                GLog("SignInCode received: Identifier = '{0}', SignInCode = '{1}', Expiration = '{2}'", identifier,
                     code, expiration);
            },
    });
}

AuthenticationType AuthenticationHelper::current()
{
    return state().current;
}

bool AuthenticationHelper::SetCurrent(AuthenticationType type)
{
    if (!IsSupported(type) || IsCurrent(type)) {
        return false;
    }
    GLog("Set Authentication type: '{0}' -> '{1}'", Engine::EnumName(current()), Engine::EnumName(type));
    state().current = type;
    try {
        state().onAuthenticationChanged.Invoke(type);
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogException(e);
    }
    return true;
}

BetterEvent<AuthenticationType>& AuthenticationHelper::onAuthenticationChanged()
{
    return state().onAuthenticationChanged;
}

bool AuthenticationHelper::IsSupported(AuthenticationType type)
{
    return SocialPlatformsHelper::IsSupported(type);
}

bool AuthenticationHelper::HasAnySocialAuthSupported()
{
    return SocialPlatformsHelper::HasAnyNonLocalAuthenticationType();
}

ProviderStatus AuthenticationHelper::GetProviderStatus(AuthenticationType type)
{
    const auto found = state().providerStatus.find(static_cast<int32_t>(type));
    return found == state().providerStatus.end() ? ProviderStatus::None : static_cast<ProviderStatus>(found->second);
}

bool AuthenticationHelper::SetProviderStatus(AuthenticationType type, ProviderStatus status)
{
    const auto found = state().providerStatus.find(static_cast<int32_t>(type));
    if (found != state().providerStatus.end() && (found->second == static_cast<int32_t>(ProviderStatus::Error) ||
                                                  found->second >= static_cast<int32_t>(status))) {
        return false;
    }
    state().providerStatus[static_cast<int32_t>(type)] = static_cast<int32_t>(status);
    return true;
}

Engine::AccountService* AuthenticationHelper::GetServiceSafe()
{
    try {
        Engine::AccountService& service = Engine::AccountService::current();
        return service.isAvailable() ? &service : nullptr;
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogException(e);
        return nullptr;
    }
}

bool AuthenticationHelper::SignOut(bool clearCredentials)
{
    if (Engine::AccountService* service = GetServiceSafe()) {
        service->SignOut(clearCredentials);
    }
    return true;
}

std::string AuthenticationHelper::GetCurrentPlayerIdOrName()
{
    const Engine::AccountService* service = GetServiceSafe();
    if (!service) {
        return {};
    }
    try {
        const std::string name = service->playerName();
        return name.empty() ? service->playerId() : StringUtils::Format("{0}({1})", service->playerId(), name);
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogException(e);
        return {};
    }
}

} // namespace TansyGame
