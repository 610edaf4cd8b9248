#pragma once

#include "kit/core/lua/scripts/LuaEnvironment.h"

#include <functional>
#include <memory>

/// Steps that the host attaches to the making and the closing of the Lua machine. What one throws is logged.
namespace OrvenKit::LuaInitHook {

using Callback = std::function<void(NativeLuaState)>;

/// Runs when the libraries are open, before the dataset store is.
void SetOnLuaInit(Callback callback);
/// Runs before the machine is closed, and also before the first one is made: the state is null then.
void SetOnLuaUninit(Callback callback);

} // namespace OrvenKit::LuaInitHook

namespace OrvenKit::LuaBinder {
class Context;
}

/// Owns the application's one Lua machine. `LuaStartup` is the switch for it.
namespace OrvenKit::LuaTasker {

enum class ResultCode : int32_t { OK, CompileError, Failed };

/// Pushes a compiled chunk and returns true, or leaves a message and returns false.
using RawSourceLoaderFunc = std::function<bool(NativeLuaState, std::string_view filePath)>;

/// False when there is a machine already.
bool Initialize();
void Uninitialize();
bool hasInitialized();

/// The main state, or null. The name is Lua's: it belongs to no thread of the host.
NativeLuaState GetLuaMainThread();
/// The same, for whoever must notice that it has been closed.
std::weak_ptr<lua_State> machine();
/// What the machine's scripts have bound of the host's classes; null without a machine.
LuaBinder::Context* binder();

/// Runs a script, and leaves its results on the stack. An error while it runs goes to `runtimeErrorCallback`, which by
/// default logs it; the result is `OK` all the same, since what the script had defined by then is there.
ResultCode RunFileOnMainThreadEx(std::string_view filePath, const RawSourceLoaderFunc& loader = {},
                                 EnvType envType = EnvType::None, int32_t envIndex = 0,
                                 LuaCFunction compileErrorCallback = nullptr,
                                 LuaCFunction runtimeErrorCallback = nullptr);

} // namespace OrvenKit::LuaTasker
