#pragma once

#include <string_view>

/// Where the game brings the sound system up and shuts it down.
namespace OrvenKit::UniSoundSetup {

constexpr std::string_view kInitializeFailedLine = "UniSoundSystem.Initialize failed.";

/// True when the system is up, now or already. The first failure is logged.
bool Ensure();
void Close();

} // namespace OrvenKit::UniSoundSetup
