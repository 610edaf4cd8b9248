// Reads the input as the login address that a tester gives the console, and as an option of the login's server list.
// A stored address is served to the next login once, as it was given, and then forgotten.

#include "engine/core/Bytes.h"
#include "engine/core/Text.h"
#include "game/login/LoginContext.h"
#include "game/login/LoginPrefs.h"
#include "game/tools/console/ConsoleCommands.h"
#include "kit/core/locale/LocalPrefs.h"
#include "support/engine/TestRun.h"
#include "support/kit/KitTest.h"

#include <cstdlib>
#include <memory>

using namespace TansyGame;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Ended at exit before the statics that the kit made as it started, its log's among them, which its services still
    // write to as they end: a run ended with the other statics would end after them, and one never ended would leave
    // its threads writing into its folder as the folder goes.
    static auto run = std::make_unique<Testing::TestRun>();
    [[maybe_unused]] static const bool isStarted = (Testing::StartKit(*run), std::atexit([] { run.reset(); }) == 0);
    run->log.Clear();
    const std::string_view text = Engine::AsText({data, size});

    LocalPrefs::DeleteAll();
    const LoginServerIPAddress usual = LoginPrefs::GetLoginIPAddressFromPrefs();
    ConsoleCommands::game_loginip(text);
    const bool isStored = LocalPrefs::HasKey(LoginPrefs::PrefsKey_Login_IP_Override);
    const std::string host = LocalPrefs::GetString(LoginPrefs::PrefsKey_Login_IP_Override);
    const int32_t port = LocalPrefs::GetInt(LoginPrefs::PrefsKey_Login_Port_Override);
    const LoginServerIPAddress once = LoginPrefs::GetLoginIPAddressFromPrefs();
    if (isStored && port > 0 && !host.empty() && (once.ip != host || once.port != port)) {
        std::abort();
    }
    const LoginServerIPAddress after = LoginPrefs::GetLoginIPAddressFromPrefs();
    if (LocalPrefs::HasKey(LoginPrefs::PrefsKey_Login_IP_Override) || after.ip != usual.ip ||
        after.port != usual.port) {
        std::abort();
    }

    std::string ip;
    int32_t optionPort = 0;
    LoginPrefs::ParseIPPortFromUIOptionText(text, ip, optionPort);
    return 0;
}
