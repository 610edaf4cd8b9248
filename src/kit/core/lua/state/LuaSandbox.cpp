#include "kit/core/lua/state/LuaSandbox.h"

#include <lua.hpp>

namespace OrvenKit::LuaSandbox {

namespace {

constexpr LuaLibraryEntry kLibraries[] = {
    {"_G", luaopen_base},     {"package", luaopen_package}, {"coroutine", luaopen_coroutine},
    {"table", luaopen_table}, {"string", luaopen_string},   {"bit32", luaopen_bit32},
    {"math", luaopen_math},
};

/// Calls the library function that the running closure wraps, with the arguments as they now are.
int CallWrapped(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

/// Lua does not check precompiled code, and a forged chunk can write anywhere in memory.
int LoadTextOnly(lua_State* L)
{
    constexpr int kModeArgument = 3;
    lua_settop(L, std::max(lua_gettop(L), kModeArgument));
    lua_pushliteral(L, "t");
    lua_replace(L, kModeArgument);
    return CallWrapped(L);
}

/// A finaliser runs inside whatever call triggers the collector, where its error would end the program.
int SetMetatableWithoutFinaliser(lua_State* L)
{
    if (lua_istable(L, 2)) {
        lua_pushliteral(L, "__gc");
        lua_rawget(L, 2);
        luaL_argcheck(L, lua_isnil(L, -1), 2, "scripts cannot set __gc");
        lua_pop(L, 1);
    }
    return CallWrapped(L);
}

void Wrap(NativeLuaState L, std::string_view name, LuaCFunction wrapper)
{
    L.GetGlobal(name);
    L.PushHostClosure(wrapper, 1);
    L.SetGlobal(name);
}

void RemoveFunctions(NativeLuaState L, std::string_view library, std::initializer_list<std::string_view> names)
{
    const LuaStackGuard guard(L);
    L.GetGlobal(library);
    for (const std::string_view name : names) {
        L.PushNil();
        L.RawSetField(-2, name);
    }
}

/// The others open any file that `package.path` names, precompiled or native.
void KeepOnlyThePreloadSearcher(NativeLuaState L)
{
    const LuaStackGuard guard(L);
    L.GetGlobal("package");
    L.RawGetField(-1, "searchers");
    for (int32_t position = L.RawLen(-1); position > 1; --position) {
        L.PushNil();
        L.RawSetI(-2, position);
    }
    // Unlike Lua's own, this path does not come from the environment.
    L.PushString("?.lua");
    L.RawSetField(-3, "path");
}

int OpenTracebackOnly(lua_State* state)
{
    const NativeLuaState L = state;
    luaopen_debug(L);
    L.NewTable();
    L.RawGetField(-2, "traceback");
    L.RawSetField(-2, "traceback");
    return 1;
}

} // namespace

void OpenLibs(NativeLuaState L)
{
    const LuaStackGuard guard(L);
    for (const LuaLibraryEntry& library : kLibraries) {
        L.L_RequireF(library.name, library.function, true);
    }
    L.L_RequireF("debug", OpenTracebackOnly, true);

    RemoveFunctions(L, "_G", {"dofile", "loadfile", "loadstring", "module"});
    RemoveFunctions(L, "package", {"loadlib", "searchpath", "cpath", "seeall"});
    RemoveFunctions(L, "string", {"dump"});
    KeepOnlyThePreloadSearcher(L);
    Wrap(L, "load", LoadTextOnly);
    Wrap(L, "setmetatable", SetMetatableWithoutFinaliser);
}

void PushDataEnvironment(NativeLuaState L)
{
    L.NewTable();
    for (const std::string_view name : {"setmetatable", "createtable", "pairs", "ipairs"}) {
        L.GetGlobal(name);
        L.RawSetField(-2, name);
    }
}

} // namespace OrvenKit::LuaSandbox
