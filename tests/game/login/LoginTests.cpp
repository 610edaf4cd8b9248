/*
 * Exercises a login end to end, from what is kept on the device, through the choice of sign-in
 * mode and provider, to the flow that runs the steps. The preference cases write through
 * LoginPrefs, then look at the raw LocalPrefs keys or the files in the data folder, often after a
 * restart, so that both the stored form and the value read back are checked. The mode, helper and
 * flow cases drive the kit's clock with RunSeconds, RunFrames and RunUntil, since answers and time
 * limits arrive only as time runs. Both fixtures restart the kit with a package of settings before
 * their tests begin. Many steps build on the state left by the step before, so their order
 * matters.
 */
#include "engine/core/Application.h"
#include "engine/core/Delegate.h"
#include "engine/core/Service.h"
#include "engine/platform/Files.h"
#include "engine/platform/KeyStore.h"
#include "game/login/LoginFlow.h"
#include "game/login/LoginModes.h"
#include "game/login/LoginPrefs.h"
#include "game/login/LoginScreen.h"
#include "game/login/services/AuthenticationHelper.h"
#include "game/login/services/SocialPlatformsHelper.h"
#include "game/messages/LoginMessages.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/locale/LocalPrefs.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace TansyGame {
namespace {

using namespace OrvenKit;
using Login = Testing::KitTest;

// The address here is the one that the cases below expect whenever no override or option text
// supplies another. The package gives no port, yet 20000 is expected with it, so that number comes
// from the code and not from these settings.
constexpr std::string_view kNetwork = R"({"defaultIP": "10.0.0.9", "fastLoginKey": 163, "connectSignKey": 94})";

// Restarting in the constructor means that the network settings are in place before the body of
// any test that uses this fixture.
class LoginPrefsTest : public Testing::KitTest {
protected:
    LoginPrefsTest() { RestartWithPackage({{"Network.cfg", std::string(kNetwork)}}); }
};

// Builds the smallest request from which a fast login record can be made. The uid is taken by
// value and moved in, so a caller may pass a literal or a temporary.
Msg::LoginBaseInfo GuestRequest(std::string uid)
{
    Msg::LoginBaseInfo info;
    info.m_accountType = static_cast<int8_t>(GameServerAccountType::Guest_Android);
    info.m_appVersion = "1.0.0";
    info.m_deviceId = "phone";
    info.m_uid = std::move(uid);
    return info;
}

TEST_F(LoginPrefsTest, CredentialsAreStoredEncryptedAndReadBack)
{
    // The spaces are there to be trimmed: the account is read back below without them. The second
    // argument asks for the store to be written now, and the third says that this is the guest's
    // account and not the other one.
    LoginPrefs::SaveLoginAccountToPrefs("  guest-secret-id ", true, true);
    LoginPrefs::SaveConnectSign("sign-secret");
    const Msg::LoginBaseInfo info = GuestRequest("guest-secret-id");
    LoginPrefs::SaveFastLoginInfo(&info, "127.0.0.1:20000");
    LoginPrefs::SaveGuestBindingToken("token-secret", static_cast<int32_t>(GameServerAccountType::Facebook_Android),
                                      "127.0.0.1:20000");

    // Every value saved above contains the word "secret", so one search finds a leak of any of
    // them, here in the stored text and at the end in the log.
    for (const std::string_view key :
         {LoginPrefs::PrefsKey_Login_Guest_Account, LoginPrefs::PrefsKey_Login_ConnectSign,
          LoginPrefs::PrefsKey_Login_LastRequestInfo, LoginPrefs::PrefsKey_Login_GuestBindingToken}) {
        SCOPED_TRACE(key);
        const std::string stored = LocalPrefs::GetString(key);
        EXPECT_TRUE(Engine::KeyStore::IsProtected(stored));
        // The protected mark alone would not prove that the content is hidden, so the text is
        // searched as well.
        EXPECT_EQ(stored.find("secret"), std::string::npos);
    }

    // Reading after a restart shows that the values come from what was stored, and that the key
    // which protected them was kept too.
    Restart();
    EXPECT_EQ(LoginPrefs::GetLoginAccountFromPrefs({}, true), "guest-secret-id");
    FastLoginInfo record;
    std::string sign;
    ASSERT_TRUE(LoginPrefs::TryGetFastLoginInfo(record, sign));
    EXPECT_EQ(sign, "sign-secret");
    // The 2 is the number of Guest_Android, which GuestRequest put into the request. The record
    // joins the server's address with four fields of that request.
    EXPECT_EQ(record, (FastLoginInfo{"127.0.0.1:20000", 2, "1.0.0", "phone", "guest-secret-id"}));
    int32_t type = 0;
    std::string address;
    EXPECT_EQ(LoginPrefs::GetGuestBindingToken(type, address), "token-secret");
    EXPECT_EQ(type, static_cast<int32_t>(GameServerAccountType::Facebook_Android));
    EXPECT_EQ(address, "127.0.0.1:20000");
    EXPECT_EQ(log.Take("secret"), 0);
}

TEST_F(LoginPrefsTest, ASecretThatCannotBeProtectedIsNeitherStoredNorCopiedAndIsToldOnce)
{
    // A file where the key's copy would go: no key can be made, so nothing can be protected.
    const std::filesystem::path data = Engine::Application::info().dataDir;
    // The kit has to be down before its folder is replaced, so that the next start finds the
    // prepared files and no key or preferences from before.
    Stop();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Engine::Files::WriteText(data / "backup", "not a folder");
    Restart();

    LoginPrefs::SaveConnectSign("sign-secret");
    LoginPrefs::SaveLoginAccountToPrefs("guest-secret", true, true);
    // One message for the connect sign and one for the guest's account make the two.
    EXPECT_EQ(log.Take("Cannot protect the login's"), 2) << "once for each secret";
    EXPECT_EQ(log.Take("cannot be copied"), 0) << "no copy of what was not stored";
    EXPECT_FALSE(LocalPrefs::HasKey(LoginPrefs::PrefsKey_Login_ConnectSign));
    EXPECT_FALSE(LocalPrefs::HasKey(LoginPrefs::PrefsKey_Login_Guest_Account));
    // With nothing held, the caller's fallback comes back. An account that was held but cannot be
    // opened gives an empty text instead, as the lost account's case shows.
    EXPECT_EQ(LoginPrefs::GetLoginAccountFromPrefs("none", true), "none") << "no account held";
    EXPECT_EQ(log.Take("secret"), 0);
}

TEST_F(LoginPrefsTest, AValueStoredInTheClearIsReadAndThenProtected)
{
    // Writing through LocalPrefs goes round the protection that LoginPrefs adds, which leaves
    // plain text under the keys.
    LocalPrefs::SetString(LoginPrefs::PrefsKey_Login_Guest_Account, "old-guest");
    LocalPrefs::SetString(LoginPrefs::PrefsKey_Login_GuestBindingToken, "old-token");

    // The read does two things: it accepts the plain value, and it stores it again in protected
    // form, which the checks at the end look for.
    EXPECT_EQ(LoginPrefs::GetLoginAccountFromPrefs({}, true), "old-guest");
    int32_t type = 0;
    std::string address;
    EXPECT_EQ(LoginPrefs::GetGuestBindingToken(type, address), "old-token");
    // The token was stored without an account type beside it, and a missing type is reported as
    // -1.
    EXPECT_EQ(type, -1);
    EXPECT_TRUE(Engine::KeyStore::IsProtected(LocalPrefs::GetString(LoginPrefs::PrefsKey_Login_Guest_Account)));
    EXPECT_TRUE(Engine::KeyStore::IsProtected(LocalPrefs::GetString(LoginPrefs::PrefsKey_Login_GuestBindingToken)));
}

TEST_F(LoginPrefsTest, ADamagedOrIncompleteRecordAllowsNoFastLogin)
{
    FastLoginInfo record;
    std::string sign;
    LoginPrefs::SaveConnectSign("sign");
    const Msg::LoginBaseInfo info = GuestRequest("id");
    // A sign is already held here, so the missing server address is the only reason for the
    // refusal.
    LoginPrefs::SaveFastLoginInfo(&info, "");
    EXPECT_FALSE(LoginPrefs::TryGetFastLoginInfo(record, sign)) << "no record without a server";

    // The text is properly protected, so it opens; what fails is the next layer, the Base64 inside
    // it. Storing it unprotected would not single out that check.
    LocalPrefs::SetString(LoginPrefs::PrefsKey_Login_LastRequestInfo,
                          Engine::Service<Engine::KeyStore>().Protect("%%"));
    EXPECT_FALSE(LoginPrefs::TryGetFastLoginInfo(record, sign));
    EXPECT_EQ(log.Take("not Base64"), 1);

    LoginPrefs::SaveFastLoginInfo(&info, "127.0.0.1:1");
    // Deleting the request takes the connect sign as well. A fast login needs both, so the steps
    // below put them back one at a time: the record alone is refused, and the record with a sign
    // is accepted.
    LoginPrefs::DeleteLastLoginRequestInfo();
    EXPECT_FALSE(LoginPrefs::TryGetFastLoginInfo(record, sign));
    // The sign went with the record: the next login's record alone allows none.
    LoginPrefs::SaveFastLoginInfo(&info, "127.0.0.1:1");
    EXPECT_FALSE(LoginPrefs::TryGetFastLoginInfo(record, sign));
    LoginPrefs::SaveConnectSign("sign");
    EXPECT_TRUE(LoginPrefs::TryGetFastLoginInfo(record, sign));
    // Saving an empty sign works as a deletion, while the record stays where it is.
    LoginPrefs::SaveConnectSign("");
    EXPECT_FALSE(LoginPrefs::TryGetFastLoginInfo(record, sign)) << "an empty sign forgets the last";

    // A login that gives no request forgets the last one's.
    LoginPrefs::SaveConnectSign("sign");
    // The sign was saved again just before, so the refusal that follows is owed to the missing
    // record alone.
    LoginPrefs::SaveFastLoginInfo(nullptr, "127.0.0.1:1");
    EXPECT_FALSE(LocalPrefs::HasKey(LoginPrefs::PrefsKey_Login_LastRequestInfo));
    EXPECT_FALSE(LoginPrefs::TryGetFastLoginInfo(record, sign));

    // A sign whose bytes, unscrambled, are no text is none.
    LoginPrefs::SaveFastLoginInfo(&info, "127.0.0.1:1");
    // This value passes the Base64 check that stopped the earlier one and fails at the step after
    // it, when the resulting bytes are read as text.
    LocalPrefs::SetString(LoginPrefs::PrefsKey_Login_ConnectSign, Engine::Service<Engine::KeyStore>().Protect("/w=="));
    EXPECT_FALSE(LoginPrefs::TryGetFastLoginInfo(record, sign));
    // The output must not keep the sign from the earlier successful read; a refusal leaves it
    // empty.
    EXPECT_EQ(sign, "");
    EXPECT_EQ(log.Take("not UTF-8"), 1);
}

// The account lies in the preferences and in backup/guest.txt, and the key that opens both lies in
// secrets.key and in backup/secrets.key. Any one of the four may go, because its twin still
// serves.
TEST_F(LoginPrefsTest, TheGuestsAccountSurvivesTheLossOrDamageOfAnyOneFile)
{
    const std::filesystem::path data = Engine::Application::info().dataDir;
    // Names one file, relative to the data folder, and the kind of damage that Testing::Damage is
    // to do to it.
    struct Case {
        std::string_view file;
        std::string_view how;
    };
    for (const Case& c :
         {Case{"preferences.json", "delete"}, Case{"preferences.json", "half"}, Case{"preferences.json", "flip"},
          Case{"secrets.key", "delete"}, Case{"secrets.key", "flip"}, Case{"backup/secrets.key", "flip"},
          Case{"backup/guest.txt", "delete"}, Case{"backup/guest.txt", "flip"}}) {
        SCOPED_TRACE(std::string(c.file) + " " + std::string(c.how));
        // Each case begins from an empty data folder; otherwise a file mended in one case could
        // hide a failure in the next.
        Stop();
        std::filesystem::remove_all(data);
        Restart();
        LoginPrefs::SaveLoginAccountToPrefs("guest-id", true, true);
        // The damage is done while the kit is stopped, so that the following start meets it as it
        // would after a real loss.
        Stop();
        Testing::Damage(data / c.file, c.how);

        Restart();
        std::string account;
        // Asking with an empty fallback and checking the returned flag tells an account that was
        // found from one that was merely defaulted.
        EXPECT_TRUE(LoginPrefs::TryGetLoginAccountFromPrefs(account, {}, true));
        EXPECT_EQ(account, "guest-id");
        EXPECT_FALSE(LoginPrefs::IsGuestAccountLost());
        // What was lost is written again from what was left, so that another file may be lost next.
        Stop();
        // Removes the account's other copy. For example, if preferences.json was deleted first,
        // the account was read from guest.txt and must have been written back to the preferences,
        // because guest.txt is deleted now. If guest.txt was hit first, it must have been renewed,
        // because the preferences go.
        Testing::Damage(data / (c.file == "backup/guest.txt" ? "preferences.json" : "backup/guest.txt"), "delete");
        Restart();
        EXPECT_EQ(LoginPrefs::GetLoginAccountFromPrefs({}, true), "guest-id");
        // These messages are taken without checking their number. The one count that matters here
        // comes after the loop: the account itself must not appear in the log.
        log.Take("cannot be read, and is ignored");
        log.Take("damaged");
    }
    EXPECT_EQ(log.Take("guest-id"), 0);
}

// Lost means that traces of an account remain but none can be opened. That differs from never
// having had one and from having deleted it, and the three are told apart here.
TEST_F(LoginPrefsTest, AGuestsAccountThatCannotBeReadBackIsToldAsLostUntilItIsForgotten)
{
    const std::filesystem::path data = Engine::Application::info().dataDir;
    EXPECT_FALSE(LoginPrefs::IsGuestAccountLost()) << "a new player has lost nothing";
    LoginPrefs::SaveLoginAccountToPrefs("guest-id", true, true);
    EXPECT_FALSE(LoginPrefs::IsGuestAccountLost());

    // Both copies of the key gone: neither copy of the account opens.
    Stop();
    // Losing one of these files alone is repaired from the other, so both must go in the same
    // stop, before a start can restore either.
    Testing::Damage(data / "secrets.key", "delete");
    Testing::Damage(data / "backup/secrets.key", "delete");
    Restart();
    EXPECT_TRUE(LoginPrefs::IsGuestAccountLost());
    // The fallback "none" is not used while the account counts as lost: the answer is empty, so a
    // caller cannot take a lost account for an absent one.
    EXPECT_EQ(LoginPrefs::GetLoginAccountFromPrefs("none", true), "");
    // Clears the lost state without bringing the account back, which lets a new guest's account be
    // saved from here on.
    LoginPrefs::ForgetLostGuestAccount();
    EXPECT_FALSE(LoginPrefs::IsGuestAccountLost());

    // The preferences damaged and the account's copy too.
    LoginPrefs::SaveLoginAccountToPrefs("second-guest", true, true);
    Stop();
    // This time the key is intact and both holders of the account are damaged, so the loss is
    // reached by the other way.
    Testing::Damage(data / "preferences.json", "half");
    Testing::Damage(data / "backup/guest.txt", "flip");
    Restart();
    EXPECT_TRUE(LoginPrefs::IsGuestAccountLost());
    log.Take("cannot be read, and is ignored");
    log.Take("damaged");

    // A guest signed out on purpose has lost nothing either.
    LoginPrefs::SaveLoginAccountToPrefs("third-guest", true, true);
    // The deletion removes both copies, so no unreadable remains are left that could be reported
    // as a loss.
    LoginPrefs::DeleteLoginAccountFromPrefs(true, true);
    EXPECT_FALSE(LoginPrefs::IsGuestAccountLost());
    EXPECT_FALSE(Engine::Files::Exists(data / "backup/guest.txt"));
}

TEST_F(LoginPrefsTest, ServerOptionsAreALabelAnAddressAndAPort)
{
    // The text to parse, whether it has the full form, and the address and port that must be in
    // the outputs either way.
    struct Case {
        std::string_view text;
        bool parsed;
        std::string_view ip;
        int32_t port;
    };
    // The label is required, and a doubled colon after it is accepted. An address and port without
    // a label do not parse, and then the outputs are not left alone: they receive the package's
    // address and port 20000.
    for (const Case& c : {Case{"Lo:192.168.1.4:20001", true, "192.168.1.4", 20001},
                          Case{"Lo::192.168.1.4:20001", true, "192.168.1.4", 20001},
                          Case{"192.168.1.4:20001", false, "10.0.0.9", 20000}, Case{"", false, "10.0.0.9", 20000}}) {
        SCOPED_TRACE(c.text);
        std::string ip;
        // Starting from 0 shows that a failed parse writes the default port, since 20000 could not
        // have been there before.
        int32_t port = 0;
        EXPECT_EQ(LoginPrefs::ParseIPPortFromUIOptionText(c.text, ip, port), c.parsed);
        EXPECT_EQ(ip, c.ip);
        EXPECT_EQ(port, c.port);
    }
}

TEST_F(LoginPrefsTest, AnOverrideServesOnceAndOnlyWhenWhole)
{
    // An override takes two keys, an address and a port. With the address alone the default is
    // served and the key stays, so that the port may still follow.
    LocalPrefs::SetString("LOGIN_SERVER_IP_OVERRIDE", "1.2.3.4");
    EXPECT_EQ(LoginPrefs::GetLoginIPAddressFromPrefs().ip, "10.0.0.9");
    EXPECT_TRUE(LocalPrefs::HasKey("LOGIN_SERVER_IP_OVERRIDE")) << "half an override is left alone";

    // Now both halves are there, but the port is of no use. The default is served and the override
    // is cleared, so it is not tried again at each read.
    LocalPrefs::SetInt("LOGIN_SERVER_PORT_OVERRIDE", 0);
    EXPECT_EQ(LoginPrefs::GetLoginIPAddressFromPrefs().port, 20000);
    EXPECT_FALSE(LocalPrefs::HasKey("LOGIN_SERVER_IP_OVERRIDE")) << "an override with port 0 goes";

    LocalPrefs::SetString("LOGIN_SERVER_IP_OVERRIDE", "1.2.3.4");
    LocalPrefs::SetInt("LOGIN_SERVER_PORT_OVERRIDE", 7);
    // Reading uses the override up: this call returns it, and the next one returns the package's
    // address again.
    const LoginServerIPAddress once = LoginPrefs::GetLoginIPAddressFromPrefs();
    EXPECT_EQ(once.ip, "1.2.3.4");
    EXPECT_EQ(once.port, 7);
    EXPECT_EQ(LoginPrefs::GetLoginIPAddressFromPrefs().ip, "10.0.0.9");

    LocalPrefs::SetString("LOGIN_SERVER_IP_OVERRIDE", "");
    LocalPrefs::SetInt("LOGIN_SERVER_PORT_OVERRIDE", 7);
    const LoginServerIPAddress remembered = LoginPrefs::GetLoginIPAddressFromPrefs();
    // The pair is compared whole, so neither the port 7 of this override nor the address served
    // just before may show through.
    EXPECT_EQ(std::pair(remembered.ip, remembered.port), std::pair(std::string("10.0.0.9"), 20000))
        << "an override without an address goes too";
    EXPECT_FALSE(LocalPrefs::HasKey("LOGIN_SERVER_PORT_OVERRIDE"));
}

TEST_F(LoginPrefsTest, AccountsAreTrimmedAndModesReadByTheirExactName)
{
    // The result tells whether the stored account changed. " alice " is trimmed to "alice" and is
    // new, so it is true; "alice" again is equal after trimming, so it is false.
    EXPECT_TRUE(LoginPrefs::SaveLoginAccountToPrefs(" alice ", true, false));
    EXPECT_FALSE(LoginPrefs::SaveLoginAccountToPrefs("alice", true, false));
    EXPECT_EQ(LoginPrefs::GetLoginAccountFromPrefs("none", false), "alice");
    // An empty account deletes the one held, which counts as a change and returns true. The next
    // read therefore gives the fallback.
    EXPECT_TRUE(LoginPrefs::SaveLoginAccountToPrefs("", true, false));
    EXPECT_EQ(LoginPrefs::GetLoginAccountFromPrefs("none", false), "none");

    // An address that is refused takes the rest of the call with it: the mode is not stored,
    // although it was valid by itself.
    LoginPrefs::SaveLoginIPAddressToPrefs("", 1, "bob", false, LoginMode::Guest);
    EXPECT_FALSE(LocalPrefs::HasKey(LoginPrefs::PrefsKey_Login_Mode)) << "nothing without an address";
    LoginPrefs::SaveLoginIPAddressToPrefs("1.1.1.1", -1, "bob", false, LoginMode::Guest);
    EXPECT_FALSE(LocalPrefs::HasKey(LoginPrefs::PrefsKey_Login_Mode)) << "nor with a negative port";
    // Without an account the mode is still stored, so an address and a mode can be saved when no
    // account is known.
    LoginPrefs::SaveLoginIPAddressToPrefs("1.1.1.1", 1, std::nullopt, true, LoginMode::Guest);
    EXPECT_EQ(LoginPrefs::GetLoginModeType(), LoginMode::Guest);
    // The stored name is matched with its case: "guest" is not "Guest", and an unknown name reads
    // as Default.
    LocalPrefs::SetString(LoginPrefs::PrefsKey_Login_Mode, "guest");
    EXPECT_EQ(LoginPrefs::GetLoginModeType(), LoginMode::Default);

    // The address keeps the account given with it, as the guest's or as the other, trimmed.
    LoginPrefs::SaveLoginIPAddressToPrefs("1.1.1.1", 1, " carol ", false);
    LoginPrefs::SaveLoginIPAddressToPrefs("1.1.1.1", 1, "guest-7", true);
    EXPECT_EQ(LoginPrefs::GetLoginAccountFromPrefs("none", false), "carol");
    EXPECT_EQ(LoginPrefs::GetLoginAccountFromPrefs("none", true), "guest-7");
}

TEST_F(LoginPrefsTest, AnEmptyGuestsAccountOrItsDeletionTakesItsCopyWithItAndDeletingNoneChangesNothing)
{
    const std::filesystem::path copy = std::filesystem::path(Engine::Application::info().dataDir) / "backup/guest.txt";
    // False means that nothing was there to delete. The next line gives the same answer, because a
    // blank account is trimmed to empty and so becomes a deletion of nothing.
    EXPECT_FALSE(LoginPrefs::DeleteLoginAccountFromPrefs(true, true)) << "none held";
    EXPECT_FALSE(LoginPrefs::SaveLoginAccountToPrefs(" ", true, true));

    LoginPrefs::SaveLoginAccountToPrefs("guest-id", true, true);
    ASSERT_TRUE(Engine::Files::Exists(copy));
    // Once an account is held, the same blank value does change something, and the copy must go
    // too. If it stayed, the next start could bring the forgotten guest back from it.
    EXPECT_TRUE(LoginPrefs::SaveLoginAccountToPrefs(" ", true, true));
    EXPECT_FALSE(Engine::Files::Exists(copy));
    EXPECT_EQ(LoginPrefs::GetLoginAccountFromPrefs("none", true), "none");

    // The other account has no copy, and is deleted in the preferences that are kept on the next start.
    LoginPrefs::SaveLoginAccountToPrefs("guest-id", true, true);
    LoginPrefs::SaveLoginAccountToPrefs("alice", true, false);
    // Only the other account is named by the false flag. The guest's account and its copy must
    // come through the deletion and the restart untouched.
    EXPECT_TRUE(LoginPrefs::DeleteLoginAccountFromPrefs(true, false));
    Restart();
    EXPECT_EQ(LoginPrefs::GetLoginAccountFromPrefs("none", false), "none");
    EXPECT_EQ(LoginPrefs::GetLoginAccountFromPrefs("none", true), "guest-id");
    EXPECT_TRUE(Engine::Files::Exists(copy));
}

TEST_F(LoginPrefsTest, EachWriteIsStoredAtOnceWhenItChangesSomethingAndWhenAskedTo)
{
    // What a crash right after each step would keep: how often the store is written by the step.
    int32_t saves = 0;
    // Replaces the store's saving with a counter, so a step's cost is the number of times that
    // LoginPrefs asks for a save. The counter is captured by reference and outlives the loop.
    LocalPrefs::SetHooks({.Save = [&] { ++saves; }});
    Msg::LoginBaseInfo request = GuestRequest("guest-id");
    // A step has a label for the trace, the action to run, and the number of saves it must cause.
    struct Step {
        std::string_view what;
        std::function<void()> run;
        int32_t saves;
    };
    // The steps run in this order on one store, and each expects what the one before left. For
    // example, "bob" is set and then deleted without a save, so saving "bob" again is a change and
    // costs one, while a repeated " alice " costs none.
    const Step steps[] = {
        {"an account, to be saved", [] { LoginPrefs::SaveLoginAccountToPrefs("alice", true, false); }, 1},
        {"the same account again", [] { LoginPrefs::SaveLoginAccountToPrefs(" alice ", true, false); }, 0},
        {"another account, not to be saved", [] { LoginPrefs::SaveLoginAccountToPrefs("bob", false, false); }, 0},
        {"a deletion, not to be saved", [] { LoginPrefs::DeleteLoginAccountFromPrefs(false, false); }, 0},
        {"an account, to be saved, again", [] { LoginPrefs::SaveLoginAccountToPrefs("bob", true, false); }, 1},
        {"a deletion, to be saved", [] { LoginPrefs::DeleteLoginAccountFromPrefs(true, false); }, 1},
        {"a deletion of none", [] { LoginPrefs::DeleteLoginAccountFromPrefs(true, false); }, 0},
        {"an address without one", [] { LoginPrefs::SaveLoginIPAddressToPrefs("", 1, "carol", false); }, 0},
        {"an address with its account and mode",
         [] { LoginPrefs::SaveLoginIPAddressToPrefs("1.1.1.1", 1, "carol", false, LoginMode::Guest); }, 1},
        {"the mode deleted", [] { LoginPrefs::DeleteLoginMode(); }, 1},
        {"no mode to delete", [] { LoginPrefs::DeleteLoginMode(); }, 0},
        {"a request's record", [&] { LoginPrefs::SaveFastLoginInfo(&request, "1.1.1.1:1"); }, 1},
        {"a record of none", [] { LoginPrefs::SaveFastLoginInfo(nullptr, "1.1.1.1:1"); }, 1},
        {"a record of none when none is held", [] { LoginPrefs::SaveFastLoginInfo(nullptr, "1.1.1.1:1"); }, 0},
        {"a sign", [] { LoginPrefs::SaveConnectSign("sign"); }, 1},
        {"an empty sign", [] { LoginPrefs::SaveConnectSign(""); }, 1},
        {"an empty sign when none is held", [] { LoginPrefs::SaveConnectSign(""); }, 0},
        {"the record and sign, deleted",
         [&] {
             // The earlier steps left no record and no sign, so one is saved here first. That is
             // one save, and the deletion is the second.
             LoginPrefs::SaveConnectSign("sign");
             LoginPrefs::DeleteLastLoginRequestInfo();
         },
         2},
        {"the record and sign, when none is held", [] { LoginPrefs::DeleteLastLoginRequestInfo(); }, 0},
        {"a binding token", [] { LoginPrefs::SaveGuestBindingToken("t", 1, "a:1"); }, 1},
        {"the token deleted", [] { LoginPrefs::DeleteGuestBindingToken(); }, 1},
        {"no token to delete", [] { LoginPrefs::DeleteGuestBindingToken(); }, 0},
        {"an override taken",
         [] {
             // Setting the two keys directly asks for no save. The single one expected comes from
             // the read, which removes the override that it serves; without that save, a crash
             // could leave the override to serve twice.
             LocalPrefs::SetString("LOGIN_SERVER_IP_OVERRIDE", "1.2.3.4");
             LocalPrefs::SetInt("LOGIN_SERVER_PORT_OVERRIDE", 7);
             LoginPrefs::GetLoginIPAddressFromPrefs();
         },
         1},
        {"no override", [] { LoginPrefs::GetLoginIPAddressFromPrefs(); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The count begins again for each step, so a miscount in one does not spread to those
        // after it.
        saves = 0;
        step.run();
        EXPECT_EQ(saves, step.saves);
    }
}

TEST_F(LoginPrefsTest, DeletingABindingNeedsItsToken)
{
    // An account type without a token is no binding, so the deletion reports false and leaves the
    // stray key in place.
    LocalPrefs::SetInt(LoginPrefs::PrefsKey_Login_GuestBindingAccountType, 1);
    EXPECT_FALSE(LoginPrefs::DeleteGuestBindingToken());
    EXPECT_TRUE(LocalPrefs::HasKey(LoginPrefs::PrefsKey_Login_GuestBindingAccountType));
    // 99 is stored as given, and the check comes on reading, where a number that names no account
    // type turns into -1.
    LoginPrefs::SaveGuestBindingToken("t", 99, "a:1");
    int32_t type = 0;
    std::string address;
    LoginPrefs::GetGuestBindingToken(type, address);
    EXPECT_EQ(type, -1) << "an undefined account type";
    EXPECT_TRUE(LoginPrefs::DeleteGuestBindingToken());
    EXPECT_FALSE(LocalPrefs::HasKey(LoginPrefs::PrefsKey_Login_GuestBindingAccountType));

    // An empty token is none: it deletes the one before.
    LoginPrefs::SaveGuestBindingToken("t", 1, "a:1");
    // Saving an empty token clears the account type as well, so nothing of the old binding is left
    // to be paired with a later one.
    LoginPrefs::SaveGuestBindingToken("", 1, "a:1");
    EXPECT_EQ(LoginPrefs::GetGuestBindingToken(type, address), "");
    EXPECT_FALSE(LocalPrefs::HasKey(LoginPrefs::PrefsKey_Login_GuestBindingAccountType));
}

TEST_F(LoginPrefsTest, ABindingTokenServesOnlyTheServerAndAccountTypeThatItWasIssuedFor)
{
    constexpr auto kFacebook = GameServerAccountType::Facebook_Android;
    LoginPrefs::SaveGuestBindingToken("t", static_cast<int32_t>(kFacebook), "127.0.0.1:20000");
    EXPECT_EQ(LoginPrefs::GetGuestBindingTokenFor(kFacebook, "127.0.0.1:20000"), "t");
    // Only the port differs here, which shows that the address is compared whole and not by its
    // host alone.
    EXPECT_EQ(LoginPrefs::GetGuestBindingTokenFor(kFacebook, "127.0.0.1:20001"), "");
    EXPECT_EQ(LoginPrefs::GetGuestBindingTokenFor(GameServerAccountType::Google, "127.0.0.1:20000"), "");
    // A mismatch hides the token without deleting it, so returning to the server that issued it
    // still finds it.
    EXPECT_TRUE(LocalPrefs::HasKey(LoginPrefs::PrefsKey_Login_GuestBindingToken)) << "it stays for its own server";
}

TEST_F(Login, ModesGiveTheServerTheAccountTypeOfThePlatform)
{
    using enum GameServerAccountType;
    // One mode with the account type expected on each platform. Guest and Facebook have a type for
    // each platform, and the other rows expect the same on both.
    struct Case {
        LoginMode mode;
        GameServerAccountType android, iPhone;
    };
    for (const Case& c :
         {Case{LoginMode::Guest, Guest_Android, Guest_iOS}, Case{LoginMode::Facebook, Facebook_Android, Facebook_iOS},
          Case{LoginMode::Google, Google, Google}, Case{LoginMode::GooglePlay, GooglePlay, GooglePlay},
          Case{LoginMode::Apple, Apple, Apple}, Case{LoginMode::AppleGameCenter, AppleGameCenter, AppleGameCenter},
          Case{LoginMode::WeChat, WeChat, WeChat}, Case{LoginMode::WeChat_Quess, WeChat_Quess, WeChat_Quess},
          Case{LoginMode::WeChat_Brenn, WeChat_Brenn, WeChat_Brenn}, Case{LoginMode::Default, None, None}}) {
        SCOPED_TRACE(Engine::EnumName(c.mode));
        options.application.profile.platform = Engine::Platform::Android;
        // The platform belongs to the profile that the application is started with, so each change
        // of it needs a restart before the conversion is asked.
        Restart();
        EXPECT_EQ(LoginModes::ConvertAccountTypeFromLoginMode(c.mode), c.android);
        options.application.profile.platform = Engine::Platform::IOS;
        Restart();
        EXPECT_EQ(LoginModes::ConvertAccountTypeFromLoginMode(c.mode), c.iPhone);
    }
    // A mode given as a bare number is answered with Local instead of failing.
    EXPECT_EQ(LoginModes::GetAuthenticationTypeFromLoginMode(static_cast<LoginMode>(10)), AuthenticationType::Local);
    // No sign-in mode stands for a password, so the way back from it ends at Default.
    EXPECT_EQ(LoginModes::GetLoginModeFromAuthenticationType(AuthenticationType::Password), LoginMode::Default);
    EXPECT_EQ(LoginModes::GetLoginModeFromAuthenticationType(AuthenticationType::Anonymous), LoginMode::Guest);
    for (const LoginMode mode :
         {LoginMode::Guest, LoginMode::Apple, LoginMode::AppleGameCenter, LoginMode::Google, LoginMode::GooglePlay,
          LoginMode::Facebook, LoginMode::WeChat, LoginMode::WeChat_Quess, LoginMode::WeChat_Brenn}) {
        SCOPED_TRACE(Engine::EnumName(mode));
        // Going to the authentication type and back must return the same mode, so no two of these
        // nine may share a type. Default is not in the list, so its round trip is not promised
        // here.
        EXPECT_EQ(LoginModes::GetLoginModeFromAuthenticationType(LoginModes::GetAuthenticationTypeFromLoginMode(mode)),
                  mode);
    }
}

/// The login window as the stand-in sign-in sees it: it keeps what it was told to show.
class RecordingScreen final : public LoginScreen::Finder, public LoginScreen {
public:
    // One object is both the finder and the window found. With isThere false it answers null, as
    // when the login window is not open.
    LoginScreen* Find(bool) override { return isThere ? this : nullptr; }
    void SetUIElements(UIElement active, UIElement mask) override { shown.emplace_back(active, mask); }
    void ResetUIElements() override {}
    void ShowServerNote(std::string_view) override {}
    std::string GetIPPortFromUI(std::string&, int32_t&, bool) const override { return {}; }

    bool isThere = true;
    // The calls in the order they came, each as its active and mask values, so a missing, extra or
    // repeated call makes the comparison fail.
    std::vector<std::pair<UIElement, UIElement>> shown;
};

/// Without a sign-in service, the developers' mode asks for the account on the login window, and a guest's is the
/// server's to give; either is answered a moment later.
TEST_F(Login, TheStandInSignInLeavesTheAccountToTheDevelopersModeAlone)
{
    using E = LoginScreen::UIElement;
    auto installed = std::make_unique<RecordingScreen>();
    // The reference is taken before ownership passes to LoginScreen, because the pointer is empty
    // after the move while the object lives on at the same address.
    RecordingScreen& screen = *installed;
    LoginScreen::Install(std::move(installed));
    // The code is the answer expected from the sign-in, and shown lists the calls that the window
    // must have received by then.
    struct Case {
        LoginMode mode;
        bool isThere;
        int32_t code;
        std::vector<std::pair<E, E>> shown;
    };
    // The developers' mode activates the account field and the start button. The guest's names the
    // account field only in the mask, with nothing active. Without a window the developers' mode
    // has nowhere to ask, so it answers -1 and shows nothing.
    const Case cases[] = {
        {LoginMode::Default, true, 0, {{E::AccountInputField | E::StartButton, E::AccountInputField | E::StartButton}}},
        {LoginMode::Guest, true, 0, {{E::None, E::AccountInputField}}},
        {LoginMode::Default, false, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Engine::EnumName(c.mode) << (c.isThere ? "" : " without a window"));
        screen.isThere = c.isThere;
        screen.shown.clear();
        // Left empty until the callback runs, which tells no answer yet from an answer of 0.
        std::optional<int32_t> code;
        LoginModes::ChannelSDK_Login([&code](int32_t answer, std::string) { code = answer; }, c.mode);
        RunSeconds(0.9);
        EXPECT_FALSE(code) << "the stand-in answers a second later, as a provider would";
        // With the 0.9 seconds before, this makes 2 in all, so the answer comes while the variable
        // that the callback refers to still exists.
        RunSeconds(1.1);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(screen.shown, c.shown);
    }

    // Only the first ask for the account shows its field.
    screen.isThere = true;
    // The last argument counts the earlier asks. Both rounds must be answered, but only the one
    // with 0 may touch the window.
    for (const int32_t asked : {0, 1}) {
        screen.shown.clear();
        bool answered = false;
        LoginModes::ChannelSDK_RequestUserIdWithAccessToken(
            [&answered](std::string, std::string, std::string) { answered = true; }, LoginMode::Default, asked);
        RunSeconds(2);
        EXPECT_TRUE(answered);
        EXPECT_EQ(screen.shown.size(), asked == 0 ? 1U : 0U);
    }
}

/// The stand-in remembers a developers' sign-in for five minutes, until it signs out.
TEST_F(Login, TheStandInsSignInStaysFreshForFiveMinutes)
{
    struct Case {
        std::string_view mode;
        int64_t agoMS;
        bool isFresh;
    };
    // Five minutes are 300,000 ms and the limit itself is already too old: 299,999 is fresh and
    // 300,000 is not. The mode's name is read without regard to case here, unlike the one kept by
    // LoginPrefs. Other modes are not fresh even at age 0.
    for (const Case& c : {Case{"Default", 299'999, true}, Case{"default", 0, true}, Case{"Default", 300'000, false},
                          Case{"Guest", 0, false}, Case{"Facebook", 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.agoMS);
        LocalPrefs::SetString("_CHANNEL_SDK_LOGINMODE", c.mode);
        // The time is stored as text in Unix milliseconds, so an age is made by subtracting it
        // from now.
        LocalPrefs::SetString("_CHANNEL_SDK_LOGINTIME", std::to_string(Utils::NowUnixTimeMS() - c.agoMS));
        EXPECT_EQ(LoginModes::Editor_IsLoggedIn(), c.isFresh);
    }
    LocalPrefs::SetString("_CHANNEL_SDK_LOGINMODE", "Default");
    // The sign-out removes the stored time too, so no later sign-in could be judged by it.
    LoginModes::Editor_Logout();
    EXPECT_FALSE(LoginModes::Editor_IsLoggedIn());
    EXPECT_FALSE(LocalPrefs::HasKey("_CHANNEL_SDK_LOGINTIME"));
}

TEST_F(Login, OnlyTheServicesWithoutAnSdkAreSupportedHere)
{
    EXPECT_TRUE(AuthenticationHelper::IsSupported(AuthenticationType::Anonymous));
    EXPECT_FALSE(AuthenticationHelper::IsSupported(AuthenticationType::Facebook));
    EXPECT_FALSE(AuthenticationHelper::IsSupported(AuthenticationType::OpenID));
    EXPECT_TRUE(AuthenticationHelper::HasAnySocialAuthSupported());
    // The mask has exactly these two bits, so the modes offered to a player follow from what the
    // build supports.
    EXPECT_EQ(LoginModes::GetSupportedSignInAuthTypeMask(), MaskOf(LoginMode::Default) | MaskOf(LoginMode::Guest));
    for (const LoginMode mode : {LoginMode::Guest, LoginMode::Default, LoginMode::WeChat_Quess, LoginMode::Facebook}) {
        // Ready is not the same as supported: Facebook is refused above and still counts as ready
        // here. Callers must check support separately.
        EXPECT_TRUE(LoginModes::ChannelSDK_IsReady(mode));
    }
    EXPECT_FALSE(SocialPlatformsHelper::SetCurrent(SocialPlatformType::AppleGameCenter));
    // The flag is refused for a platform that is not there, and the refusal leaves nothing behind,
    // as the next line checks.
    EXPECT_FALSE(SocialPlatformsHelper::SetSDKInitFlag(SocialPlatformType::Facebook, true));
    EXPECT_FALSE(SocialPlatformsHelper::CheckSDKInitFlag(SocialPlatformType::Facebook));
    EXPECT_TRUE(SocialPlatformsHelper::Active(SocialPlatformType::Local));
    EXPECT_TRUE(SocialPlatformsHelper::Active(SocialPlatformType::Local)) << "also when it is current already";
}

// The record that an SDK has been set up holds until it is cleared, for the platform that there is.
TEST_F(Login, AnSdksSetUpIsRecordedUntilItIsCleared)
{
    EXPECT_FALSE(SocialPlatformsHelper::CheckSDKInitFlag(SocialPlatformType::Local));
    // Setting it once more after it was cleared shows that clearing does not close the record for
    // good.
    for (const bool done : {true, false, true}) {
        SCOPED_TRACE(done);
        EXPECT_TRUE(SocialPlatformsHelper::SetSDKInitFlag(SocialPlatformType::Local, done));
        EXPECT_EQ(SocialPlatformsHelper::CheckSDKInitFlag(SocialPlatformType::Local), done);
    }
}

// An SDK of the build decides at its first use whether it works, and keeps that answer for the rest of the run, even
// when its check throws; one that is not in the build is never asked.
TEST(SdkAvailabilityTest, AnSdkDecidesAtItsFirstUseAndKeepsThatAnswer)
{
    // Counts the questions put to all three objects below, so it must read 1 after the first,
    // still 1 after the second, and 2 after the third.
    int32_t asked = 0;
    bool answer = true;
    // The comma counts the call and then returns the current value of answer. As that is captured
    // by reference, a second question would see the changed value.
    SdkAvailability sdk(true, [&] { return ++asked, answer; });
    EXPECT_TRUE(sdk.isAvailable());
    answer = false;
    EXPECT_TRUE(sdk.isAvailable());
    EXPECT_EQ(asked, 1);

    SdkAvailability absent(false, [&] { return ++asked, true; });
    EXPECT_FALSE(absent.isAvailable());
    EXPECT_EQ(asked, 1);

    SdkAvailability broken(true, [&]() -> bool {
        ++asked;
        throw std::runtime_error("the SDK is broken");
    });
    // The first use lets the exception through to the caller. The answer is settled as false all
    // the same, so the next use returns it without running the check again.
    EXPECT_THROW(broken.isAvailable(), std::runtime_error);
    EXPECT_FALSE(broken.isAvailable());
    EXPECT_EQ(asked, 2);
}

TEST_F(Login, TheCurrentServiceChangesOnceAndAProviderOnlyMovesOn)
{
    int32_t changes = 0;
    // Counts the notices of a change. Three attempts follow and one notice is expected, so neither
    // the repeated service nor the unsupported one may raise it.
    AuthenticationHelper::onAuthenticationChanged().Add(
        Engine::Delegate<AuthenticationType>([&changes](AuthenticationType) { ++changes; }));
    EXPECT_TRUE(AuthenticationHelper::SetCurrent(AuthenticationType::Anonymous));
    EXPECT_FALSE(AuthenticationHelper::SetCurrent(AuthenticationType::Anonymous));
    EXPECT_FALSE(AuthenticationHelper::SetCurrent(AuthenticationType::Facebook));
    EXPECT_EQ(changes, 1);

    using enum ProviderStatus;
    constexpr AuthenticationType kFacebook = AuthenticationType::Facebook;
    EXPECT_EQ(AuthenticationHelper::GetProviderStatus(kFacebook), None);
    // A provider may skip a stage, here going from None straight to Initialized, but it may not go
    // back to Initializing. Error lies beyond Initialized, and once it is reached the provider
    // cannot return to Initialized.
    EXPECT_TRUE(AuthenticationHelper::SetProviderStatus(kFacebook, Initialized));
    EXPECT_FALSE(AuthenticationHelper::SetProviderStatus(kFacebook, Initializing));
    EXPECT_TRUE(AuthenticationHelper::SetProviderStatus(kFacebook, Error));
    EXPECT_FALSE(AuthenticationHelper::SetProviderStatus(kFacebook, Initialized));
    EXPECT_EQ(AuthenticationHelper::GetProviderStatus(kFacebook), Error);
}

/// The beacons of the login read the package's settings.
class LoginFlowTest : public Testing::KitTest {
protected:
    // Empty objects are enough, because the files only have to be there to be read.
    LoginFlowTest() { RestartWithPackage({{"Global.cfg", "{}"}, {"Locale.cfg", "{}"}}); }
};

TEST_F(LoginFlowTest, ASignInWithoutItsWindowFailsTheLoginAndForgetsTheMode)
{
    // Stored in advance so that its absence at the end proves that the failed login removed it.
    LocalPrefs::SetString(LoginPrefs::PrefsKey_Login_Mode, "Default");
    LoginFlow flow;
    flow.Restart(std::nullopt, LoginMode::Default);
    ASSERT_TRUE(flow.isLogining());
    ASSERT_TRUE(RunUntil([&flow] { return flow.context()->failed(); }, 10));
    EXPECT_EQ(flow.errorCode(), -70);
    EXPECT_EQ(flow.context()->curAction(), LoginActionId::LoginSDK);
    EXPECT_FALSE(flow.isLogining());
    EXPECT_FALSE(LocalPrefs::HasKey(LoginPrefs::PrefsKey_Login_Mode));
    EXPECT_EQ(log.Take("Login flow error -70"), 1);

    // Code 0 means no error, so raising it must not replace the failure already recorded.
    flow.RaiseError(0, "no error", 1);
    EXPECT_EQ(flow.errorCode(), -70);
}

TEST_F(LoginFlowTest, AProviderThatNeverAnswersEndsTheLoginTwentySecondsOnAndNotBefore)
{
    // A build that carries this provider's SDK, ready to sign in; its authorization check never answers.
    AuthenticationProvidersSDK::WeChat_Brenn() = SdkAvailability(true);
    // Being in the build is not enough: the provider must also be initialized, or the flow would
    // not ask it and there would be no silence to wait out.
    ASSERT_TRUE(AuthenticationHelper::SetProviderStatus(AuthenticationType::WeChat_Brenn, ProviderStatus::Initialized));
    LoginFlow flow;
    // Signing out first asks the provider whether anyone is signed in, and waits for its answer.
    flow.SetArgs(Engine::MakeShared<LoginArgs>(LoginArgs{.logout = LogoutMode::WithLogout}));
    // The limit counts the clock's whole seconds: begun halfway through one, the login gives up 20.5 s on.
    RunUntil([] { return Utils::GetSystemTicksMS64() % 1000 >= 500; }, 1);
    flow.Restart(std::nullopt, LoginMode::WeChat_Brenn);
    // The two runs stand on either side of the limit, at 20.4 and 20.6 seconds. Begun at 7.5, the
    // login counts from 7; at 27 only 20 seconds have been counted, and the count passes 20 at 28,
    // which is 20.5 seconds after the start.
    RunSeconds(20.4);
    EXPECT_TRUE(flow.isLogining());
    EXPECT_EQ(flow.errorCode(), 0);
    EXPECT_FALSE(flow.context()->failed());
    RunSeconds(0.2);
    EXPECT_FALSE(flow.isLogining());
    EXPECT_EQ(flow.errorCode(), -81);
    EXPECT_TRUE(flow.context()->failed());
    EXPECT_EQ(log.Take("Login flow error -81"), 1);
}

TEST_F(LoginFlowTest, AProviderNotReadyIsNotAskedBeforeTheSignOutAndTheLoginGoesOnToTheSignIn)
{
    // The provider is in the build but its status is never set, which is the one difference in
    // setup from the login that times out.
    AuthenticationProvidersSDK::WeChat_Brenn() = SdkAvailability(true);
    LoginFlow flow;
    flow.SetArgs(Engine::MakeShared<LoginArgs>(LoginArgs{.logout = LogoutMode::WithLogout}));
    flow.Restart(std::nullopt, LoginMode::WeChat_Brenn);
    // Longer than the 20.5 seconds at which a login that waits for an answer gives up, so one
    // still running cannot have been waiting.
    RunSeconds(21);
    EXPECT_TRUE(flow.isLogining());
    EXPECT_EQ(flow.errorCode(), 0) << "nothing waited for the provider's silence";
    EXPECT_EQ(flow.context()->curAction(), LoginActionId::LoginSDK);
}

TEST_F(LoginFlowTest, EachLoginFirstResetsTheManagersThatItWasGiven)
{
    // Static, so the callback can count without capturing anything. It is set to 0 again below
    // because a static keeps its value if the test is run more than once in a process.
    static int resets = 0;
    resets = 0;
    LoginFlow flow([] { ++resets; });
    flow.Restart(LoginActionId::LoginSDKFinished);
    EXPECT_EQ(resets, 1) << "in its first step, within the restart";
    // Further frames go on with the same login and must not reset the managers again; only the
    // next restart does.
    RunFrames(2);
    EXPECT_EQ(resets, 1);
    flow.Restart(LoginActionId::LoginSDKFinished);
    EXPECT_EQ(resets, 2);
}

TEST_F(LoginFlowTest, ARestartFromTheServerPhaseKeepsWhatTheLoginKnows)
{
    LoginFlow flow;
    flow.Restart(LoginActionId::LoginSDKFinished);
    // Holding the old context keeps it alive, so the pointer comparisons below mean something: a
    // new context cannot take the address of one that still exists.
    const Engine::Shared<LoginContext> context = flow.context();
    context->loginAccountInfo.account = "alice";
    RunFrames(2);
    // Beginning again at this step reuses the context, so the account entered before the server
    // phase does not have to be asked for again.
    flow.Restart(LoginActionId::LoginSDKFinished);
    EXPECT_EQ(flow.context(), context);
    EXPECT_EQ(flow.context()->loginAccountInfo.account, "alice");
    flow.Restart();
    EXPECT_NE(flow.context(), context) << "a login from the start begins afresh";
    const Engine::Shared<LoginContext> started = flow.context();
    RunFrames(2);
    // This begins at the last step, so the login before it must not hand its context on. The
    // second pointer is held for the same comparison as the first.
    flow.Restart(LoginActionId::Finished);
    EXPECT_NE(flow.context(), started) << "and so does one after a login that has finished";
}

} // namespace
} // namespace TansyGame
