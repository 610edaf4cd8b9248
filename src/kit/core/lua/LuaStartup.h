#pragma once

/// Starts and stops the Lua layer: the machine, the dataset store and the optional script "Startup.lua". Main thread.
namespace OrvenKit::LuaStartup {

/// Starts the layer, unless the machine and the store are both there.
void Ensure();
/// Closes what there is and starts afresh. References into the old machine test false from then on.
void ReInitialize();
void Uninitialize();

} // namespace OrvenKit::LuaStartup
