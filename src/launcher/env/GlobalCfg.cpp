#include "launcher/env/GlobalCfg.h"

#include "engine/platform/Json.h"
#include "kit/base/logging/LogFile.h"

namespace Launcher {

Value ReadGlobalCfg(StreamingAssetsLoader::AssetLocation& location)
{
    const StreamingAssetsLoader::FallbackToBuiltinResources fallback;
    bool builtin = false;
    const std::string text = StreamingAssetsLoader::LoadText("Global.cfg", builtin, location, true, true);
    Value json;
    if (!text.empty()) {
        Utils::PCall([&] { json = Json::Parse(text); });
    }
    return json;
}

} // namespace Launcher
