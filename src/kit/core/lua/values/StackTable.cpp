#include "kit/core/lua/values/StackTable.h"

#include "kit/core/lua/state/LuaDiagnostics.h"

namespace OrvenKit::LuaBinder {

Table::Table(NativeLuaState L, int32_t index)
{
    if (L && L.IsTable(index)) {
        m_L = L;
        m_index = L.AbsIndex(index);
        m_pointer = L.ToObject(index);
    }
}

bool Table::Validate() const
{
    if (!m_pointer) {
        return false;
    }
    const auto isHere = [this](int32_t index) { return m_L.IsTable(index) && m_L.ToObject(index) == m_pointer; };
    const int32_t top = m_L.GetTop();
    if (m_index <= top && isHere(m_index)) {
        return true;
    }
    for (m_index = 1; m_index <= top; ++m_index) {
        if (isHere(m_index)) {
            return true;
        }
    }
    m_pointer = nullptr;
    return false;
}

bool Table::ValidateOrComplain() const
{
    if (!Validate()) {
        LogError("invalid table!");
    }
    return m_pointer != nullptr;
}

bool Table::PushField(std::string_view key) const
{
    if (!ValidateOrComplain()) {
        return false;
    }
    m_L.GetField(m_index, key);
    return true;
}

bool Table::PushElement(int32_t position) const
{
    if (!ValidateOrComplain()) {
        return false;
    }
    m_L.RawGetI(m_index, position + 1);
    return true;
}

bool Table::Remove()
{
    if (!Validate()) {
        return false;
    }
    m_L.Remove(m_index);
    *this = {};
    return true;
}

void Table::PushTo(NativeLuaState L) const
{
    if (!Validate()) {
        L.PushNil();
        return;
    }
    m_L.PushValue(m_index);
    m_L.XMove(L, 1);
}

} // namespace OrvenKit::LuaBinder
