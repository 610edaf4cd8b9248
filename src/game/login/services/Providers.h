#pragma once

#include "engine/core/Value.h"
#include "game/login/LoginMode.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace TansyGame {

/// The sign-in services, one class each with the same six operations, through which the login flow signs a player
/// in. Answers come on the main thread after the call has returned; some providers of services that this build does
/// not carry never answer a check, and leave the caller to its time-out. Main thread only.
class Providers {
public:
    enum class SignInResultCode : int32_t { None = 0, OK = 1, Fail = -1 };

    using AuthorizedCallback = std::function<void(bool authorized)>;
    using SignInCallback = std::function<void(SignInResultCode code, std::string token)>;
    using UserIdCallback = std::function<void(std::string userId, std::string accessToken, std::string authCode)>;

    /// The one that signs in here.
    class Facebook {
    public:
        static constexpr AuthenticationType Authentication = AuthenticationType::Facebook;

        static bool IsReady();
        /// At most once in a run; not again after a failure.
        static void Init(std::string_view methodName);
        static void CheckIsAuthorized(AuthorizedCallback callback);
        static void SignIn(SignInCallback callback);
        static void SignOut();
        static void RequestUserIdWithAccessToken(UserIdCallback callback);
    };

    /// Keeps a saved credential; cannot sign in on this build.
    class Apple {
    public:
        static constexpr AuthenticationType Authentication = AuthenticationType::Apple;
        static constexpr std::string_view PrefsKey_Credential = "APPLE_AUTH_CREDENTIAL";

        static bool IsReady();
        static void Init(std::string_view methodName);
        static void CheckIsAuthorized(AuthorizedCallback callback);
        static void SignIn(SignInCallback callback);
        static void SignOut();
        static void RequestUserIdWithAccessToken(UserIdCallback callback);

        static std::string UTF8ToString(std::string_view bytes) { return std::string(bytes); }
        /// The saved credential, when Init found one.
        static const std::optional<Engine::Value>& lastCredential();
    };

    class Google {
    public:
        static constexpr AuthenticationType Authentication = AuthenticationType::Google;

        static bool IsReady() { return false; }
        static void Init(std::string_view methodName);
        static void CheckIsAuthorized(AuthorizedCallback callback);
        static void SignIn(SignInCallback callback);
        static void SignOut();
        static void RequestUserIdWithAccessToken(UserIdCallback callback);
    };

    /// Google Play Games and Game Center are not part of this build.
    template <AuthenticationType type>
    class Inert {
    public:
        static constexpr AuthenticationType Authentication = type;

        static bool IsReady() { return false; }
        static void Init() {}
        /// Never answers.
        static void CheckIsAuthorized(const AuthorizedCallback&) {}
        static void SignIn(SignInCallback callback);
        static void SignOut() {}
        static void RequestUserIdWithAccessToken(UserIdCallback callback);
    };
    using GooglePlay = Inert<AuthenticationType::GooglePlay>;
    using AppleGameCenter = Inert<AuthenticationType::AppleGameCenter>;

    /// Outside the mini-program host it signs in at once with a placeholder login code.
    class WeChat {
    public:
        static constexpr AuthenticationType Authentication = AuthenticationType::WeChat;
        static constexpr std::string_view WX_Login_result = "WX.Login.result.code";

        static bool IsReady();
        static bool CheckIsReady() { return false; }
        static void Init(std::string_view methodName);
        /// Never answers.
        static void CheckIsAuthorized(const AuthorizedCallback&) {}
        static void SignIn(SignInCallback callback);
        static void SignOut() {}
        static void RequestUserIdWithAccessToken(UserIdCallback callback);
        static void InitSDK();

        /// Empty removes it. The code itself is never logged.
        static void WX_SetLoginResult(std::string_view value);
        static std::string WX_GetLoginResult();
    };

    /// A channel of WeChat that keeps only the readiness and the login code.
    class WeChat_Brenn {
    public:
        static constexpr AuthenticationType Authentication = AuthenticationType::WeChat_Brenn;

        static bool IsReady();
        static void Init(std::string_view methodName);
        // These never answer.
        static void CheckIsAuthorized(const AuthorizedCallback&) {}
        static void SignIn(const SignInCallback&) {}
        static void SignOut() {}
        static void RequestUserIdWithAccessToken(const UserIdCallback&) {}
        static void InitSDK() { WeChat::InitSDK(); }
        static void WX_SetLoginResult(std::string_view value) { WeChat::WX_SetLoginResult(value); }
        static std::string WX_GetLoginResult() { return WeChat::WX_GetLoginResult(); }
    };

    /// The value of WeChat's placeholder login code.
    static constexpr std::string_view kPlaceholderLoginCode = "brightmoor-guest-login";

    /// Delivers an answer at the end of the frame; a null callback posts nothing.
    static void AsyncReturn(std::function<void()> answer, std::string_view debugName);
};

ENGINE_ENUM(Providers::SignInResultCode, None, OK, Fail);

} // namespace TansyGame
