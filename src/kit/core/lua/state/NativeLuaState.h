#pragma once

#include "kit/base/Kit.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

struct lua_State;

namespace OrvenKit {

using LuaCFunction = int (*)(lua_State*);

enum class LuaType : int32_t {
    None = -1,
    Nil,
    Boolean,
    LightUserData,
    Number,
    String,
    Table,
    Function,
    UserData,
    Thread,
};

/// What loading, calling or resuming came to.
enum class LuaStatus : int32_t { Ok, Yield, RuntimeError, SyntaxError, MemoryError, GcError, HandlerError, FileError };

/// A Lua error on the host's side of the border. Out of a `LuaCallback` it becomes a Lua error with the same text.
class LuaError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

struct LuaLibraryEntry {
    const char* name;
    LuaCFunction function;
};

/// How often the border has been crossed, for the frame statistics.
struct APICrossCounter {
    static inline std::atomic<int32_t> lua2cs_call = 0;
    static inline std::atomic<int32_t> cs2lua_call = 0;
    static inline std::atomic<int32_t> cs2lua_pcall = 0;
};

/// A Lua state, with the stack operations of Lua's C interface. One thread at a time may use it; any thread will do.
///
/// Pushing grows the stack as needed. Where Lua would raise an error (a metamethod fails, a value cannot be indexed),
/// a LuaError is thrown instead, so that a bad script cannot end the program.
class NativeLuaState {
public:
    static constexpr int32_t kRegistryIndex = -1001000;
    static constexpr int32_t kNoRef = -2;
    static constexpr int32_t kAllResults = -1;

    NativeLuaState(lua_State* state = nullptr) : L(state) {}
    operator lua_State*() const { return L; }

    int32_t GetTop() const;
    void SetTop(int32_t index) const;
    void Pop(int32_t count = 1) const { SetTop(-count - 1); }
    void Remove(int32_t index) const;
    void Insert(int32_t index) const;
    int32_t AbsIndex(int32_t index) const;
    static int32_t UpvalueIndex(int32_t number) { return kRegistryIndex - number; }

    LuaType Type(int32_t index) const;
    std::string_view TypeName(int32_t index) const;
    bool IsNil(int32_t index) const { return Type(index) == LuaType::Nil; }
    bool IsTable(int32_t index) const { return Type(index) == LuaType::Table; }
    bool IsFunction(int32_t index) const { return Type(index) == LuaType::Function; }
    /// Numbers count too.
    bool IsString(int32_t index) const;

    bool ToBoolean(int32_t index) const;
    /// These three read numeric strings too, and give 0 for anything else.
    double ToNumber(int32_t index) const;
    int64_t ToInteger64(int32_t index) const;
    /// The low 32 bits.
    int32_t ToInteger(int32_t index) const { return static_cast<int32_t>(ToInteger64(index)); }
    /// The bytes, while Lua holds the string. A number is turned into a string in its slot; anything else is empty.
    std::string_view ToStringView(int32_t index) const;
    std::string ToString(int32_t index) const { return std::string(ToStringView(index)); }
    /// Any value as text, without running a metamethod or changing the slot.
    std::string Describe(int32_t index) const;
    /// The identity of a table, function, userdata or thread, for as long as it lives.
    const void* ToObject(int32_t index) const;
    LuaCFunction ToCFunction(int32_t index) const;

    void PushNil() const;
    void PushBoolean(bool value) const;
    void PushNumber(double value) const;
    void PushInteger(int32_t value) const { PushNumber(value); }
    void PushInteger64(int64_t value) const { PushNumber(static_cast<double>(value)); }
    void PushString(std::string_view text) const;
    void PushLightUserData(const void* pointer) const;
    void PushValue(int32_t index) const;
    void PushHostClosure(LuaCFunction function, int32_t upvalueCount = 0) const;
    void PushGlobals() const;

    void NewTable(int32_t arraySize = 0, int32_t recordSize = 0) const;
    int32_t RawLen(int32_t index) const;
    /// As in Lua's interface, these take the key from the top, or the key and above it the value.
    void GetTable(int32_t index) const;
    void SetTable(int32_t index) const;
    void RawGet(int32_t index) const;
    void RawSet(int32_t index) const;
    void RawGetI(int32_t index, int32_t key) const;
    void RawSetI(int32_t index, int32_t key) const;
    void GetField(int32_t index, std::string_view key) const;
    void SetField(int32_t index, std::string_view key) const;
    void RawGetField(int32_t index, std::string_view key) const;
    void RawSetField(int32_t index, std::string_view key) const;
    /// Globals are read and written without metamethods.
    void GetGlobal(std::string_view name) const;
    void SetGlobal(std::string_view name) const;
    /// Pushes the table under that key, making it if there is none. `weakMode` is the "__mode" of a new one.
    void GetSubTable(int32_t index, std::string_view key, std::string_view weakMode = {}) const;
    bool Next(int32_t index) const;
    /// Pushes nothing when there is none.
    bool GetMetaTable(int32_t index) const;
    void SetMetaTable(int32_t index) const;

    /// Pushes a new table of these functions.
    void L_NewLib(std::span<const LuaLibraryEntry> functions) const;
    /// Pushes the module that `open` returns, and files it for `require`.
    void L_RequireF(const char* name, LuaCFunction open, bool asGlobal) const;
    int32_t L_Ref(int32_t table) const;
    void L_Unref(int32_t table, int32_t reference) const;

    /// Pushes the compiled chunk or a message. `mode` is "t" for source text only, or "bt".
    LuaStatus Load(std::string_view chunk, const std::string& name, const char* mode = "t") const;
    /// Pops a table and makes it the globals of the chunk at `index`.
    void SetEnvironment(int32_t index) const;
    LuaStatus PCall(int32_t argumentCount, int32_t resultCount, int32_t handlerIndex = 0) const;
    /// Throws what the function raises as a LuaError.
    void Call(int32_t argumentCount, int32_t resultCount) const;

    NativeLuaState NewThread() const;
    void XMove(NativeLuaState to, int32_t count) const;
    LuaStatus Resume(NativeLuaState from, int32_t argumentCount) const;
    /// Only as the result of a callback.
    int YieldK(int32_t resultCount, LuaCFunction continuation) const;
    LuaStatus Status() const;

    /// Raises a Lua error with exactly that text. Only for `LuaCallback`: elsewhere, throw a LuaError.
    [[noreturn]] void Raise(std::string_view message) const;

    lua_State* L;

private:
    void Reserve(int32_t slots = 1) const;
    void RequireTable(int32_t index) const;
    bool HasMetaTable(int32_t index) const;
};

/// Sets the stack back to the height it has now, plus `kept` values, when the scope ends.
class LuaStackGuard {
public:
    explicit LuaStackGuard(NativeLuaState state, int32_t kept = 0) : m_state(state), m_top(state.GetTop() + kept) {}
    LuaStackGuard(const LuaStackGuard&) = delete;
    LuaStackGuard& operator=(const LuaStackGuard&) = delete;
    ~LuaStackGuard() { m_state.SetTop(m_top); }

private:
    NativeLuaState m_state;
    int32_t m_top;
};

/// Makes a host function fit for Lua to call: what it throws becomes a Lua error that keeps its message.
template <int (*Function)(NativeLuaState)>
int LuaCallback(lua_State* state)
{
    ++APICrossCounter::lua2cs_call;
    std::string message;
    try {
        return Function(state);
    } catch (const LuaError& error) {
        message = error.what();
    } catch (const std::exception& error) {
        message = std::string("host exception: ") + error.what();
    }
    NativeLuaState(state).Raise(message);
}

} // namespace OrvenKit
