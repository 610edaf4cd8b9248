#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "launcher/Launcher.h"

namespace Engine {
class Behaviour;
class Camera;
} // namespace Engine

/// The boot's larger steps, each in a file of its own.
namespace Launcher::Boot {

/// The codes that the boot reports to WebGameProgressor.
enum Beacon : int32_t {
    kStarted = 10100,
    kClearingOldCaches = 10800,
    kServicesBegun = 10900,
    kAnalyticsStarted = 10901,
    kAdvertsBegun = 10903,
    kAttributionBegun = 10904,
    kWaitingForDefaultBundles = 11000,
    kLaunching = 11100,
};

/// On the first run, takes the device's language if the game has it.
void InitLocale();

/// When no camera clears the screen, gives `host` one that does so until another appears, and returns it.
Ref<Camera> CheckCamera(Ref<Behaviour> host);

/// When the package is not that of the last run, removes all that was unpacked or cached from the old one.
Routine ClearOldVersionAppCaches();

/// Starts the services of engine/platform/OnlineServices.h.
Routine SetupAllSDK();

} // namespace Launcher::Boot
