#include "launcher/glue/Glue.h"

#include "engine/core/Service.h"

namespace Launcher::Glue {

Slots& slots()
{
    return Service<Slots>();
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
