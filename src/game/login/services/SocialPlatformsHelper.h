#pragma once

#include "game/login/LoginMode.h"

#include <functional>
#include <optional>
#include <string_view>

namespace TansyGame {

/// The social platforms that the engine can make active.
enum class SocialPlatformType : int32_t {
    Unknown,
    Local,
    Engine,
    GooglePlay,
    AppleGameCenter,
    Facebook,
    Steam,
    Oculus,
    WeChat
};
ENGINE_ENUM(SocialPlatformType, Unknown, Local, Engine, GooglePlay, AppleGameCenter, Facebook, Steam, Oculus, WeChat);

/// Whether a sign-in SDK is part of the build. One that is decides at its first use whether it really works, and keeps
/// that answer for the rest of the run.
class SdkAvailability {
public:
    explicit SdkAvailability(bool isInBuild, std::function<bool()> check = {})
        : m_sdk(isInBuild), m_check(std::move(check))
    {}

    bool isAvailable();

private:
    bool m_sdk;
    std::optional<bool> m_checked;
    std::function<bool()> m_check;
};

/// Which sign-in SDKs this build carries. None does on this platform: each reports itself unavailable.
struct AuthenticationProvidersSDK {
    static SdkAvailability& Apple();
    static SdkAvailability& Google();
    static SdkAvailability& WeChat_Brenn();
    static SdkAvailability& WeChat_Quess();
};

/// Which social platforms and sign-in services the build supports, and which platform is active in the engine.
/// Main thread only.
class SocialPlatformsHelper {
public:
    static constexpr std::string_view LogGroupName = "@SocialPlatforms";

    static SdkAvailability& GooglePlaySDK();
    /// Present where the SDK's entry can be found.
    static SdkAvailability& FacebookSDK();
    static bool WeChatSDK_isAvailable();
    static bool AppleGameCenterSDK_isAvailable() { return false; }

    static bool IsSupported(SocialPlatformType type);
    static bool IsSupported(AuthenticationType type);

    static SocialPlatformType current();
    static bool IsCurrent(SocialPlatformType type) { return type == current(); }
    /// False when the type is not supported, or is current already.
    static bool SetCurrent(SocialPlatformType type);
    /// Makes the platform the engine's active one, and the current one.
    static bool Active(SocialPlatformType type);
    static bool IsReal(SocialPlatformType type) { return type > SocialPlatformType::Local; }

    static bool CheckSDKInitFlag(SocialPlatformType type);
    static bool SetSDKInitFlag(SocialPlatformType type, bool value);
    static bool HasAnyNonLocalAuthenticationType();
};

} // namespace TansyGame
