#pragma once

#include "game/login/LoginContext.h"

#include <optional>
#include <string>
#include <string_view>

namespace TansyGame {

namespace Msg {
struct LoginBaseInfo;
}

/// The last login request. With the connect sign, it lets the next start skip the sign-in.
struct FastLoginInfo {
    bool operator==(const FastLoginInfo&) const = default;

    std::string gameServerAddress;
    int8_t accountType = 0;
    std::string appVersion;
    std::string deviceId;
    std::string uid;
};

} // namespace TansyGame

/// What a login keeps for the next one. The guest's id, the fast-login record, the connect sign and the binding token
/// are credentials: they are stored encrypted, and never logged. The guest's id is the only credential of that account,
/// so it is also kept in a file of its own apart from the preferences: either serves when the other is lost or damaged,
/// and the one that was lost is written again from it. The default address and the scrambling keys are read
/// from "Network.cfg". Main thread only.
namespace TansyGame::LoginPrefs {

inline constexpr std::string_view PrefsKey_Login_IP = "LOGIN_SERVER_IP";
inline constexpr std::string_view PrefsKey_Login_Port = "LOGIN_SERVER_PORT";
inline constexpr std::string_view PrefsKey_Login_IP_Override = "LOGIN_SERVER_IP_OVERRIDE";
inline constexpr std::string_view PrefsKey_Login_Port_Override = "LOGIN_SERVER_PORT_OVERRIDE";
inline constexpr std::string_view PrefsKey_Login_Account = "LOGIN_SERVER_ACCOUNT";
inline constexpr std::string_view PrefsKey_Login_Guest_Account = "LOGIN_SERVER_GUEST_ACCOUNT";
inline constexpr std::string_view PrefsKey_Login_Guest_Agree = "LOGIN_SERVER_GUEST_AGREE";
inline constexpr std::string_view PrefsKey_Login_Mode = "LOGIN_MODE";
inline constexpr std::string_view PrefsKey_Login_LastRequestInfo = "LOGIN_LAST_REQUEST_INFO";
inline constexpr std::string_view PrefsKey_Login_ConnectSign = "LOGIN_CONNECT_SIGN";
inline constexpr std::string_view PrefsKey_Login_GuestBindingToken = "LOGIN_GUEST_BINDING_TOKEN";
inline constexpr std::string_view PrefsKey_Login_GuestBindingAccountType = "LOGIN_GUEST_BINDING_ACCOUNT_TYPE";
inline constexpr std::string_view PrefsKey_Login_GuestBindingServerAddress = "LOGIN_GUEST_BINDING_SERVER_ADDRESS";

inline constexpr int32_t Default_Login_Port = 20000;
std::string Default_Login_IP();

// The server and the mode.

/// An override that a tool has stored comes first, and serves once.
LoginServerIPAddress GetLoginIPAddressFromPrefs();
/// Of "label:ip:port". For any other text it gives false, and the default address.
bool ParseIPPortFromUIOptionText(std::string_view text, std::string& ip, int32_t& port);
/// Stores nothing at all for an empty `ip` or a negative `port`.
void SaveLoginIPAddressToPrefs(std::string_view ip, int32_t port, std::optional<std::string_view> account = {},
                               bool guest = false, std::optional<LoginMode> mode = {});

/// The name of the last successful login's mode, or empty.
std::string GetLoginMode();
/// `Default` when none is stored.
LoginMode GetLoginModeType();
void DeleteLoginMode();

// The last accounts: one of a guest, and one of any other kind.

std::string GetLoginAccountFromPrefs(std::string_view fallback, bool guest);
bool TryGetLoginAccountFromPrefs(std::string& name, std::string_view fallback, bool guest);
/// Trims it, and deletes the stored one for an empty text. Both return whether anything has changed.
bool SaveLoginAccountToPrefs(std::string_view account, bool save, bool guest);
bool DeleteLoginAccountFromPrefs(bool save, bool guest);

/// Whether a guest's account was kept here and no copy of it can be read any more, so that a guest's login would
/// make a new account: the player is to be told first.
bool IsGuestAccountLost();
/// Forgets what is left of such an account, so that a new guest's login is not asked about it again.
void ForgetLostGuestAccount();
/// Every preference and the guest's copy, for an account that the server has deleted.
void ForgetAccounts();

// Fast login. Saving nothing deletes what is stored.

void SaveFastLoginInfo(const Msg::LoginBaseInfo* info, std::string_view gameServerAddress);
void SaveConnectSign(std::string_view sign);
/// True only when both are stored and can be read.
bool TryGetFastLoginInfo(FastLoginInfo& info, std::string& sign);
void DeleteLastLoginRequestInfo();

// The token with which a guest's game moves to an account of another type, on the server that issued it.

void SaveGuestBindingToken(std::string_view token, int32_t accountType, std::string_view serverAddress);
/// Empty when there is none. `accountType` is a `GameServerAccountType`, or -1.
std::string GetGuestBindingToken(int32_t& accountType, std::string& serverAddress);
bool DeleteGuestBindingToken();
/// The stored token, when it was issued for this type of account on this server; empty otherwise.
std::string GetGuestBindingTokenFor(GameServerAccountType accountType, std::string_view serverAddress);

} // namespace TansyGame::LoginPrefs
