#pragma once

#include "engine/core/Value.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "launcher/Launcher.h"

namespace Launcher {

/// "Global.cfg" as it is on disk now, past the configuration store. Null when it is missing or is no JSON.
Value ReadGlobalCfg(StreamingAssetsLoader::AssetLocation& location);

} // namespace Launcher
