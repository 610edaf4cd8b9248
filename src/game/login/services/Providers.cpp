/*
 * Signs a player in through Facebook and gives the other sign-in services the same calls with
 * fixed or locally stored answers. AnswerLater and AnswerUserIdLater drop empty callbacks and pass
 * the rest to AsyncReturn, which posts them through NativePluginsCentral. A Facebook sign-in
 * reuses a live session when there is one and otherwise goes to FreshLogin, where the service's
 * answer and a guard timer compete for one callback. AuthenticationHelper holds a status for each
 * service, and Init must move it on from None before Facebook or Apple counts as ready. Apple's
 * credential lives in memory and in LocalPrefs, the WeChat login code in RuntimePrefs.
 */
#include "game/login/services/Providers.h"

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/platform/Json.h"
#include "engine/platform/OnlineServices.h"
#include "game/login/services/AuthenticationHelper.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/native/plugins/NativePluginsCentral.h"
#include "kit/core/services/EngineAPIWrapper.h"
#include "kit/core/services/Timer.h"

#include <memory>

namespace TansyGame {

using namespace OrvenKit;
using Engine::SocialSignIn;
using Code = Providers::SignInResultCode;

namespace {

constexpr float kLoginGuardSeconds = 60;
constexpr double kAccountWatchSeconds = 30;
constexpr std::string_view kFacebookPermission = "public_profile";

SocialSignIn& FacebookSDK()
{
    return SocialSignIn::current();
}

// Initialization is tested first, so an SDK that is not set up is not asked for its login state.
bool IsLoggedIn()
{
    return FacebookSDK().isInitialized() && FacebookSDK().isLoggedIn();
}

void AnswerLater(const Providers::SignInCallback& callback, Code code, std::string token = {})
{
    // The posted lambda holds its own copy of the callback, so the caller's stays usable after
    // this returns.
    if (callback) {
        Providers::AsyncReturn([callback, code, token = std::move(token)] { callback(code, token); }, "SignIn");
    }
}

// Called with the callback alone, it reports "no user" as an empty id and an empty token. The
// third argument, the auth code, is empty in both cases.
void AnswerUserIdLater(const Providers::UserIdCallback& callback, std::string userId = {}, std::string token = {})
{
    if (callback) {
        Providers::AsyncReturn(
            [callback, userId = std::move(userId), token = std::move(token)] { callback(userId, token, {}); },
            "RequestUserIdWithAccessToken");
    }
}

/// A fresh login waits for the first of the service's answer and its guard timer; the first takes the callback.
struct PendingLogin {
    // Whoever answers swaps this for null in the same step, so a second taker finds nothing to
    // call.
    Providers::SignInCallback callback;
    // Null until Timer::Register has returned, hence the null test before the service's answer
    // cancels it.
    HandleRef<Timer> guard;
};

struct AppleState {
    std::optional<Engine::Value> credential;
};

// The function-local static is built on first use and lasts for the whole run, so references to it
// handed out by lastCredential stay valid.
AppleState& AppleSaved()
{
    static AppleState state;
    return state;
}

/// Links the hosted player in the background; an answer later than the watch is dropped.
void SignInToAccountService(Engine::AccountService& service, const std::string& token)
{
    // The result is only logged, since the player's answer is already on its way. Asked at second
    // 100, the deadline is 130: a reply at 130 is logged, one at 131 is not.
    const double deadline = Engine::Clock::Seconds() + kAccountWatchSeconds;
    service.SignInWithFacebook(token, [deadline](bool success) {
        if (Engine::Clock::Seconds() <= deadline) {
            ULogFile::sharedInstance().Log(success ? "[AuthenticationService] SignInWithFacebookAsync is successful."
                                                   : "[AuthenticationService] SignInWithFacebookAsync is fail.");
        }
    });
}

// Starts the guard timer before the login request, so the timer is in place even if the service
// replies at once. Should the player finish after 70 seconds, the timer has already answered Fail
// at 60. The late result is then still logged but finds no callback, and the next SignIn meets a
// session that is already logged in.
void FreshLogin(Providers::SignInCallback callback)
{
    ULogFile::sharedInstance().Log("FB.LogInWithReadPermissions...");
    const auto pending = std::make_shared<PendingLogin>(PendingLogin{.callback = std::move(callback)});
    pending->guard = Timer::Register(kLoginGuardSeconds, Timer::CompleteCallback([pending](Timer&) {
                                         AnswerLater(std::exchange(pending->callback, nullptr), Code::Fail);
                                     }));
    FacebookSDK().LogInWithReadPermissions(
        {std::string(kFacebookPermission)}, [pending](const SocialSignIn::LoginResult& result) {
            if (pending->guard && !pending->guard->isDone()) {
                Timer::Cancel(pending->guard);
            }
            // Taken before any branch below, so each way out works on the same callback and the
            // timer can no longer use it.
            const Providers::SignInCallback taken = std::exchange(pending->callback, nullptr);
            if (!result.error.empty()) {
                ULogFile::sharedInstance().LogError("Error: " + result.error);
                if (taken) {
                    taken(Code::Fail, {});
                }
                return;
            }
            // No error and no session is read as a cancelled login. The caller gets the same Fail
            // as for an error, and just the log tells the two apart.
            if (!FacebookSDK().isLoggedIn()) {
                ULogFile::sharedInstance().LogWarning("User cancelled login");
                if (taken) {
                    taken(Code::Fail, {});
                }
                return;
            }
            const std::optional<SocialSignIn::AccessToken> current = FacebookSDK().currentToken();
            ULogFile::sharedInstance().Log("aToken.UserId: " + (current ? current->userId : std::string()));
            // The conditional yields a temporary vector, a copy or an empty one, which the
            // range-for keeps alive for the whole loop.
            for (const std::string& permission : current ? current->permissions : std::vector<std::string>{}) {
                ULogFile::sharedInstance().Log("perm: " + permission);
            }
            if (taken) {
                // A logged-in state is not enough for OK: the result itself must carry a token
                // too. The token text is passed along even with Fail, so receivers have to go by
                // the code.
                const bool ok = result.token && FacebookSDK().isLoggedIn();
                taken(ok ? Code::OK : Code::Fail, current ? current->token : std::string());
            }
        });
}

} // namespace

void Providers::AsyncReturn(std::function<void()> answer, std::string_view debugName)
{
    // Catches an empty answer only. A lambda that wraps an empty callback is itself not empty,
    // which is why callers test their callback before wrapping it.
    if (!answer) {
        return;
    }
    NativePluginsCentral::sharedInstance()->AsyncCall(
        {}, [answer = std::move(answer)](NativeCallRequest&) { answer(); }, {}, 0, debugName);
}

// Facebook.

bool Providers::Facebook::IsReady()
{
    return FacebookSDK().isInitialized() &&
           AuthenticationHelper::GetProviderStatus(Authentication) == ProviderStatus::Initialized;
}

void Providers::Facebook::Init(std::string_view methodName)
{
    ULogFile::sharedInstance().Log("Call: " + std::string(methodName));
    if (AuthenticationHelper::GetProviderStatus(Authentication) != ProviderStatus::None) {
        return;
    }
    // Set before the SDK call, so a second Init that arrives while the first is still running is
    // turned away by the test above.
    AuthenticationHelper::SetProviderStatus(Authentication, ProviderStatus::Initializing);
    // The first callback settles the status as Initialized or Error. The second stops game time
    // with scale 0 while the game is hidden and sets it to 1 when it is shown again.
    FacebookSDK().Init(
        [] {
            if (FacebookSDK().isInitialized()) {
                AuthenticationHelper::SetProviderStatus(Authentication, ProviderStatus::Initialized);
                ULogFile::sharedInstance().Log("Facebook SDK correctly initializated: " + FacebookSDK().userAgent());
                FacebookSDK().ActivateApp();
            } else {
                AuthenticationHelper::SetProviderStatus(Authentication, ProviderStatus::Error);
                ULogFile::sharedInstance().LogError("Failed to Initialize the Facebook SDK");
            }
        },
        [](bool shown) { Engine::Time::SetScale(shown ? 1.0F : 0.0F); });
}

void Providers::Facebook::CheckIsAuthorized(AuthorizedCallback callback)
{
    if (callback) {
        // The login state is read when the posted lambda runs, not when the check was asked for.
        AsyncReturn([callback] { callback(IsLoggedIn()); }, "CheckIsAuthorized");
    }
}

void Providers::Facebook::SignIn(SignInCallback callback)
{
    if (!FacebookSDK().isInitialized()) {
        AnswerLater(callback, Code::Fail);
        return;
    }
    if (FacebookSDK().isLoggedIn()) {
        ULogFile::sharedInstance().Log("FB is already loggedin.");
        // Declared outside the try so that the handler can read it. An exception before the answer
        // leaves it false and control falls through to FreshLogin.
        bool hasAnswered = false;
        try {
            const std::optional<SocialSignIn::AccessToken> token = FacebookSDK().currentToken();
            // An existing session needs both a token and a user id. If either is empty the answer
            // is Fail, with no fresh login attempted.
            if (!token || !FacebookSDK().isLoggedIn() || token->token.empty() || token->userId.empty()) {
                AnswerLater(callback, Code::Fail);
                return;
            }
            AnswerLater(callback, Code::OK, token->token);
            hasAnswered = true;
            // Linking is an extra: without an account service the sign-in has still succeeded.
            if (Engine::AccountService* service = AuthenticationHelper::GetServiceSafe()) {
                SignInToAccountService(*service, token->token);
            }
            return;
        } catch (const std::exception& error) {
            ULogFile::sharedInstance().LogException(error);
            // Once the answer is on its way, a fresh login would answer a second time.
            if (hasAnswered) {
                return;
            }
        }
    }
    FreshLogin(std::move(callback));
}

void Providers::Facebook::SignOut()
{
    if (IsLoggedIn()) {
        FacebookSDK().LogOut();
    }
}

void Providers::Facebook::RequestUserIdWithAccessToken(UserIdCallback callback)
{
    // Id and token come from one snapshot, so they belong to the same session.
    const std::optional<SocialSignIn::AccessToken> token = IsLoggedIn() ? FacebookSDK().currentToken() : std::nullopt;
    if (token) {
        AnswerUserIdLater(callback, token->userId, token->token);
    } else {
        AnswerUserIdLater(callback);
    }
}

// Apple.

bool Providers::Apple::IsReady()
{
    return AuthenticationHelper::GetProviderStatus(Authentication) == ProviderStatus::Initialized;
}

void Providers::Apple::Init(std::string_view methodName)
{
    ULogFile::sharedInstance().Log("Call: " + std::string(methodName));
    if (AuthenticationHelper::GetProviderStatus(Authentication) != ProviderStatus::None) {
        return;
    }
    // Apple is ready from here on, whether or not a credential was saved.
    AuthenticationHelper::SetProviderStatus(Authentication, ProviderStatus::Initialized);
    const std::string saved = LocalPrefs::GetString(PrefsKey_Credential);
    if (saved.empty()) {
        return;
    }
    // Text that does not parse, or parses to something other than a map, leaves the credential
    // empty and the stored string untouched.
    if (std::optional<Engine::Value> credential = Engine::Json::TryParse(saved); credential && credential->isMap()) {
        AppleSaved().credential = std::move(credential);
    }
}

void Providers::Apple::CheckIsAuthorized(AuthorizedCallback callback)
{
    if (callback) {
        AsyncReturn([callback] { callback(false); }, "CheckIsAuthorized");
    }
}

void Providers::Apple::SignIn(SignInCallback callback)
{
    AnswerLater(callback, Code::Fail);
}

void Providers::Apple::SignOut()
{
    // Both copies must go: with the stored one left behind, the next run's Init would load the
    // credential again.
    AppleSaved().credential.reset();
    if (LocalPrefs::HasKey(PrefsKey_Credential)) {
        LocalPrefs::DeleteKey(PrefsKey_Credential);
    }
}

void Providers::Apple::RequestUserIdWithAccessToken(UserIdCallback callback)
{
    AnswerUserIdLater(callback);
}

const std::optional<Engine::Value>& Providers::Apple::lastCredential()
{
    return AppleSaved().credential;
}

// Google: the account service would tell; it has no player here.

void Providers::Google::Init(std::string_view methodName)
{
    ULogFile::sharedInstance().Log("Call: " + std::string(methodName));
}

void Providers::Google::CheckIsAuthorized(AuthorizedCallback callback)
{
    const Engine::AccountService* service = AuthenticationHelper::GetServiceSafe();
    // The null test comes first because the later terms use the service. Unlike Facebook's check,
    // the state is read now and the posted lambda carries the finished result.
    const bool authorized =
        service && !service->playerId().empty() && service->isAuthorized() && !service->googleAccountId().empty();
    if (callback) {
        AsyncReturn([callback, authorized] { callback(authorized); }, "CheckIsAuthorized");
    }
}

void Providers::Google::SignIn(SignInCallback callback)
{
    AnswerLater(callback, Code::Fail);
}

void Providers::Google::SignOut() {}

void Providers::Google::RequestUserIdWithAccessToken(UserIdCallback callback)
{
    AnswerUserIdLater(callback);
}

template <AuthenticationType type>
void Providers::Inert<type>::SignIn(SignInCallback callback)
{
    AnswerLater(callback, Code::Fail);
}

template <AuthenticationType type>
void Providers::Inert<type>::RequestUserIdWithAccessToken(UserIdCallback callback)
{
    AnswerUserIdLater(callback);
}

// The template's members are defined in this source file, so other files can link only to the
// types instantiated here. A new Inert alias needs its own line.
template class Providers::Inert<AuthenticationType::GooglePlay>;
template class Providers::Inert<AuthenticationType::AppleGameCenter>;

// WeChat.

bool Providers::WeChat::IsReady()
{
    // CheckIsReady is a constant false and Init leaves the status alone, so the status decides.
    return AuthenticationHelper::GetProviderStatus(Authentication) == ProviderStatus::Initialized || CheckIsReady();
}

void Providers::WeChat::Init(std::string_view methodName)
{
    ULogFile::sharedInstance().Log("Call: " + std::string(methodName));
}

void Providers::WeChat::SignIn(SignInCallback callback)
{
    if (EngineAPIWrapper::Application::isWXMiniProgramRuntime()) {
        return;
    }
    // The answer is merely posted here, so the login code is already stored by the next line when
    // the callback runs.
    AnswerLater(callback, Code::OK, std::string(kPlaceholderLoginCode));
    WX_SetLoginResult(kPlaceholderLoginCode);
}

void Providers::WeChat::RequestUserIdWithAccessToken(UserIdCallback callback)
{
    AnswerUserIdLater(callback);
}

void Providers::WeChat::InitSDK()
{
    EngineAPIWrapper::RuntimePrefs::Set("ChannelSDK_Init.WX", true);
    // Storing 0 after the report gives later calls a value to find, so they do not report again.
    if (!EngineAPIWrapper::RuntimePrefs::HasValue("WX.InitSDK.result")) {
        UDebug::Ensure(false, "微信SDK初始化位置不符合预期（启动即初始化）");
        EngineAPIWrapper::RuntimePrefs::Set("WX.InitSDK.result", 0);
    }
}

void Providers::WeChat::WX_SetLoginResult(std::string_view value)
{
    if (value.empty()) {
        EngineAPIWrapper::RuntimePrefs::Remove(WX_Login_result);
        ULogFile::sharedInstance().Log("{0} = null", WX_Login_result);
        return;
    }
    EngineAPIWrapper::RuntimePrefs::Set(WX_Login_result, std::string(value));
    ULogFile::sharedInstance().Log("{0} is set", WX_Login_result);
}

std::string Providers::WeChat::WX_GetLoginResult()
{
    std::string code;
    EngineAPIWrapper::RuntimePrefs::TryGetValue(WX_Login_result, code);
    return code;
}

bool Providers::WeChat_Brenn::IsReady()
{
    // The status is looked up under this class's own Authentication, so an initialized WeChat does
    // not make this channel ready. The login code, by contrast, is shared with WeChat.
    return AuthenticationHelper::GetProviderStatus(Authentication) == ProviderStatus::Initialized ||
           WeChat::CheckIsReady();
}

void Providers::WeChat_Brenn::Init(std::string_view methodName)
{
    ULogFile::sharedInstance().Log("Call: " + std::string(methodName));
}

} // namespace TansyGame
