/*
 * Wraps Lua's C interface so that stack growth, type checks and script errors surface as LuaError
 * rather than as a raw Lua error. Pushing methods reserve a slot first. Raw table access checks
 * its operands beforehand, while access that may run a metamethod is done inside a small C
 * function run through Call, which is protected. Named fields and globals are built from these, so
 * the stack effect of each step matters to the ones above it. LuaCallback closes the circle: it
 * catches the exception and hands its text to Raise.
 */
#include "kit/core/lua/state/NativeLuaState.h"

#include "engine/core/Arithmetic.h"

#include <fmt/format.h>
#include <lua.hpp>

namespace OrvenKit {

static_assert(NativeLuaState::kRegistryIndex == LUA_REGISTRYINDEX && NativeLuaState::kNoRef == LUA_NOREF);
// Statuses and types are cast straight from Lua's integers. Both enums count up without gaps, so
// checking a late member catches an entry inserted before it.
static_assert(static_cast<int>(LuaStatus::FileError) == LUA_ERRFILE &&
              static_cast<int>(LuaType::Thread) == LUA_TTHREAD);

namespace {

// Runs as a protected call with the table at 1 and the key on top; a failing `__index` or a value
// that cannot be indexed then ends as a LuaError in Call.
int IndexWithMetamethods(lua_State* L)
{
    lua_gettable(L, 1);
    return 1;
}

int AssignWithMetamethods(lua_State* L)
{
    lua_settable(L, 1);
    return 0;
}

} // namespace

void NativeLuaState::Reserve(int32_t slots) const
{
    if (!lua_checkstack(L, slots)) [[unlikely]] {
        throw LuaError("stack overflow");
    }
}

void NativeLuaState::RequireTable(int32_t index) const
{
    if (!lua_istable(L, index)) [[unlikely]] {
        throw LuaError(fmt::format("attempt to index a {} value", TypeName(index)));
    }
}

bool NativeLuaState::HasMetaTable(int32_t index) const
{
    const bool found = GetMetaTable(index);
    if (found) {
        // GetMetaTable pushes only on success, so this keeps the stack level, which GetTable
        // relies on to find its key on top.
        Pop();
    }
    return found;
}

int32_t NativeLuaState::GetTop() const
{
    return lua_gettop(L);
}

void NativeLuaState::SetTop(int32_t index) const
{
    lua_settop(L, index);
}

void NativeLuaState::Remove(int32_t index) const
{
    lua_remove(L, index);
}

void NativeLuaState::Insert(int32_t index) const
{
    lua_insert(L, index);
}

int32_t NativeLuaState::AbsIndex(int32_t index) const
{
    return lua_absindex(L, index);
}

LuaType NativeLuaState::Type(int32_t index) const
{
    return static_cast<LuaType>(lua_type(L, index));
}

std::string_view NativeLuaState::TypeName(int32_t index) const
{
    return luaL_typename(L, index);
}

bool NativeLuaState::IsString(int32_t index) const
{
    return lua_isstring(L, index) != 0;
}

bool NativeLuaState::ToBoolean(int32_t index) const
{
    return lua_toboolean(L, index) != 0;
}

double NativeLuaState::ToNumber(int32_t index) const
{
    return lua_tonumber(L, index);
}

int64_t NativeLuaState::ToInteger64(int32_t index) const
{
    return ToInt64(lua_tonumber(L, index));
}

std::string_view NativeLuaState::ToStringView(int32_t index) const
{
    size_t length = 0;
    const char* bytes = lua_tolstring(L, index, &length);
    // The length is taken from Lua, so text with zero bytes inside stays whole.
    return bytes ? std::string_view(bytes, length) : std::string_view();
}

std::string NativeLuaState::Describe(int32_t index) const
{
    switch (Type(index)) {
    case LuaType::None:
    case LuaType::Nil:
        return "nil";
    case LuaType::Boolean:
        return ToBoolean(index) ? "true" : "false";
    case LuaType::Number:
        // Formatting the number here avoids lua_tolstring, which would turn the slot itself into a
        // string and upset a table walk if the slot held its key. 3.0 reads as "3".
        return fmt::format("{:.14g}", ToNumber(index));
    case LuaType::String:
        return ToString(index);
    default:
        return fmt::format("{}: {}", TypeName(index), ToObject(index));
    }
}

const void* NativeLuaState::ToObject(int32_t index) const
{
    return lua_topointer(L, index);
}

LuaCFunction NativeLuaState::ToCFunction(int32_t index) const
{
    return lua_tocfunction(L, index);
}

void NativeLuaState::PushNil() const
{
    Reserve();
    lua_pushnil(L);
}

void NativeLuaState::PushBoolean(bool value) const
{
    Reserve();
    lua_pushboolean(L, value);
}

void NativeLuaState::PushNumber(double value) const
{
    Reserve();
    lua_pushnumber(L, value);
}

void NativeLuaState::PushString(std::string_view text) const
{
    Reserve();
    // An empty view may hold a null pointer, so a valid one is passed instead.
    lua_pushlstring(L, text.empty() ? "" : text.data(), text.size());
}

void NativeLuaState::PushLightUserData(const void* pointer) const
{
    Reserve();
    lua_pushlightuserdata(L, const_cast<void*>(pointer));
}

void NativeLuaState::PushValue(int32_t index) const
{
    Reserve();
    lua_pushvalue(L, index);
}

void NativeLuaState::PushHostClosure(LuaCFunction function, int32_t upvalueCount) const
{
    Reserve();
    lua_pushcclosure(L, function, upvalueCount);
}

void NativeLuaState::PushGlobals() const
{
    RawGetI(kRegistryIndex, LUA_RIDX_GLOBALS);
}

void NativeLuaState::NewTable(int32_t arraySize, int32_t recordSize) const
{
    Reserve();
    lua_createtable(L, arraySize, recordSize);
}

int32_t NativeLuaState::RawLen(int32_t index) const
{
    return static_cast<int32_t>(lua_rawlen(L, index));
}

void NativeLuaState::GetTable(int32_t index) const
{
    // Without a metatable a raw read gives the same result and cannot raise, so the protected call
    // is spared.
    if (IsTable(index) && !HasMetaTable(index)) {
        lua_rawget(L, index);
        return;
    }
    PushValue(index);
    PushHostClosure(IndexWithMetamethods);
    // From key, table, function, the first insert makes function, key, table and the second
    // function, table, key: the order Call needs.
    Insert(-3);
    Insert(-2);
    Call(2, 1);
}

void NativeLuaState::SetTable(int32_t index) const
{
    PushValue(index);
    PushHostClosure(AssignWithMetamethods);
    // Key, value, table, function becomes function, key, value, table, and then function, table,
    // key, value.
    Insert(-4);
    Insert(-3);
    Call(3, 0);
}

void NativeLuaState::RawGet(int32_t index) const
{
    RequireTable(index);
    lua_rawget(L, index);
}

void NativeLuaState::RawSet(int32_t index) const
{
    RequireTable(index);
    // Lua would raise its own error for these keys, outside any protected call. The key lies at
    // -2, below the value.
    if (IsNil(-2) || (Type(-2) == LuaType::Number && std::isnan(ToNumber(-2)))) {
        throw LuaError("table index is nil or NaN");
    }
    lua_rawset(L, index);
}

void NativeLuaState::RawGetI(int32_t index, int32_t key) const
{
    RequireTable(index);
    Reserve();
    lua_rawgeti(L, index, key);
}

void NativeLuaState::RawSetI(int32_t index, int32_t key) const
{
    RequireTable(index);
    lua_rawseti(L, index, key);
}

void NativeLuaState::GetField(int32_t index, std::string_view key) const
{
    // Made absolute before the key is pushed: with four values on the stack, -1 means slot 4, but
    // after the push it would mean the key.
    index = AbsIndex(index);
    PushString(key);
    GetTable(index);
}

void NativeLuaState::SetField(int32_t index, std::string_view key) const
{
    index = AbsIndex(index);
    PushString(key);
    Insert(-2);
    SetTable(index);
}

void NativeLuaState::RawGetField(int32_t index, std::string_view key) const
{
    index = AbsIndex(index);
    PushString(key);
    RawGet(index);
}

void NativeLuaState::RawSetField(int32_t index, std::string_view key) const
{
    index = AbsIndex(index);
    PushString(key);
    // The caller's value was on top before the key, and RawSet wants the key below it.
    Insert(-2);
    RawSet(index);
}

void NativeLuaState::GetGlobal(std::string_view name) const
{
    PushGlobals();
    RawGetField(-1, name);
    Remove(-2);
}

void NativeLuaState::SetGlobal(std::string_view name) const
{
    PushGlobals();
    // Puts the globals table below the value, so that RawSetField can take the value from the top
    // and leave the table for the final Pop.
    Insert(-2);
    RawSetField(-2, name);
    Pop();
}

void NativeLuaState::GetSubTable(int32_t index, std::string_view key, std::string_view weakMode) const
{
    index = AbsIndex(index);
    RawGetField(index, key);
    if (IsTable(-1)) {
        return;
    }
    // Whatever else was under the key, nil or not, is dropped and replaced by a new table.
    Pop();
    NewTable();
    if (!weakMode.empty()) {
        NewTable();
        PushString(weakMode);
        RawSetField(-2, "__mode");
        SetMetaTable(-2);
    }
    // Storing pops one reference, so a second is pushed to remain for the caller.
    PushValue(-1);
    RawSetField(index, key);
}

bool NativeLuaState::Next(int32_t index) const
{
    RequireTable(index);
    // lua_next swaps the key on top for the next key and its value, so one more slot is enough. At
    // the end it pushes nothing and the key is gone.
    Reserve();
    return lua_next(L, index) != 0;
}

bool NativeLuaState::GetMetaTable(int32_t index) const
{
    Reserve();
    return lua_getmetatable(L, index) != 0;
}

void NativeLuaState::SetMetaTable(int32_t index) const
{
    lua_setmetatable(L, index);
}

void NativeLuaState::L_NewLib(std::span<const LuaLibraryEntry> functions) const
{
    NewTable(0, static_cast<int32_t>(functions.size()));
    for (const LuaLibraryEntry& entry : functions) {
        PushHostClosure(entry.function);
        RawSetField(-2, entry.name);
    }
}

void NativeLuaState::L_RequireF(const char* name, LuaCFunction open, bool asGlobal) const
{
    // luaL_requiref pushes several values of its own while it works, so one slot would not do.
    Reserve(LUA_MINSTACK);
    luaL_requiref(L, name, open, asGlobal);
}

int32_t NativeLuaState::L_Ref(int32_t table) const
{
    Reserve();
    return luaL_ref(L, table);
}

void NativeLuaState::L_Unref(int32_t table, int32_t reference) const
{
    Reserve();
    luaL_unref(L, table, reference);
}

LuaStatus NativeLuaState::Load(std::string_view chunk, const std::string& name, const char* mode) const
{
    Reserve();
    return static_cast<LuaStatus>(luaL_loadbufferx(L, chunk.data(), chunk.size(), name.c_str(), mode));
}

void NativeLuaState::SetEnvironment(int32_t index) const
{
    // The first upvalue of a chunk loaded from source is its `_ENV`. If there is no upvalue, Lua
    // leaves the table in place, and popping it keeps the stack effect the same.
    if (!lua_setupvalue(L, index, 1)) {
        Pop();
    }
}

LuaStatus NativeLuaState::PCall(int32_t argumentCount, int32_t resultCount, int32_t handlerIndex) const
{
    // At least one slot, because an error leaves its message even when no results are wanted, and
    // kAllResults is -1.
    Reserve(std::max(resultCount, 1));
    ++APICrossCounter::cs2lua_pcall;
    return static_cast<LuaStatus>(lua_pcall(L, argumentCount, resultCount, handlerIndex));
}

void NativeLuaState::Call(int32_t argumentCount, int32_t resultCount) const
{
    Reserve(std::max(resultCount, 1));
    ++APICrossCounter::cs2lua_call;
    if (lua_pcall(L, argumentCount, resultCount, 0) != LUA_OK) {
        // Copied before the pop, after which Lua may collect the string.
        const std::string message = Describe(-1);
        Pop();
        throw LuaError(message);
    }
}

NativeLuaState NativeLuaState::NewThread() const
{
    Reserve();
    return lua_newthread(L);
}

void NativeLuaState::XMove(NativeLuaState to, int32_t count) const
{
    // lua_xmove does not check for room on the receiving stack.
    to.Reserve(count);
    lua_xmove(L, to, count);
}

LuaStatus NativeLuaState::Resume(NativeLuaState from, int32_t argumentCount) const
{
    return static_cast<LuaStatus>(lua_resume(L, from, argumentCount));
}

int NativeLuaState::YieldK(int32_t resultCount, LuaCFunction continuation) const
{
    return lua_yieldk(L, resultCount, 0, continuation);
}

LuaStatus NativeLuaState::Status() const
{
    return static_cast<LuaStatus>(lua_status(L));
}

void NativeLuaState::Raise(std::string_view message) const
{
    // Frees the whole stack, so the push below has room even after a stack overflow. The message
    // must not be a view of a string held only by this stack.
    SetTop(0);
    PushString(message);
    lua_error(L);
    // lua_error does not return; this line satisfies [[noreturn]] for the compiler.
    std::abort();
}

} // namespace OrvenKit
