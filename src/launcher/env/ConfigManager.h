#pragma once

#include "engine/core/Shared.h"
#include "kit/base/data/ConfigFile.h"
#include "launcher/Launcher.h"

#include <string>

/// Holds the typed configuration, "Config.xml" or "Config.par". Main thread only.
namespace Launcher::ConfigManager {

/// Null until a load has succeeded.
Shared<ConfigFile> global();

/// Without an extension.
std::string globalConfigPath();

bool MakesureLoaded();

/// A failure is logged, and keeps the file that is held.
void Reload();
void DestroyAndReload();

/// False when it fails; also when a file is held already, unless forced.
bool LoadByPath(const std::string& fpath, bool force = false);

} // namespace Launcher::ConfigManager
