/*
 * Reads fields of a table on the Lua stack: GetField leaves the value on top, and the typed
 * getters convert and pop it.
 */
#include "kit/core/lua/database/LuaQuery.h"

#include <lua.hpp>

namespace OrvenKit {

// `tableIndex` must be absolute, since GetField pushes the key before it reads the table, which
// would shift a relative index.
LuaQuery::LuaQuery(NativeLuaState L, int32_t tableIndex, int32_t stackSize)
    : m_L(L), m_tableIndex(tableIndex), m_stackSize(stackSize), m_isTable(L.IsTable(tableIndex))
{
    const LuaStackGuard guard(L);
    // Tested once, so a metatable set during the query is not consulted by the raw reads.
    m_isPlain = m_isTable && !L.GetMetaTable(tableIndex);
}

void LuaQuery::GetField(LuaKey key) const
{
    if (m_isTable && key.slot != 0) {
        // The read replaces the key on top with the value, so a copy is pushed and the slot stays
        // good for the next row.
        m_L.PushValue(key.slot);
        m_isPlain ? lua_rawget(m_L, m_tableIndex) : lua_gettable(m_L, m_tableIndex);
    } else if (m_isPlain) {
        m_L.PushString(key.text);
        lua_rawget(m_L, m_tableIndex);
    } else if (m_isTable) {
        m_L.GetField(m_tableIndex, key.text);
    } else {
        m_L.PushNil();
    }
}

int32_t LuaQuery::GetInt(LuaKey key) const
{
    GetField(key);
    const int32_t value = m_L.ToInteger(-1);
    m_L.Pop();
    return value;
}

std::string_view LuaQuery::GetStringPtr(LuaKey key) const
{
    GetField(key);
    const std::string_view text = m_L.ToStringView(-1);
    m_L.Pop();
    return text;
}

} // namespace OrvenKit
