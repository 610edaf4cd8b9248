#pragma once

#include "game/login/LoginMode.h"

#include <optional>
#include <string_view>
#include <utility>

/// Translates between the player's login mode, the sign-in service behind it and the server's account type.
namespace TansyGame::LoginModes {

/// The names of the modes' buttons.
inline constexpr std::pair<LoginMode, std::string_view> LoginModeGUINameMapping[] = {
    {LoginMode::Default, "default"},
    {LoginMode::Guest, "guest"},
    {LoginMode::Apple, "apple"},
    {LoginMode::Facebook, "facebook"},
    {LoginMode::Google, "google"},
    {LoginMode::GooglePlay, "googleplay"},
    {LoginMode::WeChat, "wechat"},
    {LoginMode::WeChat_Brenn, "wechat_brenn"},
    {LoginMode::WeChat_Quess, "wechat_quess"},
};

/// Makes the mode's social platform and sign-in service the current ones, where the build supports them.
void SwitchAuthSocialPlatformForLogin(LoginMode mode);
/// Whether `type` is the service of that mode, and is current.
bool CheckModeMatch(AuthenticationType type, std::optional<LoginMode> mode);
/// The modes of all the services that the build supports; see MaskOf.
int32_t GetSupportedSignInAuthTypeMask();

AuthenticationType GetAuthenticationTypeFromLoginMode(LoginMode mode);
LoginMode GetLoginModeFromAuthenticationType(AuthenticationType type);

/// For asking for a binding token.
GameServerAccountType ConvertAccountTypeFromLoginMode(LoginMode mode);
/// For logging in.
GameServerAccountType GetAccountTypeFromLoginMode(LoginMode mode);
/// Of the current service, on this platform.
GameServerAccountType GetAccountType();

} // namespace TansyGame::LoginModes
