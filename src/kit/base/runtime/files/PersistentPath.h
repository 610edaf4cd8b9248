#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

/// Chooses the folder that the game writes to.
namespace OrvenKit::PersistentPath {

/// The engine's data folder. On Android one that cannot be written gives way to a folder on internal and then on
/// external storage; the text is empty while there is none.
std::string persistentDataPath();

/// The first usable candidate on Android, or else empty; the engine's data folder on other platforms.
std::string PersistentDataPathInternal();
std::string PersistentDataPathExternal();

/// The absolute folder of these components, created if its parent exists. Empty when it cannot be written.
std::string AssemblyPersistentDataPath(std::initializer_list<std::string_view> components);
bool IsDirectoryWritable(const std::string& path);

/// The name that the candidates hold.
void SetPackageName(std::string packageName);

} // namespace OrvenKit::PersistentPath
