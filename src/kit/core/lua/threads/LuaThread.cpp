/*
 * Gives scripts the `LuaThread` table and a few globals for waiting and reading time. The waiting
 * functions all suspend the calling coroutine, and whoever resumes it decides when it goes on.
 * Many other entries share one callback without effect, so scripts that call them keep running.
 */
#include "kit/core/lua/threads/LuaThread.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Time.h"
#include "kit/base/runtime/time/Clock.h"

namespace OrvenKit::LuaThread {

namespace {

// Returns no values, so a script that uses the result reads nil.
int Nothing(NativeLuaState)
{
    return 0;
}

int False(NativeLuaState L)
{
    L.PushBoolean(false);
    return 1;
}

/// Suspends the running coroutine; Lua itself refuses outside one.
int Yield(NativeLuaState L)
{
    // No values go to the resumer, and without a continuation the script carries on right after
    // its call.
    return L.YieldK(0, nullptr);
}

int GetElapsedTime(NativeLuaState L)
{
    // A delta of 0.25 gives 250.
    L.PushInteger(Engine::ToInt32(Engine::Time::delta() * 1000.0F));
    return 1;
}

int GetTime(NativeLuaState L)
{
    L.PushInteger(Utils::GetSystemTicksMS());
    return 1;
}

constexpr LuaLibraryEntry kFunctions[] = {
    {"GetElapsedTime", LuaCallback<GetElapsedTime>},
    {"TlsGetValue", LuaCallback<Nothing>},
    {"TlsSetValue", LuaCallback<Nothing>},
    {"GetRunTime", LuaCallback<Nothing>},
    {"GetSourceFile", LuaCallback<Nothing>},
    {"GetTime", LuaCallback<GetTime>},
    {"InvokeCallback", LuaCallback<False>},
    {"RegisterCallback", LuaCallback<Nothing>},
    {"PostRunFile", LuaCallback<Nothing>},
    {"PostRunSource", LuaCallback<Nothing>},
    {"Terminate", LuaCallback<Nothing>},
    {"WaitFrame", LuaCallback<Yield>},
    {"WaitTime", LuaCallback<Yield>},
    {"AtExit", LuaCallback<Nothing>},
};

int LuaThreadOpen(lua_State* state)
{
    NativeLuaState(state).L_NewLib(kFunctions);
    return 1;
}

} // namespace

void OpenLib(NativeLuaState L)
{
    L.L_RequireF("LuaThread", LuaThreadOpen, true);
    // L_RequireF leaves the module on the stack.
    L.Pop();
}

void RegisterGlobalApi(NativeLuaState L)
{
    constexpr std::pair<const char*, LuaCFunction> kGlobals[] = {
        {"yield", LuaCallback<Yield>},
        {"sleep", LuaCallback<Yield>},
        {"atexit", LuaCallback<Nothing>},
        {"exit", LuaCallback<Nothing>},
    };
    for (const auto& [name, function] : kGlobals) {
        L.PushHostClosure(function);
        // Pops the closure, so each turn leaves the stack level.
        L.SetGlobal(name);
    }
}

} // namespace OrvenKit::LuaThread
