#pragma once

#include <string_view>

namespace Journey {

/// Loads the settings that the game loads as it starts: its tuning values and curves, such as the camera's shakes and a
/// struck unit's flash. A scene opened by itself has no launcher to find them in the package, so they are copied out of
/// it first, to the folder of that name in the data folder.
void LoadGameSettings(std::string_view folderName);

} // namespace Journey
