/*
 * Keeps named values in one service object for the length of the run, and passes questions about
 * the network and requests to open a URL on to the current device.
 */
#include "kit/core/services/EngineAPIWrapper.h"

#include "engine/core/Service.h"
#include "engine/platform/Device.h"

namespace OrvenKit::EngineAPIWrapper {
namespace {

struct RuntimeValues {
    Dataset values;
};

} // namespace

Dataset& RuntimePrefs::storage()
{
    return Service<RuntimeValues>().values;
}

bool RuntimePrefs::HasValue(std::string_view name)
{
    // Asks for the raw entry, so the caller need not know which type is stored.
    return static_cast<bool>(storage().RawGet(name));
}

bool RuntimePrefs::Remove(std::string_view name)
{
    return storage().Remove(name);
}

bool Application::isWifiEnabled()
{
    return Device::current().reachability() == Reachability::ViaLocalNetwork;
}

void Application::OpenURL(std::string_view url, std::function<void(bool isOpened)> answered)
{
    Device::current().OpenUrl(url, std::move(answered));
}

} // namespace OrvenKit::EngineAPIWrapper
