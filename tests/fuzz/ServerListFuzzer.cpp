// Reads the input as a server list and as a list of bundles, packaged or downloaded. Every bundle file that a list
// names lies inside the folder that holds the list, since a package is unpacked there by those names.

#include "engine/core/Bytes.h"
#include "engine/platform/Files.h"
#include "launcher/bundles/BundleInfoList.h"
#include "launcher/servers/ServerList.h"
#include "support/engine/LogCapture.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Testing::LogCapture log;
    const std::string_view text = Engine::AsText({data, size});

    Launcher::ServerList servers;
    servers.Parse(text);
    for (const auto& server : servers.serverList) {
        server->ToString();
    }

    Launcher::BundleInfoList bundles;
    bundles.Load(text);
    for (const std::string& file : bundles.files()) {
        if (!Engine::Files::IsSafeRelativeName(file + ".ab")) {
            std::abort();
        }
    }
    return 0;
}
