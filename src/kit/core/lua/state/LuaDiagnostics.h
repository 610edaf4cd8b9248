#pragma once

#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/lua/state/NativeLuaState.h"

/// What the Lua layer prints and logs.
namespace OrvenKit::LuaBinder {

void LogError(const auto&... message)
{
    ULogFile::sharedInstance().LogError(message...);
}

void Print(const auto&... message)
{
    UDebug::Print(message...);
}

// Lua calls these with the error value on top of the stack.

/// A message handler that adds the call stack to a text, and passes any other value on.
int traceback(lua_State* state);
/// The message handler of the layer's protected calls: it logs the error, which then reads as nil.
int ReportRunTimeError(lua_State* state);
int ReportCompileError(lua_State* state);
int OnError(lua_State* state);
int panic(lua_State* state);

/// The globals "print" and "createtable".
int luaB_print(lua_State* state);
int luaB_createtable(lua_State* state);

/// Calls the function below the arguments, and logs its error with the call stack. A failed call leaves no value.
LuaStatus CallAndReport(NativeLuaState L, int32_t argumentCount, int32_t resultCount);

/// Prints and returns a line for each slot, from the top down.
std::string DumpStack(NativeLuaState L);
void PrintLuaStackTop(NativeLuaState L);
/// Prints the value on top, and the call stack.
void CallStack(NativeLuaState L);

enum class LUA_GC : int32_t {
    Stop,
    Restart,
    Collect,
    Count,
    Countb,
    Step,
    Setpause,
    Setstepmul,
    Setmajorinc,
    IsRunning,
    Gen,
    Inc,
};

/// Controls the collector.
int32_t GC(NativeLuaState L, LUA_GC what, int32_t data = 0);

} // namespace OrvenKit::LuaBinder
