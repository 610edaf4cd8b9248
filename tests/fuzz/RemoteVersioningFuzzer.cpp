// Whatever the shape of the content server's announcement, choosing an entry from it does not throw.

#include "engine/core/Bytes.h"
#include "engine/platform/Json.h"
#include "kit/core/patch/RemoteVersionInfo.h"
#include "support/engine/LogCapture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Testing::LogCapture log;
    if (const auto root = Engine::Json::TryParse(Engine::AsText({data, size}))) {
        OrvenKit::RemoteVersionInfo::ParseCurrentRemoteVersionInfoFromJSON(*root, {"Android", "USA", "en", "1.0.0"},
                                                                           true);
    }
    return 0;
}
