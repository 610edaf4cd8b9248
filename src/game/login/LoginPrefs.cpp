/*
 * Keeps login state between runs in LocalPrefs: the server address, mode, last accounts,
 * fast-login record, connect sign and guest binding token. Secrets go through StoreSecret and
 * ReadSecret, which rely on the key store; the record and the sign are also scrambled and
 * Base64-encoded before that. The guest's account has a second copy in a file, and reading the
 * account can rewrite either side from the other, so even a getter may write. Changes are made in
 * LocalPrefs first and then kept with Save, which lets several keys share one Save.
 */
#include "game/login/LoginPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/KeyStore.h"
#include "game/messages/LoginMessages.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/locale/LocalPrefs.h"

namespace TansyGame::LoginPrefs {

using namespace OrvenKit;
using Engine::KeyStore;

namespace {

constexpr std::string_view kOverrideIP = PrefsKey_Login_IP_Override;
constexpr std::string_view kOverridePort = PrefsKey_Login_Port_Override;

const Value& Settings()
{
    return ApplicationStreamingAssetsLoader::Config::Get("Network", false);
}

// Only the low eight bits of the configured number count, so 300 becomes 44. A record has to be
// read with the value it was saved with, or Decrypt yields other bytes.
uint8_t RecordKey()
{
    return static_cast<uint8_t>(Settings()["fastLoginKey"].IntegerOr(0));
}

uint8_t SignKey()
{
    return static_cast<uint8_t>(Settings()["connectSignKey"].IntegerOr(0));
}

// Guest and ordinary accounts live under separate keys, so saving or deleting one leaves the other
// as it was.
std::string_view AccountKey(bool guest)
{
    return guest ? PrefsKey_Login_Guest_Account : PrefsKey_Login_Account;
}

/// The guest's id is the only credential of that account, so it is kept like the others.
bool IsSecret(std::string_view key)
{
    return key == PrefsKey_Login_Guest_Account;
}

// Sets `isDeleted` but never clears it, so one flag can gather the result of several calls and
// decide on a single Save.
void DeleteIfPresent(std::string_view key, bool& isDeleted)
{
    if (LocalPrefs::HasKey(key)) {
        LocalPrefs::DeleteKey(key);
        isDeleted = true;
    }
}

/// Encrypted under the key store's key. Stores nothing when that cannot be done.
bool StoreSecret(std::string_view key, std::string_view secret)
{
    // Protect runs before SetString is entered, so when it throws, the value stored earlier stays.
    // Saving is left to the caller, which should do it only on true.
    try {
        LocalPrefs::SetString(key, Engine::Service<KeyStore>().Protect(secret));
        return true;
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogError("Cannot protect the login's '{0}': {1}", key, e.what());
        return false;
    }
}

/// Empty when absent or unreadable. A value of an older version, stored in the clear, is protected on the way.
std::string ReadSecret(std::string_view key)
{
    const std::string stored = LocalPrefs::GetString(key);
    if (stored.empty()) {
        return {};
    }
    // The clear text is returned even if protecting it fails: the login still works, and the next
    // read tries the conversion again.
    if (!KeyStore::IsProtected(stored)) {
        if (StoreSecret(key, stored)) {
            LocalPrefs::Save();
        }
        return stored;
    }
    try {
        // There are two kinds of failure: an exception is logged as such, while an empty optional
        // falls through to the warning below. The caller sees an empty string for both, and the
        // stored value is left in place.
        if (std::optional<std::string> secret = Engine::Service<KeyStore>().Unprotect(stored)) {
            return *std::move(secret);
        }
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogException(e);
        return {};
    }
    ULogFile::sharedInstance().LogWarning("The login's '{0}' cannot be read, and is ignored.", key);
    return {};
}

// The guest's id is kept twice: in the preferences, and in a file of its own apart from them. Both copies are
// protected, which also tells a damaged one, and either serves when the other is lost.

std::filesystem::path GuestCopyFile()
{
    return std::filesystem::path(Engine::Application::info().dataDir) / "backup" / "guest.txt";
}

// Takes the text as the preferences hold it, already protected, and not the plain id. A failure is
// only logged, because the preferences still have the account.
void WriteGuestCopy(std::string_view stored)
{
    try {
        Engine::Files::WriteAtomically(GuestCopyFile(), Engine::AsBytes(stored), Engine::FileAccess::OwnerOnly);
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogWarning("The guest's account cannot be copied: {0}", e.what());
    }
}

void DeleteGuestCopy()
{
    // The overload with an error code does not throw for a file system error, and a file that does
    // not exist is no error to it.
    std::error_code ignored;
    std::filesystem::remove(GuestCopyFile(), ignored);
}

/// The copy's id, with its stored text; nothing when there is no copy or it cannot be opened.
std::optional<std::string> ReadGuestCopy(std::string& stored)
{
    const std::optional<Engine::Bytes> bytes = Engine::Files::TryRead(GuestCopyFile());
    if (!bytes) {
        return std::nullopt;
    }
    // Filled before the text is opened, so `stored` may hold a damaged copy; use it only when an
    // id is returned.
    stored = Engine::AsText(*bytes);
    try {
        return Engine::Service<KeyStore>().Unprotect(stored);
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogException(e);
        return std::nullopt;
    }
}

/// Whichever copy opens, the other written again from it.
std::string ReadGuestAccount()
{
    const std::string_view key = PrefsKey_Login_Guest_Account;
    // A key that is absent and a value that cannot be read both leave `account` empty, and both
    // lead to the copy below.
    std::string account = LocalPrefs::HasKey(key) ? ReadSecret(key) : std::string();
    std::string copied;
    const std::optional<std::string> copy = ReadGuestCopy(copied);
    if (!account.empty()) {
        // The preferences are read again because ReadSecret may just have replaced a clear value
        // with a protected one. A missing copy compares unequal to any account, so it is written
        // too. The IsProtected check keeps an id that could not be protected out of the file.
        if (const std::string stored = LocalPrefs::GetString(key); copy != account && KeyStore::IsProtected(stored)) {
            WriteGuestCopy(stored);
        }
        return account;
    }
    if (!copy || copy->empty()) {
        return {};
    }
    // The protected text goes back as it was read from the file, with no new encryption, so both
    // places hold the same text again.
    LocalPrefs::SetString(key, copied);
    LocalPrefs::Save();
    ULogFile::sharedInstance().LogWarning("The guest's account has been restored from its copy.");
    return *copy;
}

std::string ReadAccount(std::string_view key)
{
    if (key == PrefsKey_Login_Guest_Account) {
        return ReadGuestAccount();
    }
    return IsSecret(key) ? ReadSecret(key) : LocalPrefs::GetString(key);
}

/// A guest's copy may be there when the preferences have lost the key.
bool HasAccount(std::string_view key)
{
    return LocalPrefs::HasKey(key) || (key == PrefsKey_Login_Guest_Account && Engine::Files::Exists(GuestCopyFile()));
}

// XOR with the same key undoes itself, so this serves both directions: 'A' (0x41) with key 0x21
// gives 0x60, and 0x60 with 0x21 gives 0x41 again.
std::string Scramble(std::string text, uint8_t key)
{
    for (char& c : text) {
        c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
    }
    return text;
}

/// Base64 of the scrambled bytes.
std::string Encrypt(std::string_view text, uint8_t key)
{
    return Engine::Base64::Encode(std::string_view(Scramble(std::string(text), key)));
}

/// Throws for a text that is not Base64.
std::string Decrypt(std::string_view stored, uint8_t key)
{
    const std::optional<Engine::Bytes> bytes = Engine::Base64::Decode(stored);
    if (!bytes) {
        throw std::runtime_error("The stored text is not Base64.");
    }
    const std::string text = Scramble(std::string(bytes->begin(), bytes->end()), key);
    // Bytes unscrambled with another key often are not UTF-8, so this stops many of them before
    // they are used as a sign or parsed as JSON.
    if (!Engine::Text::IsValidUtf8(text)) {
        throw std::runtime_error("The stored text is not UTF-8.");
    }
    return text;
}

} // namespace

std::string Default_Login_IP()
{
    return Settings()["defaultIP"].StringOr("127.0.0.1");
}

LoginServerIPAddress GetLoginIPAddressFromPrefs()
{
    // Both keys must be there for an override to count; one alone is ignored and stays stored.
    if (LocalPrefs::HasKey(kOverrideIP) && LocalPrefs::HasKey(kOverridePort)) {
        const int32_t port = LocalPrefs::GetInt(kOverridePort, 0);
        std::string ip = LocalPrefs::GetString(kOverrideIP);
        // Deleted before the values are checked, so an unusable override, such as port 0, is also
        // gone after one call, and the saved address serves instead.
        LocalPrefs::DeleteKey(kOverrideIP);
        LocalPrefs::DeleteKey(kOverridePort);
        LocalPrefs::Save();
        if (port > 0 && !ip.empty()) {
            // Logged before `ip` is moved into the result, as the string must not be read after
            // that.
            ULogFile::sharedInstance().Log("Use overrided login ip: '{0}:{1}'", ip, port);
            return {.ip = std::move(ip), .port = port};
        }
    }
    // Each part falls back on its own: a stored address without a port is joined with the default
    // port.
    return {.ip = LocalPrefs::GetString(PrefsKey_Login_IP, Default_Login_IP()),
            .port = LocalPrefs::GetInt(PrefsKey_Login_Port, Default_Login_Port)};
}

bool ParseIPPortFromUIOptionText(std::string_view text, std::string& ip, int32_t& port)
{
    // The defaults are set first, so the outputs are usable on every early return.
    ip = Default_Login_IP();
    port = Default_Login_Port;
    if (text.empty()) {
        return false;
    }
    const std::vector<std::string> pieces = Engine::Text::Split(text, ':', Engine::Text::EmptyPieces::Drop);
    if (pieces.size() < 3) {
        return false;
    }
    ip = pieces[1];
    port = Engine::Text::ParseInteger<int32_t>(pieces[2]).value_or(0);
    return true;
}

void SaveLoginIPAddressToPrefs(std::string_view ip, int32_t port, std::optional<std::string_view> account, bool guest,
                               std::optional<LoginMode> mode)
{
    if (ip.empty() || port < 0) {
        return;
    }
    LocalPrefs::SetString(PrefsKey_Login_IP, ip);
    LocalPrefs::SetInt(PrefsKey_Login_Port, port);
    if (account) {
        // Passing false leaves saving to the one Save below. No account leaves the stored one
        // alone, whereas an empty account deletes it.
        SaveLoginAccountToPrefs(*account, false, guest);
    }
    if (mode) {
        // Stored by name and not by number, so renaming an enumerator makes GetLoginModeType read
        // the older value as Default.
        LocalPrefs::SetString(PrefsKey_Login_Mode, Engine::EnumName(*mode));
    }
    LocalPrefs::Save();
    ULogFile::sharedInstance().Log("Save Login IPAddress:\nip = '{0}'\nport = {1}\nmode = {2}", ip, port,
                                   mode ? Engine::EnumName(*mode) : std::string_view("null"));
}

std::string GetLoginMode()
{
    return LocalPrefs::GetString(PrefsKey_Login_Mode);
}

LoginMode GetLoginModeType()
{
    return Engine::ParseEnum<LoginMode>(GetLoginMode()).value_or(LoginMode::Default);
}

void DeleteLoginMode()
{
    if (LocalPrefs::HasKey(PrefsKey_Login_Mode)) {
        LocalPrefs::DeleteKey(PrefsKey_Login_Mode);
        LocalPrefs::Save();
    }
}

// The fallback serves only when nothing is stored. An account that is stored but cannot be read
// gives an empty string here, while TryGetLoginAccountFromPrefs gives the fallback for it.
std::string GetLoginAccountFromPrefs(std::string_view fallback, bool guest)
{
    const std::string_view key = AccountKey(guest);
    return HasAccount(key) ? ReadAccount(key) : std::string(fallback);
}

bool TryGetLoginAccountFromPrefs(std::string& name, std::string_view fallback, bool guest)
{
    const std::string_view key = AccountKey(guest);
    name = HasAccount(key) ? ReadAccount(key) : std::string();
    if (name.empty()) {
        name = fallback;
        return false;
    }
    return true;
}

bool SaveLoginAccountToPrefs(std::string_view account, bool save, bool guest)
{
    const std::string_view key = AccountKey(guest);
    const std::string_view trimmed = Engine::Text::Trim(account);
    bool isChanged = false;
    if (!trimmed.empty()) {
        // Comparing with the readable value, not the stored text, avoids encrypting and saving an
        // account that has not changed.
        if (ReadAccount(key) != trimmed) {
            // The comma expression makes the plain branch count as changed once SetString has run;
            // the secret branch counts only if protecting worked.
            isChanged = IsSecret(key) ? StoreSecret(key, trimmed) : (LocalPrefs::SetString(key, trimmed), true);
            if (isChanged && guest) {
                // The protected text just stored is copied. The file is written at once, even when
                // `save` is false and the preferences wait for the caller's Save.
                WriteGuestCopy(LocalPrefs::GetString(key));
            }
        }
    } else if (HasAccount(key)) {
        LocalPrefs::DeleteKey(key);
        if (guest) {
            DeleteGuestCopy();
        }
        isChanged = true;
    }
    // A guest's id is a credential.
    ULogFile::sharedInstance().Log("Save Login account: '{0}', guest: {1}", guest ? "<guest>" : trimmed, guest);
    if (isChanged && save) {
        LocalPrefs::Save();
    }
    return isChanged;
}

bool DeleteLoginAccountFromPrefs(bool save, bool guest)
{
    const std::string_view key = AccountKey(guest);
    if (!HasAccount(key)) {
        return false;
    }
    LocalPrefs::DeleteKey(key);
    if (guest) {
        DeleteGuestCopy();
    }
    if (save) {
        LocalPrefs::Save();
    }
    return true;
}

bool IsGuestAccountLost()
{
    // The read comes first because it restores the preferences from a good copy. Only when neither
    // side opens does a remaining key or file mean a loss; with no trace of either, there never
    // was an account to lose.
    return ReadGuestAccount().empty() &&
           (LocalPrefs::HasKey(PrefsKey_Login_Guest_Account) || Engine::Files::Exists(GuestCopyFile()));
}

void ForgetLostGuestAccount()
{
    // Both traces have to go, since IsGuestAccountLost reports a loss as long as either the key or
    // the file is there.
    LocalPrefs::DeleteKey(PrefsKey_Login_Guest_Account);
    LocalPrefs::Save();
    // Kept where it can still be examined, but no longer taken for an account.
    if (Engine::Files::Exists(GuestCopyFile())) {
        Engine::Files::SetAside(GuestCopyFile());
    }
}

void ForgetAccounts()
{
    LocalPrefs::DeleteAll();
    LocalPrefs::Save();
    DeleteGuestCopy();
}

void SaveFastLoginInfo(const Msg::LoginBaseInfo* info, std::string_view gameServerAddress)
{
    if (!info || gameServerAddress.empty()) {
        if (LocalPrefs::HasKey(PrefsKey_Login_LastRequestInfo)) {
            LocalPrefs::DeleteKey(PrefsKey_Login_LastRequestInfo);
            LocalPrefs::Save();
        }
        return;
    }
    // TryGetFastLoginInfo reads these same names, so a change here must be made there too.
    const Value record = Value::Map{
        {"gameServerAddress", gameServerAddress},
        {"accountType", info->m_accountType},
        {"appVersion", info->m_appVersion},
        {"deviceId", info->m_deviceId},
        {"uid", info->m_uid},
    };
    // If protecting fails, the previous record remains and nothing is saved.
    if (StoreSecret(PrefsKey_Login_LastRequestInfo, Encrypt(Engine::Json::Write(record), RecordKey()))) {
        LocalPrefs::Save();
    }
}

void SaveConnectSign(std::string_view sign)
{
    bool isChanged = false;
    if (!sign.empty()) {
        isChanged = StoreSecret(PrefsKey_Login_ConnectSign, Encrypt(sign, SignKey()));
    } else {
        DeleteIfPresent(PrefsKey_Login_ConnectSign, isChanged);
    }
    if (isChanged) {
        LocalPrefs::Save();
    }
}

bool TryGetFastLoginInfo(FastLoginInfo& info, std::string& sign)
{
    info = {};
    sign.clear();
    bool hasInfo = false;
    // The sign and the record are read independently, so `sign` can be filled although the result
    // is false; callers must go by the result.
    if (const std::string stored = ReadSecret(PrefsKey_Login_ConnectSign); !stored.empty()) {
        try {
            sign = Decrypt(stored, SignKey());
        } catch (const std::exception& e) {
            ULogFile::sharedInstance().LogException(e);
            sign.clear();
        }
    }
    if (const std::string stored = ReadSecret(PrefsKey_Login_LastRequestInfo); !stored.empty()) {
        try {
            const Value record = Engine::Json::Parse(Decrypt(stored, RecordKey()));
            info.gameServerAddress = record["gameServerAddress"].AsString();
            info.accountType = static_cast<int8_t>(record["accountType"].AsInteger());
            info.appVersion = record["appVersion"].AsString();
            info.deviceId = record["deviceId"].AsString();
            info.uid = record["uid"].AsString();
            hasInfo = true;
        } catch (const std::exception& e) {
            ULogFile::sharedInstance().LogException(e);
            // A missing or mistyped member can throw halfway through, so the fields already filled
            // are cleared to leave no partial record.
            info = {};
        }
    }
    return !sign.empty() && hasInfo && !info.gameServerAddress.empty();
}

void DeleteLastLoginRequestInfo()
{
    bool isDeleted = false;
    DeleteIfPresent(PrefsKey_Login_LastRequestInfo, isDeleted);
    DeleteIfPresent(PrefsKey_Login_ConnectSign, isDeleted);
    if (isDeleted) {
        LocalPrefs::Save();
    }
}

void SaveGuestBindingToken(std::string_view token, int32_t accountType, std::string_view serverAddress)
{
    if (token.empty()) {
        DeleteGuestBindingToken();
        return;
    }
    // The type and the server are written only after the token is stored, so they never describe a
    // token other than the one beside them.
    if (StoreSecret(PrefsKey_Login_GuestBindingToken, token)) {
        LocalPrefs::SetInt(PrefsKey_Login_GuestBindingAccountType, accountType);
        LocalPrefs::SetString(PrefsKey_Login_GuestBindingServerAddress, serverAddress);
        LocalPrefs::Save();
    }
}

std::string GetGuestBindingToken(int32_t& accountType, std::string& serverAddress)
{
    accountType = LocalPrefs::GetInt(PrefsKey_Login_GuestBindingAccountType, -1);
    // A number that names no enumerator is turned into -1, so that callers need not handle unknown
    // types.
    if (Engine::EnumName(static_cast<GameServerAccountType>(accountType)).empty()) {
        accountType = -1;
    }
    serverAddress = LocalPrefs::GetString(PrefsKey_Login_GuestBindingServerAddress);
    return ReadSecret(PrefsKey_Login_GuestBindingToken);
}

// Both the type and the server must match exactly. A mismatch only withholds the token; it stays
// stored for the account it belongs to.
std::string GetGuestBindingTokenFor(GameServerAccountType accountType, std::string_view serverAddress)
{
    int32_t storedType = -1;
    std::string storedAddress;
    std::string token = GetGuestBindingToken(storedType, storedAddress);
    const bool isIssuedForIt = storedType == static_cast<int32_t>(accountType) && storedAddress == serverAddress;
    return isIssuedForIt ? token : std::string();
}

bool DeleteGuestBindingToken()
{
    // The token's key stands for all three: without it, nothing is deleted and nothing saved.
    if (!LocalPrefs::HasKey(PrefsKey_Login_GuestBindingToken)) {
        return false;
    }
    LocalPrefs::DeleteKey(PrefsKey_Login_GuestBindingToken);
    LocalPrefs::DeleteKey(PrefsKey_Login_GuestBindingAccountType);
    LocalPrefs::DeleteKey(PrefsKey_Login_GuestBindingServerAddress);
    LocalPrefs::Save();
    return true;
}

} // namespace TansyGame::LoginPrefs
