#pragma once

#include "game/login/LoginMode.h"

#include <functional>
#include <optional>
#include <string>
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

bool IsEnumEqual(std::optional<LoginMode> left, LoginMode right);

// The provider of a mode. Each answers on the main thread, after the call and at the end of the frame at the earliest.
// A mode that no provider serves, such as `Default` and `Guest`, is answered by a stand-in: its sign-in succeeds after
// a second and leaves the account to the player, or to the game server.

bool ChannelSDK_IsReady(std::optional<LoginMode> mode);
/// Of the current service, whatever the mode.
void ChannelSDK_Init();
void ChannelSDK_IsLoggedIn(std::function<void(bool)> callback, std::optional<LoginMode> mode);
/// Answers a result code, negative for a failure, and a token.
void ChannelSDK_Login(std::function<void(int32_t, std::string)> callback, std::optional<LoginMode> mode);
/// Answers the account, the access token and the authorisation code; an empty account while there is none yet.
/// `count` is the number of the question, from 0.
void ChannelSDK_RequestUserIdWithAccessToken(std::function<void(std::string, std::string, std::string)> callback,
                                             std::optional<LoginMode> mode, int32_t count);
void ChannelSDK_LogOut(std::function<void(bool)> callback, std::optional<LoginMode> mode);
void ChannelSDK_Stop(std::function<void(bool)> callback, std::optional<LoginMode> mode);

/// Hands the values to `callback` at the end of the frame.
void AsyncReturn(std::function<void()> callback, std::string_view debugName);

/// Whether the stand-in has a fresh sign-in of the developers' mode.
bool Editor_IsLoggedIn();
void Editor_Logout();

} // namespace TansyGame::LoginModes
