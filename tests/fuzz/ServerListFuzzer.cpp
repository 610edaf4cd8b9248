// Reads the input as a server list and as a list of packaged bundles.

#include "engine/core/Bytes.h"
#include "launcher/bundles/BundleInfoList.h"
#include "launcher/servers/ServerList.h"
#include "support/engine/LogCapture.h"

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
    bundles.files();
    return 0;
}
