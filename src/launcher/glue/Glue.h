#pragma once

#include "launcher/Launcher.h"

#include <functional>
#include <string_view>

/// Services that the game lends to the layers below it. Each does nothing until its slot is filled.
namespace Launcher::Glue {

struct Slots {
    std::function<void(std::string_view name, bool vital)> PostSound;
    std::function<void()> ClearBundleCachedFiles;
};

/// For this run.
Slots& slots();

void PostSound(std::string_view name, bool vital = false);
void ClearBundleCachedFiles();

} // namespace Launcher::Glue
