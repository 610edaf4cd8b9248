#include "game/login/services/AuthenticationHelper.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/platform/OnlineServices.h"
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

// TODO(ConsoleCommands): register the group "app.service.auth": the states and properties of the account service (never
// its access token), signing out, clearing the session token, switching the profile, and its asynchronous sign-ins,
// links, unlinks, password and player-name operations, each waited for up to 30 s.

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
