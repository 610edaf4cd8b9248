#pragma once

#include "kit/core/lua/state/NativeLuaState.h"

/// The library "LuaThread" and the globals "yield", "sleep", "atexit" and "exit" that every Lua machine has.
///
/// The host runs no threads of its own for scripts, so these behave as they do for a script outside such a thread:
/// "WaitFrame" ("yield") and "WaitTime" ("sleep") suspend the Lua coroutine that calls them, with no values, and are a
/// Lua error outside one; "GetTime" and "GetElapsedTime" answer milliseconds; the thread's own values, callbacks, exit
/// functions and posted runs are not kept.
namespace OrvenKit::LuaThread {

/// Pushes nothing: the library goes into the globals and into `package.loaded`.
void OpenLib(NativeLuaState L);
void RegisterGlobalApi(NativeLuaState L);

} // namespace OrvenKit::LuaThread
