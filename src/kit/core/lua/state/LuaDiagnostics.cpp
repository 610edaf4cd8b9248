/*
 * Turns Lua errors, stack slots and `print` arguments into text for the log and the debug output.
 * Run-time errors go through TopWithCallStack, which joins the value on top to a traceback and
 * leaves the stack as it found it. CallAndReport installs ReportRunTimeError as the message
 * handler, so that text is built while the frames of the failed call still exist.
 */
#include "kit/core/lua/state/LuaDiagnostics.h"

#include <fmt/format.h>
#include <lua.hpp>

namespace OrvenKit::LuaBinder {

namespace {

int PrintArguments(NativeLuaState L)
{
    std::string line;
    const int32_t count = L.GetTop();
    for (int32_t argument = 1; argument <= count; ++argument) {
        // Looked up anew for each argument, so a script that replaces the global `tostring`
        // changes what is printed.
        L.GetGlobal("tostring");
        L.PushValue(argument);
        L.Call(1, 1);
        if (!L.IsString(-1)) {
            throw LuaError("'tostring' must return a string to 'print'");
        }
        line += argument > 1 ? "\t" : "";
        line += L.ToStringView(-1);
        L.Pop();
    }
    Print(line);
    return 0;
}

std::string DescribeSlot(NativeLuaState L, int32_t index)
{
    const auto identity = [&](std::string_view kind) {
        return fmt::format("{}: 0x{:08x}", kind, reinterpret_cast<uintptr_t>(L.ToObject(index)));
    };
    switch (L.Type(index)) {
    case LuaType::Boolean:
        return L.ToBoolean(index) ? "Boolean: True" : "Boolean: False";
    case LuaType::Number:
        return "Number: " + L.Describe(index);
    case LuaType::String:
        return "String, " + L.Describe(index);
    case LuaType::Table:
        return identity("Table");
    case LuaType::Function:
        return identity("Function");
    case LuaType::UserData:
        return identity("UserData");
    case LuaType::Thread:
        return identity("Thread");
    case LuaType::LightUserData:
        return identity("LightUserData");
    default:
        return "nil";
    }
}

std::string TopWithCallStack(NativeLuaState L)
{
    const LuaStackGuard guard(L);
    lua_checkstack(L, LUA_MINSTACK);
    // Level 0 is the running function, here the message handler itself, so the trace starts at
    // level 1. The result is copied out before the guard drops it from the stack.
    luaL_traceback(L, L, L.Describe(-1).c_str(), 1);
    return L.ToString(-1);
}

} // namespace

int traceback(lua_State* state)
{
    const NativeLuaState L = state;
    if (L.Type(-1) == LuaType::String) {
        L.PushString(TopWithCallStack(L));
    }
    return 1;
}

int ReportRunTimeError(lua_State* state)
{
    LogError(TopWithCallStack(state));
    return 0;
}

int ReportCompileError(lua_State* state)
{
    const NativeLuaState L = state;
    // An error value that is neither a string nor a number reads as empty here and is not logged.
    if (L.GetTop() > 0 && !L.ToStringView(-1).empty()) {
        LogError("Compile error: {0}\n", L.ToStringView(-1));
    }
    return 0;
}

int OnError(lua_State* state)
{
    Print(NativeLuaState(state).Describe(-1));
    CallStack(state);
    return 0;
}

int panic(lua_State* state)
{
    LogError(NativeLuaState(state).Describe(-1));
    // Lua aborts the process once a panic function returns, so the log has to be written out now.
    ULogFile::sharedInstance().Flush();
    return 0;
}

int luaB_print(lua_State* state)
{
    return LuaCallback<PrintArguments>(state);
}

int luaB_createtable(lua_State* state)
{
    // Both sizes are optional hints: (-5, 3) becomes 0 and 3, as Lua must not be given a negative
    // size.
    lua_createtable(state, std::max(luaL_optint(state, 1, 0), 0), std::max(luaL_optint(state, 2, 0), 0));
    return 1;
}

LuaStatus CallAndReport(NativeLuaState L, int32_t argumentCount, int32_t resultCount)
{
    // The handler goes below the function. With the function at 5 and arguments at 6 and 7, the
    // top is 7 and the handler takes 7 - 2 = 5, which moves the function to 6.
    const int32_t handler = L.GetTop() - argumentCount;
    L.PushHostClosure(ReportRunTimeError);
    L.Insert(handler);
    const LuaStatus status = L.PCall(argumentCount, resultCount, handler);
    L.Remove(handler);
    if (status != LuaStatus::Ok) {
        // Only a run-time error passes through the handler.
        if (status != LuaStatus::RuntimeError) {
            LogError(L.Describe(-1));
        }
        // A failure leaves one value whatever resultCount was; after a run-time error it is nil,
        // because the handler returns nothing.
        L.Pop();
    }
    return status;
}

std::string DumpStack(NativeLuaState L)
{
    Print("LuaDumpStack: size = {0}", L.GetTop());
    std::string text;
    for (int32_t index = L.GetTop(); index > 0; --index) {
        text += fmt::format("[{}] = {}\n", index, DescribeSlot(L, index));
    }
    Print(text);
    return text;
}

void PrintLuaStackTop(NativeLuaState L)
{
    Print("Lua current stack size: {0}", L.GetTop());
    if (L.GetTop() > 0) {
        Print("Top value: {0} with type {1}", L.Describe(-1), L.TypeName(-1));
    }
}

void CallStack(NativeLuaState L)
{
    Print(TopWithCallStack(L));
}

int32_t GC(NativeLuaState L, LUA_GC what, int32_t data)
{
    // The number is passed on unchanged, so the order of LUA_GC must match Lua's own LUA_GC
    // constants.
    return lua_gc(L, static_cast<int>(what), data);
}

} // namespace OrvenKit::LuaBinder
