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

/// The folder of these components below the device's root, created if its parent exists. Empty when it cannot be
/// written, which this line tells with the folder.
inline constexpr std::string_view kNotWritableLine = "persistent data path not writable:{0} ";
std::string AssemblyPersistentDataPath(std::initializer_list<std::string_view> components);
bool IsDirectoryWritable(const std::string& path);

/// The name that the candidates hold.
void SetPackageName(std::string packageName);
/// The folder that stands for the root of the device's file system, for a test to lay out a phone's folders in; the
/// root itself while it is empty, as it is at the start of a run.
void SetDeviceRoot(std::string folder);

} // namespace OrvenKit::PersistentPath
