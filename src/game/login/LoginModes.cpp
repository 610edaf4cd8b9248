#include "game/login/LoginModes.h"

#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "engine/platform/OnlineServices.h"
#include "game/login/LoginFlow.h"
#include "game/login/LoginScreen.h"
#include "game/login/services/AuthenticationHelper.h"
#include "game/login/services/Providers.h"
#include "game/login/services/SocialPlatformsHelper.h"
#include "game/net/NetShell.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/native/plugins/NativePluginsCentral.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <iterator>

namespace TansyGame::LoginModes {

using namespace OrvenKit;
using UIElement = LoginScreen::UIElement;

namespace {

constexpr std::string_view kSimulatedMode = "_CHANNEL_SDK_LOGINMODE";
constexpr std::string_view kSimulatedAccount = "_CHANNEL_SDK_ACCOUNT";
constexpr std::string_view kSimulatedTime = "_CHANNEL_SDK_LOGINTIME";
/// How long the stand-in's sign-in stays fresh.
constexpr int64_t kSimulatedLoginLifeMS = 300000;
// In seconds. Editor_SignIn waits this long before it answers, whereas AsyncReturn uses a delay of
// 0.
constexpr int32_t DefaultSimulateDelay = 1;

// One row ties a mode to its platform and service. Several modes share a platform, as Guest, Apple
// and Google share Local, so only the mode and the service can serve as search keys, and each has
// to stay unique in the table.
struct Mapping {
    LoginMode mode;
    SocialPlatformType platform;
    AuthenticationType service;
};

/// Each mode's platform and sign-in service; the other modes sign in locally.
constexpr Mapping kMappings[] = {
    {LoginMode::Guest, SocialPlatformType::Local, AuthenticationType::Anonymous},
    {LoginMode::Apple, SocialPlatformType::Local, AuthenticationType::Apple},
    {LoginMode::AppleGameCenter, SocialPlatformType::AppleGameCenter, AuthenticationType::AppleGameCenter},
    {LoginMode::Google, SocialPlatformType::Local, AuthenticationType::Google},
    {LoginMode::GooglePlay, SocialPlatformType::GooglePlay, AuthenticationType::GooglePlay},
    {LoginMode::Facebook, SocialPlatformType::Facebook, AuthenticationType::Facebook},
    {LoginMode::WeChat, SocialPlatformType::WeChat, AuthenticationType::WeChat},
    {LoginMode::WeChat_Quess, SocialPlatformType::WeChat, AuthenticationType::WeChat_Quess},
    {LoginMode::WeChat_Brenn, SocialPlatformType::WeChat, AuthenticationType::WeChat_Brenn},
};

// An empty value that carries a provider's type, so that a generic lambda can deduce P from its
// argument and call P's static functions without a provider object.
template <class Provider>
struct ProviderTag {
    using Type = Provider;
};

/// Calls `visit` with the tag of the one of `Provider...` that signs in with `service`; false when none does.
template <class... Provider, class Visit>
bool VisitProviderOf(AuthenticationType service, Visit& visit)
{
    // The comma turns the visit, whatever it returns, into true, and || stops at the first match.
    // So `visit` runs at most once, which is what lets callers move their callback inside it.
    return ((service == Provider::Authentication && (visit(ProviderTag<Provider>{}), true)) || ...);
}

/// Calls `visit` with the tag of the service's provider; false when it has none.
template <class Visit>
bool WithProvider(AuthenticationType service, Visit visit)
{
    // The visitor is compiled for each provider listed here, so each must offer the static
    // functions that the visitors call, even for a service that a given caller never asks for. A
    // service that a caller accepts but that no provider here signs in for is visited by nothing,
    // and its callback would get no answer.
    return VisitProviderOf<Providers::Facebook, Providers::Apple, Providers::Google, Providers::GooglePlay,
                           Providers::AppleGameCenter, Providers::WeChat, Providers::WeChat_Brenn>(service, visit);
}

// A mode without a row, such as Default, gets the Local platform and the Local service, so the
// result is usable for any mode.
Mapping MappingOf(LoginMode mode)
{
    const auto found = std::ranges::find(kMappings, mode, &Mapping::mode);
    return found == std::end(kMappings) ? Mapping{mode, SocialPlatformType::Local, AuthenticationType::Local} : *found;
}

/// The first of the services that is current and is that of the mode.
std::optional<AuthenticationType> MatchOf(std::optional<LoginMode> mode,
                                          std::initializer_list<AuthenticationType> order)
{
    // At most one service passes for a given mode, since each mode has a single row and the
    // service must also be current. An absent mode matches nothing, which sends the caller to its
    // fallback.
    const auto found =
        std::ranges::find_if(order, [mode](AuthenticationType service) { return CheckModeMatch(service, mode); });
    return found == order.end() ? std::nullopt : std::optional(*found);
}

using enum AuthenticationType;

// Does nothing while there is no login window, so callers need not look for one first.
void SetLoginWindowElements(UIElement active, UIElement mask)
{
    if (LoginScreen* window = LoginScreen::Find(true)) {
        window->SetUIElements(active, mask);
    }
}

/// The stand-in's sign-in: it leaves the account to the player of the developers' mode, and to the server otherwise.
void Editor_SignIn(std::function<void(int32_t, std::string)> callback, std::optional<LoginMode> mode)
{
    // Runs after the delay, so the flow and the window are looked up at that time and not
    // captured, as either may have gone by then.
    const auto answer = [callback = std::move(callback), mode](NativeCallRequest&) {
        if (LoginFlow* flow = NetShell::current().loginFlow()) {
            flow->HideWaitingUI();
        }
        // The waiting view is already hidden at this point, so it goes away on the failure path as
        // well. A missing window is answered with -1, negative like any failed sign-in.
        LoginScreen* window = LoginScreen::Find(true);
        if (!window) {
            callback(-1, {});
            return;
        }
        // An absent mode is not equal to Default and takes the other branch, where the input field
        // is in the mask but not among the active elements.
        if (mode == LoginMode::Default) {
            constexpr UIElement kShown = UIElement::AccountInputField | UIElement::StartButton;
            window->SetUIElements(kShown, kShown);
        } else {
            window->SetUIElements(UIElement::None, UIElement::AccountInputField);
        }
        callback(0, {});
    };
    NativePluginsCentral::sharedInstance()->AsyncCall({}, answer, {}, DefaultSimulateDelay, "Editor_SignIn");
}

/// The account of this device's kind for a mode that tells iPhones from Android phones; none on any other device.
GameServerAccountType ForThisDevice(GameServerAccountType onIPhone, GameServerAccountType onAndroid)
{
    switch (EngineUtils::platform()) {
    case Engine::Platform::IOS:
        return onIPhone;
    case Engine::Platform::Android:
        return onAndroid;
    default:
        return GameServerAccountType::None;
    }
}

} // namespace

void SwitchAuthSocialPlatformForLogin(LoginMode mode)
{
    if (mode == LoginMode::Default) {
        UDebug::Ensure(SocialPlatformsHelper::IsSupported(SocialPlatformType::Local) &&
                       AuthenticationHelper::IsSupported(AuthenticationType::Local));
    }
    const Mapping mapping = MappingOf(mode);
    SocialPlatformsHelper::Active(mapping.platform);
    AuthenticationHelper::SetCurrent(mapping.service);
}

AuthenticationType GetAuthenticationTypeFromLoginMode(LoginMode mode)
{
    return MappingOf(mode).service;
}

// The reverse of MappingOf, searched by service. A service without a row, such as Local, Steam or
// Password, comes back as Default, so Default does not prove that the service was Local.
LoginMode GetLoginModeFromAuthenticationType(AuthenticationType type)
{
    const auto found = std::ranges::find(kMappings, type, &Mapping::service);
    return found == std::end(kMappings) ? LoginMode::Default : found->mode;
}

// Goes by the mode alone, apart from Guest and Facebook, which also depend on the device. The
// current service plays no part, unlike in GetAccountTypeFromLoginMode: Google gives Google here
// on any platform. Default gives None.
GameServerAccountType ConvertAccountTypeFromLoginMode(LoginMode mode)
{
    switch (mode) {
    case LoginMode::Guest:
        return ForThisDevice(GameServerAccountType::Guest_iOS, GameServerAccountType::Guest_Android);
    case LoginMode::Apple:
        return GameServerAccountType::Apple;
    case LoginMode::AppleGameCenter:
        return GameServerAccountType::AppleGameCenter;
    case LoginMode::Google:
        return GameServerAccountType::Google;
    case LoginMode::GooglePlay:
        return GameServerAccountType::GooglePlay;
    case LoginMode::Facebook:
        return ForThisDevice(GameServerAccountType::Facebook_iOS, GameServerAccountType::Facebook_Android);
    case LoginMode::WeChat:
        return GameServerAccountType::WeChat;
    case LoginMode::WeChat_Quess:
        return GameServerAccountType::WeChat_Quess;
    case LoginMode::WeChat_Brenn:
        return GameServerAccountType::WeChat_Brenn;
    default:
        return GameServerAccountType::None;
    }
}

// Pairs the running platform with the current service, and a pair that is not listed gives None.
// Google on iOS is None, for example, and so is an Anonymous service anywhere. In the editor the
// answer is None before the service is even looked at.
GameServerAccountType GetAccountType()
{
    if (EngineUtils::isEditor()) {
        return GameServerAccountType::None;
    }
    const AuthenticationType service = AuthenticationHelper::current();
    switch (EngineUtils::platform()) {
    case Engine::Platform::Android:
        return service == Google       ? GameServerAccountType::Google
               : service == GooglePlay ? GameServerAccountType::GooglePlay
               : service == Facebook   ? GameServerAccountType::Facebook_Android
                                       : GameServerAccountType::None;
    case Engine::Platform::IOS:
        return service == Apple             ? GameServerAccountType::Apple
               : service == AppleGameCenter ? GameServerAccountType::AppleGameCenter
               : service == Facebook        ? GameServerAccountType::Facebook_iOS
                                            : GameServerAccountType::None;
    case Engine::Platform::Web:
        return service == WeChat         ? GameServerAccountType::WeChat
               : service == WeChat_Brenn ? GameServerAccountType::WeChat_Brenn
               : service == WeChat_Quess ? GameServerAccountType::WeChat_Quess
                                         : GameServerAccountType::None;
    default:
        return GameServerAccountType::None;
    }
}

// Guest and the WeChat modes are settled here because GetAccountType has no case for Anonymous and
// knows WeChat only on the web. The other modes are answered from the current service, not from
// `mode`, so the switch to that mode has to be made beforehand.
GameServerAccountType GetAccountTypeFromLoginMode(LoginMode mode)
{
    switch (mode) {
    case LoginMode::Guest: {
        const BuildPlatformGroup group = EngineUtils::buildPlatformGroup();
        if (group == BuildPlatformGroup::iOS) {
            return GameServerAccountType::Guest_iOS;
        }
        // A group other than iOS and Android is reported here; if the run goes on after that, the
        // guest counts as an Android one.
        UDebug::Ensure(group == BuildPlatformGroup::Android, "Undefine GameServerAccountType for '{0}'",
                       Engine::EnumName(group));
        return GameServerAccountType::Guest_Android;
    }
    case LoginMode::WeChat:
        return GameServerAccountType::WeChat;
    case LoginMode::WeChat_Quess:
        return GameServerAccountType::WeChat_Quess;
    case LoginMode::WeChat_Brenn:
        return GameServerAccountType::WeChat_Brenn;
    default:
        return GetAccountType();
    }
}

// The service has to be both the mode's own and the current one. Local matches Default, because
// services without a row map back to Default. An absent mode never matches.
bool CheckModeMatch(AuthenticationType type, std::optional<LoginMode> mode)
{
    return mode && *mode == GetLoginModeFromAuthenticationType(type) && AuthenticationHelper::IsCurrent(type);
}

bool IsEnumEqual(std::optional<LoginMode> left, LoginMode right)
{
    return left && *left == right;
}

int32_t GetSupportedSignInAuthTypeMask()
{
    int32_t mask = 0;
    for (const Engine::EnumEntry& entry : Engine::EnumEntries<AuthenticationType>()) {
        const auto type = static_cast<AuthenticationType>(entry.value);
        if (SocialPlatformsHelper::IsSupported(type)) {
            // Services without a row all set the bit of Default, bit 0. With Local, Anonymous and
            // Apple supported, the modes are Default, Guest and Apple, and the mask is 1 + 2 + 4 =
            // 7.
            mask |= MaskOf(GetLoginModeFromAuthenticationType(type));
        }
    }
    UDebug::Ensure(mask != 0);
    return mask;
}

// An empty callback schedules nothing. The test sees only the function passed in, so a lambda that
// wraps an empty callback still counts as a callback; such callers have to test their own.
void AsyncReturn(std::function<void()> callback, std::string_view debugName)
{
    if (callback) {
        NativePluginsCentral::sharedInstance()->AsyncCall(
            {}, [callback = std::move(callback)](NativeCallRequest&) { callback(); }, {}, 0, debugName);
    }
}

// With no matching provider there is nothing to wait for, so the answer is true.
bool ChannelSDK_IsReady(std::optional<LoginMode> mode)
{
    if (const auto service =
            MatchOf(mode, {Facebook, Google, GooglePlay, Apple, AppleGameCenter, WeChat, WeChat_Brenn})) {
        bool isReady = false;
        WithProvider(*service, [&]<class P>(ProviderTag<P>) { isReady = P::IsReady(); });
        return isReady;
    }
    return true;
}

// Only the current service counts here. The loop ends after the first hit, and a service outside
// the list, such as Local or Anonymous, needs no set-up and is passed over.
void ChannelSDK_Init()
{
    for (const AuthenticationType service :
         {Google, GooglePlay, Apple, AppleGameCenter, Facebook, WeChat, WeChat_Brenn}) {
        if (AuthenticationHelper::IsCurrent(service)) {
            WithProvider(service, []<class P>(ProviderTag<P>) {
                // Some providers take no argument and others want a name. The test depends on P,
                // so only the call that fits is compiled for each provider.
                if constexpr (requires { P::Init(); }) {
                    P::Init();
                } else {
                    P::Init("ChannelSDK_Init");
                }
            });
            return;
        }
    }
}

void ChannelSDK_IsLoggedIn(std::function<void(bool)> callback, std::optional<LoginMode> mode)
{
    if (const auto service =
            MatchOf(mode, {Facebook, Apple, AppleGameCenter, Google, GooglePlay, WeChat, WeChat_Brenn})) {
        WithProvider(*service, [&]<class P>(ProviderTag<P>) { P::CheckIsAuthorized(std::move(callback)); });
        return;
    }
    // The answer is worked out now and delivered later, so a sign-out in between does not change
    // it.
    AsyncReturn([callback = std::move(callback), answer = Editor_IsLoggedIn()] { callback(answer); },
                "ChannelSDK_IsLoggedIn");
}

void ChannelSDK_Login(std::function<void(int32_t, std::string)> callback, std::optional<LoginMode> mode)
{
    if (const auto service = MatchOf(mode, {Facebook, GooglePlay, Apple, Google, WeChat, WeChat_Brenn})) {
        // Stays empty when the caller gave no callback, so the provider gets an empty function and
        // not a wrapper that would throw when it called the empty one inside.
        Providers::SignInCallback relay;
        if (callback) {
            relay = [callback = std::move(callback)](Providers::SignInResultCode code, std::string token) {
                callback(static_cast<int32_t>(code), std::move(token));
            };
        }
        WithProvider(*service, [&]<class P>(ProviderTag<P>) { P::SignIn(std::move(relay)); });
        return;
    }
    Editor_SignIn(std::move(callback), mode);
}

void ChannelSDK_RequestUserIdWithAccessToken(std::function<void(std::string, std::string, std::string)> callback,
                                             std::optional<LoginMode> mode, int32_t count)
{
    if (const auto service = MatchOf(mode, {Facebook, Apple, GooglePlay, Google, WeChat, WeChat_Brenn})) {
        WithProvider(*service, [&]<class P>(ProviderTag<P>) { P::RequestUserIdWithAccessToken(std::move(callback)); });
        return;
    }
    // Only the first question brings up the input field; repeated questions leave the window as it
    // is. The empty account given below tells the caller that there is none yet.
    if (count == 0) {
        SetLoginWindowElements(UIElement::AccountInputField, UIElement::AccountInputField);
    }
    AsyncReturn([callback = std::move(callback)] { callback({}, {}, {}); }, "ChannelSDK_RequestUserIdWithAccessToken");
}

void ChannelSDK_LogOut(std::function<void(bool)> callback, std::optional<LoginMode> mode)
{
    if (Engine::AccountService* service = AuthenticationHelper::GetServiceSafe(); service && service->isSignedIn()) {
        service->SignOut(true);
    }
    if (const auto service =
            MatchOf(mode, {Facebook, Google, GooglePlay, Apple, AppleGameCenter, WeChat, WeChat_Brenn})) {
        WithProvider(*service, []<class P>(ProviderTag<P>) { P::SignOut(); });
    }
    // Settled now because the current service may have been switched by the time the deferred part
    // runs.
    const bool isLocal = CheckModeMatch(Local, mode);
    AsyncReturn(
        [callback = std::move(callback), isLocal] {
            if (isLocal) {
                Editor_Logout();
            }
            if (callback) {
                callback(true);
            }
        },
        "ChannelSDK_LogOut");
}

void ChannelSDK_Stop(std::function<void(bool)> callback, std::optional<LoginMode> /*mode*/)
{
    // Tested here because the lambda below is never empty, so AsyncReturn's own test would not
    // notice a missing callback.
    if (callback) {
        AsyncReturn([callback = std::move(callback)] { callback(true); }, "ChannelSDK_Stop");
    }
}

// The saved mode must be Default, in any case of letters, and the saved time less than 300000 ms,
// or five minutes, old. At 299999 ms the sign-in is still fresh, at 300000 ms it is not.
bool Editor_IsLoggedIn()
{
    if (!Engine::Text::EqualsIgnoreCase(LocalPrefs::GetString(kSimulatedMode), "Default")) {
        return false;
    }
    int64_t time = 0;
    const std::string text = LocalPrefs::GetString(kSimulatedTime);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), time);
    // The whole text has to be a number. For text such as "123x", from_chars succeeds and stores
    // 123, so the time is set back to 0; a missing or empty value fails outright. Measured from 0,
    // the age is decades, and the sign-in counts as stale.
    if (error != std::errc{} || end != text.data() + text.size()) {
        time = 0;
    }
    return Utils::NowUnixTimeMS() - time < kSimulatedLoginLifeMS;
}

// Safe to repeat: keys that are absent are skipped, and the preferences are saved only when
// something was deleted.
void Editor_Logout()
{
    bool isDeleted = false;
    for (const std::string_view key : {kSimulatedMode, kSimulatedAccount, kSimulatedTime}) {
        if (LocalPrefs::HasKey(key)) {
            LocalPrefs::DeleteKey(key);
            isDeleted = true;
        }
    }
    if (isDeleted) {
        LocalPrefs::Save();
    }
}

} // namespace TansyGame::LoginModes
