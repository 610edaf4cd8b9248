#pragma once

/// Where the game brings the sound system up and shuts it down.
namespace OrvenKit::UniSoundSetup {

/// True when the system is up, now or already. The first failure is logged.
bool Ensure();
void Close();

} // namespace OrvenKit::UniSoundSetup
