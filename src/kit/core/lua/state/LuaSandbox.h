#pragma once

#include "kit/core/lua/state/NativeLuaState.h"

/// Scripts and datasets can be downloaded, so they reach nothing outside the Lua machine by themselves.
namespace OrvenKit::LuaSandbox {

/// Opens the base, coroutine, table, string, bit32 and math libraries, `require` and `debug.traceback`. There is no
/// file or process access and no native module, `load` takes source text only, and a script cannot set a finaliser.
void OpenLibs(NativeLuaState L);

/// Pushes the globals of a chunk that only builds tables.
void PushDataEnvironment(NativeLuaState L);

} // namespace OrvenKit::LuaSandbox
