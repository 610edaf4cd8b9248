#pragma once

#include "engine/core/types/Enum.h"

#include <cstdint>

namespace TansyGame {

/// How the player signs in. With `Default`, the developers' mode, an account's name is simply typed.
enum class LoginMode : int32_t {
    Default,
    Guest,
    Apple,
    AppleGameCenter,
    Google,
    GooglePlay,
    Facebook,
    WeChat,
    WeChat_Quess,
    WeChat_Brenn,
};
ENGINE_ENUM(LoginMode, Default, Guest, Apple, AppleGameCenter, Google, GooglePlay, Facebook, WeChat, WeChat_Quess,
            WeChat_Brenn);

/// The kinds of account that the game server tells apart.
enum class GameServerAccountType : int32_t {
    None,
    Facebook_Android,
    Guest_Android,
    WeChat,
    Facebook_iOS,
    Guest_iOS,
    Apple,
    AppleGameCenter,
    Google,
    GooglePlay,
    WeChat_Brenn,
    WeChat_Quess,
};
ENGINE_ENUM(GameServerAccountType, None, Facebook_Android, Guest_Android, WeChat, Facebook_iOS, Guest_iOS, Apple,
            AppleGameCenter, Google, GooglePlay, WeChat_Brenn, WeChat_Quess);

/// The sign-in services.
enum class AuthenticationType : int32_t {
    Unknown,
    Local,
    Engine,
    Google,
    GooglePlay,
    Apple,
    AppleGameCenter,
    Facebook,
    Steam,
    Oculus,
    WeChat,
    WeChat_Quess,
    WeChat_Brenn,
    Password,
    Anonymous,
    OpenID,
};
ENGINE_ENUM(AuthenticationType, Unknown, Local, Engine, Google, GooglePlay, Apple, AppleGameCenter, Facebook, Steam,
            Oculus, WeChat, WeChat_Quess, WeChat_Brenn, Password, Anonymous, OpenID);

/// A mode's bit in a mask of modes.
constexpr int32_t MaskOf(LoginMode mode)
{
    return 1 << static_cast<int32_t>(mode);
}

} // namespace TansyGame
