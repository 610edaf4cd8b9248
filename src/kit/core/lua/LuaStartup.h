#pragma once

#include <string_view>

/// Starts and stops the Lua layer: the machine, the dataset store and the optional script "Startup.lua". Main thread.
namespace OrvenKit::LuaStartup {

/// Starts the layer, unless the machine and the store are both there.
void Ensure();
/// Closes what there is and starts afresh. References into the old machine test false from then on.
void ReInitialize();
void Uninitialize();

/// Told before the start-up script runs, with "Buffer" for one from the package or "File", and its path.
inline constexpr std::string_view kRunsStartupScriptLine = "NativeLua.LuaStartup Do{0}: {1}";
/// Told, with the script's name, in debug mode of the main project when there is no start-up script.
inline constexpr std::string_view kNoStartupScriptLine = "NativeLua.LuaStartup '{0}' not found!";

} // namespace OrvenKit::LuaStartup
