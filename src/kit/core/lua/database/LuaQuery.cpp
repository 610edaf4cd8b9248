#include "kit/core/lua/database/LuaQuery.h"

#include <lua.hpp>

namespace OrvenKit {

LuaQuery::LuaQuery(NativeLuaState L, int32_t tableIndex, int32_t stackSize)
    : m_L(L), m_tableIndex(tableIndex), m_stackSize(stackSize), m_isTable(L.IsTable(tableIndex))
{
    const LuaStackGuard guard(L);
    m_isPlain = m_isTable && !L.GetMetaTable(tableIndex);
}

void LuaQuery::GetField(std::string_view key) const
{
    if (m_isPlain) {
        m_L.PushString(key);
        lua_rawget(m_L, m_tableIndex);
    } else if (m_isTable) {
        m_L.GetField(m_tableIndex, key);
    } else {
        m_L.PushNil();
    }
}

int32_t LuaQuery::GetInt(std::string_view key) const
{
    GetField(key);
    const int32_t value = m_L.ToInteger(-1);
    m_L.Pop();
    return value;
}

std::string_view LuaQuery::GetStringPtr(std::string_view key) const
{
    GetField(key);
    const std::string_view text = m_L.ToStringView(-1);
    m_L.Pop();
    return text;
}

} // namespace OrvenKit
