/*
 * Keeps the current sign-in type and how far providers have got with their start, and wraps the
 * platform's account service for logging, signing out and a set of console commands.
 * GetServiceSafe is the common gate to that service: its callers test for null and then do nothing
 * or return a default. Setup attaches listeners that write the service's events to the log, and
 * must run once the hosted services are no longer starting. Most console commands start a service
 * task and block until it ends or the time runs out.
 */
#include "game/login/services/AuthenticationHelper.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Json.h"
#include "engine/platform/OnlineServices.h"
#include "engine/platform/console/DebugConsole.h"
#include "game/login/services/SocialPlatformsHelper.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/time/Clock.h"

#include <chrono>
#include <map>
#include <thread>

namespace TansyGame {

using namespace OrvenKit;

namespace {

struct AuthenticationHelperState {
    // Starts as Unknown, so a first SetCurrent to Unknown is refused as no change.
    AuthenticationType current = AuthenticationType::Unknown;
    // Keyed by the number of an AuthenticationType, with the number of a ProviderStatus as the
    // value. A type without an entry reads as None.
    std::map<int32_t, int32_t> providerStatus;
    // Raised by SetCurrent once the new type is stored.
    Event<AuthenticationType> onAuthenticationChanged;
};

AuthenticationHelperState& authenticationHelperState()
{
    return Engine::Service<AuthenticationHelperState>();
}

// Puts the lines under the helper's own log group; the console commands use the plain Log instead.
void GLog(std::string_view format, const auto&... args)
{
    ULogFile::sharedInstance().GLog(AuthenticationHelper::LogGroupName, format, args...);
}

std::string Printed(const Engine::Value& dump)
{
    return Engine::Json::Write(dump, Engine::Json::Style::Indented);
}

/// Null for no information; the dates only when set, the identities only when there are any.
Engine::Value PlayerInfoToJSON(const std::optional<Engine::AccountService::PlayerInfo>& info)
{
    if (!info) {
        return {};
    }
    // Id and Username are written even when empty, unlike the members below. An account with id 7,
    // name Ann and no dates or identities gives just these two.
    Engine::Value dump = Engine::Value::Map{{"Id", info->id}, {"Username", info->username}};
    if (!info->createdAt.empty()) {
        dump.Set("CreatedAt", info->createdAt);
    }
    if (!info->lastPasswordUpdate.empty()) {
        dump.Set("LastPasswordUpdate", info->lastPasswordUpdate);
    }
    if (!info->identities.empty()) {
        Engine::Value identities = Engine::Value::List{};
        for (const Engine::AccountService::Identity& identity : info->identities) {
            identities.Add(Engine::Value::Map{{"TypeId", identity.typeId}, {"UserId", identity.userId}});
        }
        dump.Set("Identities", std::move(identities));
    }
    return dump;
}

/// What the log may show of the service: never its access token.
Engine::Value ServiceToJSON(const Engine::AccountService* service)
{
    // A null value and not an empty map; the signed-in listener tests for it and prints the word
    // null.
    if (!service) {
        return {};
    }
    // The session token shows only as whether it exists. Whatever is added here reaches the log at
    // a sign-in, so secrets have to stay out.
    return Engine::Value::Map{{"PlayerId", service->playerId()},
                              {"PlayerName", service->playerName()},
                              {"Profile", service->profile()},
                              {"PlayerInfo", PlayerInfoToJSON(service->playerInfo())},
                              {"IsSignedIn", service->isSignedIn()},
                              {"IsAuthorized", service->isAuthorized()},
                              {"SessionTokenExists", service->sessionTokenExists()}};
}

Engine::Value SignInCodeInfoToJSON(const std::optional<Engine::AccountService::SignInCodeInfo>& info)
{
    if (!info) {
        return {};
    }
    return Engine::Value::Map{
        {"SignInCode", info->signInCode}, {"Expiration", info->expiration}, {"Identifier", info->identifier}};
}

} // namespace

ENGINE_REGISTER(AuthenticationHelper)
{
    type.Method("Setup", &AuthenticationHelper::Setup);
}

namespace {

/// The console's commands of the account service, "app.service.auth". None shows a token or a password.
struct AuthCommands {
    using Service = Engine::AccountService;
    using Provider = Service::Provider;

    // Counted on a clock of whole seconds: with a start at 100, the waiting ends once the clock
    // reads 130.
    static constexpr int32_t kWaitSeconds = 30;
    static constexpr auto kWaitStep = std::chrono::milliseconds(10);

    /// Blocks until the task is over, for 30 s at most: whether it succeeded in time. False at once without a task.
    template <class Result>
    static bool Wait(const std::shared_ptr<Engine::ServiceTask<Result>>& task)
    {
        if (!task) {
            return false;
        }
        // The calling thread is held for the whole wait, so a command stalls whatever else runs on
        // that thread.
        const int32_t start = Utils::GetSystemTicksSec();
        while (!task->isCompleted() && Utils::GetSystemTicksSec() - start < kWaitSeconds) {
            std::this_thread::sleep_for(kWaitStep);
        }
        // Asked again because the loop also ends when the time is up. A task that runs past the
        // limit counts as failed here, but it is not cancelled and may still finish later.
        return task->isCompleted() && task->isSucceeded();
    }

    /// Runs the operation on the service there is, and waits for it.
    template <class Start>
    static void WaitOn(Start&& start)
    {
        // Without a service the operation is not started and the command ends in silence. The
        // result of the wait is dropped, so commands built on this print no outcome of their own.
        if (Service* service = AuthenticationHelper::GetServiceSafe()) {
            Wait(start(*service));
        }
    }

    static void LogState(std::string_view name, const auto& value)
    {
        // The line mirrors the command's name: PlayerId with the value 42 gives
        // "app.service.auth.property.PlayerId -> 42".
        ULogFile::sharedInstance().Log("app.service.auth.property.{0} -> {1}", name, value);
    }

    static void State()
    {
        const Service* service = AuthenticationHelper::GetServiceSafe();
        if (!service) {
            return;
        }
        // The first match wins: a service both signed in and authorized logs only "signed in".
        // When none of the three holds, nothing is logged.
        const char* state = service->isSignedIn()     ? "app.service.auth.state -> signed in"
                            : service->isAuthorized() ? "app.service.auth.state -> authorized"
                            : service->isExpired()    ? "app.service.auth.state -> expired"
                                                      : nullptr;
        if (state) {
            ULogFile::sharedInstance().Log(state);
        }
    }

    static void Property(std::string_view name)
    {
        const Service* service = AuthenticationHelper::GetServiceSafe();
        if (!service) {
            return;
        }
        // Names have to match exactly, case included.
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
        } else if (name == "Profile") {
            LogState(name, service->profile());
        } else if (name == "AccessToken") {
            // Only its presence is told, to keep the token's text out of the log.
            LogState(name, service->hasAccessToken() ? "present" : "absent");
        } else if (name == "PlayerInfo") {
            LogState(name, Printed(PlayerInfoToJSON(service->playerInfo())));
        } else {
            // An unknown name still gets a line, so a mistyped one shows as null, while a missing
            // service gives no line at all.
            LogState(name, "null");
        }
    }

    template <const char* kName>
    static void Named()
    {
        // The name is fixed at compile time, which gives a function without parameters that can be
        // registered as a plain pointer.
        Property(kName);
    }

    static void SignOut(bool clearCredentials)
    {
        if (Service* service = AuthenticationHelper::GetServiceSafe()) {
            service->SignOut(clearCredentials);
        }
    }

    static void ClearSessionToken()
    {
        if (Service* service = AuthenticationHelper::GetServiceSafe()) {
            service->ClearSessionToken();
        }
    }

    static void SwitchProfile(std::string_view profile)
    {
        if (Service* service = AuthenticationHelper::GetServiceSafe()) {
            service->SwitchProfile(profile);
        }
    }

    static void SignInAnonymouslyAsync(bool createAccount)
    {
        // Capturing by reference works because WaitOn calls the lambda before it returns, while
        // the arguments are still alive. The other commands rely on the same.
        WaitOn([&](Service& s) { return s.SignInAnonymously({.createAccount = createAccount}); });
    }

    static void SignInWith(Provider provider, std::string_view token, bool createAccount)
    {
        // The common path of the four token sign-ins. They differ in the provider and in what the
        // text is: an id token for Apple and Google, an authorization code for Google Play Games,
        // an access token for Facebook.
        WaitOn([&](Service& s) { return s.SignInWith(provider, token, {.createAccount = createAccount}); });
    }

    static void SignInWithAppleAsync(std::string_view idToken, bool createAccount)
    {
        SignInWith(Provider::Apple, idToken, createAccount);
    }
    static void SignInWithGoogleAsync(std::string_view idToken, bool createAccount)
    {
        SignInWith(Provider::Google, idToken, createAccount);
    }
    static void SignInWithGooglePlayGamesAsync(std::string_view authCode, bool createAccount)
    {
        SignInWith(Provider::GooglePlayGames, authCode, createAccount);
    }
    static void SignInWithFacebookAsync(std::string_view accessToken, bool createAccount)
    {
        SignInWith(Provider::Facebook, accessToken, createAccount);
    }

    static Service::GameCenterProof ProofOf(std::string_view signature, std::string_view teamPlayerId,
                                            std::string_view publicKeyURL, std::string_view salt, uint64_t timestamp)
    {
        // Copies the views into strings of its own, so the proof does not depend on the argument
        // text staying alive.
        return {.signature = std::string(signature),
                .teamPlayerId = std::string(teamPlayerId),
                .publicKeyUrl = std::string(publicKeyURL),
                .salt = std::string(salt),
                .timestamp = timestamp};
    }

    static void SignInWithAppleGameCenterAsync(std::string_view signature, std::string_view teamPlayerId,
                                               std::string_view publicKeyURL, std::string_view salt, uint64_t timestamp,
                                               bool createAccount)
    {
        // A named local that lives until WaitOn returns, as the lambda refers to it.
        const Service::GameCenterProof proof = ProofOf(signature, teamPlayerId, publicKeyURL, salt, timestamp);
        WaitOn([&](Service& s) { return s.SignInWithGameCenter(proof, {.createAccount = createAccount}); });
    }

    static void LinkWith(Provider provider, std::string_view token, bool forceLink)
    {
        // The linking counterpart of SignInWith; forceLink is handed on as given, with no question
        // asked here.
        WaitOn([&](Service& s) { return s.LinkWith(provider, token, {.forceLink = forceLink}); });
    }

    static void LinkWithAppleAsync(std::string_view idToken, bool forceLink)
    {
        LinkWith(Provider::Apple, idToken, forceLink);
    }
    static void LinkWithGoogleAsync(std::string_view idToken, bool forceLink)
    {
        LinkWith(Provider::Google, idToken, forceLink);
    }
    static void LinkWithGooglePlayGamesAsync(std::string_view authCode, bool forceLink)
    {
        LinkWith(Provider::GooglePlayGames, authCode, forceLink);
    }
    static void LinkWithFacebookAsync(std::string_view accessToken, bool forceLink)
    {
        LinkWith(Provider::Facebook, accessToken, forceLink);
    }

    static void LinkWithAppleGameCenterAsync(std::string_view signature, std::string_view teamPlayerId,
                                             std::string_view publicKeyURL, std::string_view salt, uint64_t timestamp,
                                             bool forceLink)
    {
        const Service::GameCenterProof proof = ProofOf(signature, teamPlayerId, publicKeyURL, salt, timestamp);
        WaitOn([&](Service& s) { return s.LinkWithGameCenter(proof, {.forceLink = forceLink}); });
    }

    template <Provider kProvider>
    static void UnlinkAsync()
    {
        // With the provider as a template argument, one body yields a command without parameters
        // for each of the five providers registered below.
        WaitOn([](Service& s) { return s.Unlink(kProvider); });
    }

    static void SignInWithUsernamePasswordAsync(std::string_view username, std::string_view password)
    {
        // Name and password go straight to the service; this command logs neither, even when the
        // sign-in fails.
        WaitOn([&](Service& s) { return s.SignInWithUsernamePassword(username, password); });
    }

    static void SignUpWithUsernamePasswordAsync(std::string_view username, std::string_view password)
    {
        WaitOn([&](Service& s) { return s.SignUpWithUsernamePassword(username, password); });
    }

    static void AddUsernamePasswordAsync(std::string_view username, std::string_view password)
    {
        WaitOn([&](Service& s) { return s.AddUsernamePassword(username, password); });
    }

    static void UpdatePasswordAsync(std::string_view currentPassword, std::string_view newPassword)
    {
        WaitOn([&](Service& s) { return s.UpdatePassword(currentPassword, newPassword); });
    }

    static void DeleteAccountAsync()
    {
        // Deletion starts as soon as the command runs; nothing here asks for confirmation.
        WaitOn([](Service& s) { return s.DeleteAccount(); });
    }

    static void GetPlayerInfoAsync()
    {
        if (Service* service = AuthenticationHelper::GetServiceSafe()) {
            Wait(service->GetPlayerInfo());
            // Logged whether or not the wait succeeded, so after a failure or a timeout the line
            // shows what the service holds at that moment.
            Property("PlayerInfo");
        }
    }

    static void GetPlayerNameAsync(bool autoGenerate)
    {
        if (Service* service = AuthenticationHelper::GetServiceSafe()) {
            Wait(service->GetPlayerName(autoGenerate));
            Property("PlayerName");
        }
    }

    static void UpdatePlayerNameAsync(std::string_view name)
    {
        if (Service* service = AuthenticationHelper::GetServiceSafe()) {
            Wait(service->UpdatePlayerName(name));
            // Reads the name back from the service instead of echoing the one that was asked for.
            Property("PlayerName");
        }
    }

    static void GenerateSignInCodeAsync(std::string_view identifier)
    {
        // Prints nothing itself; a code reaches the log through the signInCodeReceived listener
        // that Setup attaches.
        WaitOn([&](Service& s) { return s.GenerateSignInCode(identifier); });
    }

    static void SignInWithCodeAsync(bool usePolling)
    {
        // Polling gets no longer wait than any other command: after the limit the console is free
        // again and the task is left to itself.
        WaitOn([&](Service& s) { return s.SignInWithCode(usePolling); });
    }

    static void GetSignInCodeInfoAsync(std::string_view code)
    {
        if (Service* service = AuthenticationHelper::GetServiceSafe()) {
            const Service::CodeInfoTask task = service->GetSignInCodeInfo(code);
            const bool isDone = Wait(task);
            // The result is read only after a success. Otherwise a default info takes its place,
            // so a failure prints the three members with their default values and not null.
            const Service::SignInCodeInfo info = isDone ? task->result() : Service::SignInCodeInfo{};
            ULogFile::sharedInstance().Log("app.service.auth.GetSignInCodeInfoAsync -> {0}",
                                           Printed(SignInCodeInfoToJSON(info)));
        }
    }

    static void ConfirmCodeAsync(std::string_view code, std::string_view idProvider, std::string_view externalToken)
    {
        WaitOn([&](Service& s) { return s.ConfirmCode(code, idProvider, externalToken); });
    }
};

// Arrays with static storage, because a string literal cannot be a template argument of Named.
// Each text must equal a name tested in Property, or its command would log null.
constexpr char kIsSignedIn[] = "IsSignedIn";
constexpr char kIsAuthorized[] = "IsAuthorized";
constexpr char kIsExpired[] = "IsExpired";
constexpr char kSessionTokenExists[] = "SessionTokenExists";
constexpr char kPlayerId[] = "PlayerId";
constexpr char kPlayerName[] = "PlayerName";
constexpr char kProfile[] = "Profile";
constexpr char kAccessToken[] = "AccessToken";
constexpr char kPlayerInfo[] = "PlayerInfo";

} // namespace

// Ties the command names to the functions of AuthCommands. A new property needs three things: a
// branch in Property, a name array above and a line here.
ENGINE_CONSOLE_COMMANDS(AuthenticationCommands)
{
    using A = AuthCommands;
    using P = Engine::AccountService::Provider;
    console.Add("app.service.auth.state", "", &A::State);
    // Takes the property's name as its argument, whereas the nine commands after it have theirs
    // built in.
    console.Add("app.service.auth.property", "", &A::Property);
    console.Add("app.service.auth.property.IsSignedIn", "", &A::Named<kIsSignedIn>);
    console.Add("app.service.auth.property.IsAuthorized", "", &A::Named<kIsAuthorized>);
    console.Add("app.service.auth.property.IsExpired", "", &A::Named<kIsExpired>);
    console.Add("app.service.auth.property.SessionTokenExists", "", &A::Named<kSessionTokenExists>);
    console.Add("app.service.auth.property.PlayerId", "", &A::Named<kPlayerId>);
    console.Add("app.service.auth.property.PlayerName", "", &A::Named<kPlayerName>);
    console.Add("app.service.auth.property.Profile", "", &A::Named<kProfile>);
    console.Add("app.service.auth.property.AccessToken", "", &A::Named<kAccessToken>);
    console.Add("app.service.auth.property.PlayerInfo", "", &A::Named<kPlayerInfo>);
    console.Add("app.service.auth.SignOut", "", &A::SignOut);
    console.Add("app.service.auth.ClearSessionToken", "", &A::ClearSessionToken);
    console.Add("app.service.auth.SwitchProfile", "", &A::SwitchProfile);
    console.Add("app.service.auth.SignInAnonymouslyAsync", "", &A::SignInAnonymouslyAsync);
    console.Add("app.service.auth.SignInWithAppleAsync", "", &A::SignInWithAppleAsync);
    console.Add("app.service.auth.SignInWithGoogleAsync", "", &A::SignInWithGoogleAsync);
    console.Add("app.service.auth.SignInWithGooglePlayGamesAsync", "", &A::SignInWithGooglePlayGamesAsync);
    console.Add("app.service.auth.SignInWithFacebookAsync", "", &A::SignInWithFacebookAsync);
    console.Add("app.service.auth.SignInWithAppleGameCenterAsync", "", &A::SignInWithAppleGameCenterAsync);
    console.Add("app.service.auth.LinkWithAppleAsync", "", &A::LinkWithAppleAsync);
    console.Add("app.service.auth.LinkWithGoogleAsync", "", &A::LinkWithGoogleAsync);
    console.Add("app.service.auth.LinkWithGooglePlayGamesAsync", "", &A::LinkWithGooglePlayGamesAsync);
    console.Add("app.service.auth.LinkWithFacebookAsync", "", &A::LinkWithFacebookAsync);
    console.Add("app.service.auth.LinkWithAppleGameCenterAsync", "", &A::LinkWithAppleGameCenterAsync);
    console.Add("app.service.auth.UnlinkAppleAsync", "", &A::UnlinkAsync<P::Apple>);
    console.Add("app.service.auth.UnlinkAppleGameCenterAsync", "", &A::UnlinkAsync<P::AppleGameCenter>);
    console.Add("app.service.auth.UnlinkGoogleAsync", "", &A::UnlinkAsync<P::Google>);
    console.Add("app.service.auth.UnlinkGooglePlayGamesAsync", "", &A::UnlinkAsync<P::GooglePlayGames>);
    console.Add("app.service.auth.UnlinkFacebookAsync", "", &A::UnlinkAsync<P::Facebook>);
    console.Add("app.service.auth.SignInWithUsernamePasswordAsync", "", &A::SignInWithUsernamePasswordAsync);
    console.Add("app.service.auth.SignUpWithUsernamePasswordAsync", "", &A::SignUpWithUsernamePasswordAsync);
    console.Add("app.service.auth.AddUsernamePasswordAsync", "", &A::AddUsernamePasswordAsync);
    console.Add("app.service.auth.UpdatePasswordAsync", "", &A::UpdatePasswordAsync);
    console.Add("app.service.auth.DeleteAccountAsync", "", &A::DeleteAccountAsync);
    console.Add("app.service.auth.GetPlayerInfoAsync", "", &A::GetPlayerInfoAsync);
    console.Add("app.service.auth.GetPlayerNameAsync", "", &A::GetPlayerNameAsync);
    console.Add("app.service.auth.UpdatePlayerNameAsync", "", &A::UpdatePlayerNameAsync);
    console.Add("app.service.auth.GenerateSignInCodeAsync", "", &A::GenerateSignInCodeAsync);
    console.Add("app.service.auth.SignInWithCodeAsync", "", &A::SignInWithCodeAsync);
    console.Add("app.service.auth.GetSignInCodeInfoAsync", "", &A::GetSignInCodeInfoAsync);
    console.Add("app.service.auth.ConfirmCodeAsync", "", &A::ConfirmCodeAsync);
}

void AuthenticationHelper::Setup()
{
    // Leaves while the hosted services are still starting, before the account service is touched.
    if (!UDebug::Ensure(!Engine::HostedServices::current().isStarting(), "The hosted services have not started.")) {
        return;
    }
    GLog("Setup");
    Engine::AccountService* service = GetServiceSafe();
    if (!service) {
        return;
    }
    // The listeners outlive this call, so they capture nothing and fetch the service afresh when
    // an event comes. Each Setup that gets here hands over another set, which is why it is to be
    // called once.
    service->AddListener({
        .signedIn =
            [] {
                const Engine::Value dump = ServiceToJSON(GetServiceSafe());
                GLog("Signed in: Service = {0}", dump.isNull() ? std::string("null") : Printed(dump));
            },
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
    return authenticationHelperState().current;
}

bool AuthenticationHelper::SetCurrent(AuthenticationType type)
{
    // A refused request stores nothing and raises nothing, so handlers hear only of real changes.
    if (!IsSupported(type) || IsCurrent(type)) {
        return false;
    }
    // Logged before the new type is stored, while current() still gives the old one.
    GLog("Set Authentication type: '{0}' -> '{1}'", Engine::EnumName(current()), Engine::EnumName(type));
    // Stored before the event is raised, so that a handler asking current() gets the new type.
    authenticationHelperState().current = type;
    try {
        authenticationHelperState().onAuthenticationChanged.Raise(type);
    } catch (const std::exception& e) {
        // A handler that throws does not undo the change: the error is logged and the call still
        // returns true.
        ULogFile::sharedInstance().LogException(e);
    }
    return true;
}

Event<AuthenticationType>& AuthenticationHelper::onAuthenticationChanged()
{
    return authenticationHelperState().onAuthenticationChanged;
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
    // Uses find and not the index operator, so that asking about a type does not add an entry for
    // it.
    const auto found = authenticationHelperState().providerStatus.find(static_cast<int32_t>(type));
    return found == authenticationHelperState().providerStatus.end() ? ProviderStatus::None
                                                                     : static_cast<ProviderStatus>(found->second);
}

bool AuthenticationHelper::SetProviderStatus(AuthenticationType type, ProviderStatus status)
{
    const auto found = authenticationHelperState().providerStatus.find(static_cast<int32_t>(type));
    // An entry only rises in the order None, Initializing, Initialized, Error. From Initializing
    // (1), Initialized (2) is taken, but a repeated Initializing is refused since 1 >= 1. Error is
    // final, and its separate test would keep it so even if a higher status were added. Without an
    // entry any status is stored, None included.
    if (found != authenticationHelperState().providerStatus.end() &&
        (found->second == static_cast<int32_t>(ProviderStatus::Error) ||
         found->second >= static_cast<int32_t>(status))) {
        return false;
    }
    authenticationHelperState().providerStatus[static_cast<int32_t>(type)] = static_cast<int32_t>(status);
    return true;
}

Engine::AccountService* AuthenticationHelper::GetServiceSafe()
{
    // Fetching can throw, and it can also give a service that is not available. Both become null,
    // so callers need a single test.
    try {
        Engine::AccountService& service = Engine::AccountService::current();
        // The object stays the engine's: callers must not delete it, and the code here fetches it
        // for each use and does not keep it.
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
    // True even without a service, as there is then nobody to sign out.
    return true;
}

std::string AuthenticationHelper::GetCurrentPlayerIdOrName()
{
    const Engine::AccountService* service = GetServiceSafe();
    if (!service) {
        return {};
    }
    // The name and id are read inside the try, so a failure while a log line is being put together
    // costs only that text.
    try {
        const std::string name = service->playerName();
        // Id 42 with the name Ann gives "42(Ann)"; with an empty name it gives "42".
        return name.empty() ? service->playerId() : StringUtils::Format("{0}({1})", service->playerId(), name);
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogException(e);
        return {};
    }
}

} // namespace TansyGame
