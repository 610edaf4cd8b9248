#include "launcher/glue/Glue.h"

#include "engine/core/Service.h"
#include "kit/base/logging/LogFile.h"

namespace Launcher::Glue {

namespace {

/// The log tells when the game first reaches for its services.
struct LoggedSlots : Slots {
    LoggedSlots() { ULogFile::sharedInstance().Log("Launcher.Glue"); }
};

} // namespace

Slots& slots()
{
    return Service<LoggedSlots>();
}

void PostSound(std::string_view name, bool vital)
{
    if (slots().PostSound) {
        slots().PostSound(name, vital);
    }
}

void ClearBundleCachedFiles()
{
    if (slots().ClearBundleCachedFiles) {
        slots().ClearBundleCachedFiles();
    }
}

} // namespace Launcher::Glue
