#pragma once

#include "kit/core/lua/state/NativeLuaState.h"

namespace OrvenKit {

/// The name of a field. A pass over many rows may push the name once and give its stack index, so that the rows find
/// the field without looking the text up in Lua again.
struct LuaKey {
    LuaKey(std::string_view name, int32_t stackIndex = 0) : text(name), slot(stackIndex) {}
    LuaKey(const char* name) : text(name) {}
    LuaKey(const std::string& name) : text(name) {}

    std::string_view text;
    /// The absolute stack index of a string equal to `text`, or 0.
    int32_t slot = 0;
};

/// Reads the fields of one table on the Lua stack, such as a row of a dataset, without building a host string.
class LuaQuery {
public:
    /// The end of the query removes the table and whatever has been pushed since, so that a row pushed only to be read
    /// leaves nothing behind.
    LuaQuery(NativeLuaState L, int32_t tableIndex) : LuaQuery(L, L.AbsIndex(tableIndex), L.AbsIndex(tableIndex) - 1) {}
    /// The end of the query sets the stack to `stackSize`.
    LuaQuery(NativeLuaState L, int32_t tableIndex, int32_t stackSize);
    LuaQuery(const LuaQuery&) = delete;
    LuaQuery& operator=(const LuaQuery&) = delete;
    ~LuaQuery() { m_L.SetTop(m_stackSize); }

    NativeLuaState LuaState() const { return m_L; }
    /// When it is false, every field reads as absent.
    bool IsTable() const { return m_isTable; }

    /// 0 for a field that is absent, or no number.
    int32_t GetInt(LuaKey key) const;
    /// Pushes the value, or nil.
    void GetField(LuaKey key) const;
    /// Lua's own bytes, good until the next call into Lua. Empty for a field that is absent.
    std::string_view GetStringPtr(LuaKey key) const;

private:
    NativeLuaState m_L;
    int32_t m_tableIndex;
    int32_t m_stackSize;
    bool m_isTable;
    /// A table without a metatable is read by the short way.
    bool m_isPlain = false;
};

} // namespace OrvenKit
