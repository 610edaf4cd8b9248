#pragma once

#include "launcher/Launcher.h"

/// Starts the Lua layer together with the game's own parts of it. Those are the registered classes "LuaNetProto" and
/// "TansyLua.ScriptRunner", where they exist, whose static `Initialize` and `Uninitialize` are called by name.
namespace Launcher::LuaStarter {

void ResetHooks();
void Ensure();
void ReInitialize();

} // namespace Launcher::LuaStarter
