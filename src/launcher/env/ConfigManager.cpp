#include "launcher/env/ConfigManager.h"

#include "engine/core/Service.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/ProjectPath.h"

namespace Launcher::ConfigManager {

namespace {

struct Held {
    Shared<ConfigFile> file;
};

} // namespace

Shared<ConfigFile> global()
{
    return Service<Held>().file;
}

std::string globalConfigPath()
{
    return ProjectPath::globalConfigPath();
}

bool MakesureLoaded()
{
    if (!global()) {
        Reload();
    }
    return global() != nullptr;
}

void Reload()
{
    if (!LoadByPath(globalConfigPath(), true)) {
        ULogFile::sharedInstance().LogError("Load global config failed: {0}", globalConfigPath());
    }
}

void DestroyAndReload()
{
    Service<Held>().file = nullptr;
    Reload();
}

bool LoadByPath(const std::string& fpath, bool force)
{
    if (global() && !force) {
        return false;
    }
    const auto file = MakeShared<ConfigFile>();
    bool isLoaded = false;
    Utils::PCall([&] { isLoaded = file->Load(fpath); });
    if (isLoaded) {
        Service<Held>().file = file;
    }
    return isLoaded;
}

} // namespace Launcher::ConfigManager
