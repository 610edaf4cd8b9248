#pragma once

#include "kit/core/lua/values/StackTable.h"

#include <memory>

namespace OrvenKit {

/// Keeps a Lua value alive for the host. Copies share the reference, which ends with the last of them, with `Dispose`
/// on any of them, or with the Lua machine; it then tests false, and using it does nothing.
class LuaReference {
public:
    explicit operator bool() const { return L() != nullptr; }
    /// It referred to a value, and no longer does.
    bool released() const { return m_anchor && !*this; }

    /// The machine's main state, or null.
    NativeLuaState L() const;
    /// Pushes the value, or nil.
    void PushTo(NativeLuaState L) const;
    void Dispose();

protected:
    LuaReference() = default;
    /// Stays empty unless the value is of that type.
    LuaReference(NativeLuaState L, int32_t index, LuaType type);

private:
    struct Anchor;

    std::shared_ptr<Anchor> m_anchor;
};

class LuaTable : public LuaReference {
public:
    LuaTable() = default;
    LuaTable(NativeLuaState L, int32_t index) : LuaReference(L, index, LuaType::Table) {}

    /// Pushes the table. An ended reference pushes nothing and gives the invalid view.
    LuaBinder::Table ToStackTable() const;
};

/// A Lua function that the host can call. An error in it is logged, and the call then gives the default result.
class LuaFunctor : public LuaReference {
public:
    LuaFunctor() = default;
    LuaFunctor(NativeLuaState L, int32_t index) : LuaReference(L, index, LuaType::Function) {}

    /// The function under a dotted global name such as "DatabaseTool.DeserializeTable"; empty when there is none.
    static LuaFunctor Find(NativeLuaState L, std::string_view name);

    /// False when nothing was called, or the call failed.
    template <class... Args>
    bool Invoke(const Args&... args) const
    {
        return Call([&](NativeLuaState L) { (LuaBinder::Push(L, args), ...); }, {});
    }

    /// Reads the first result as an `R`; nil gives the default.
    template <class R, class... Args>
    R RInvoke(const Args&... args) const
    {
        R result{};
        Call([&](NativeLuaState L) { (LuaBinder::Push(L, args), ...); },
             [&](NativeLuaState L) { result = LuaBinder::GRead<R>(L, -1); });
        return result;
    }

private:
    using Step = std::function<void(NativeLuaState)>;

    bool Call(const Step& pushArguments, const Step& readResult) const;
};

/// A subscription made from Lua: the host callback that forwards to a Lua function, together with that function.
template <class Callback>
struct LuaDelegate {
    void Dispose()
    {
        hostFunc = {};
        luaFunc.Dispose();
    }

    LuaFunctor luaFunc;
    Callback hostFunc;
};

} // namespace OrvenKit
