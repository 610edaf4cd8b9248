#pragma once

#include "kit/core/lua/values/LuaValues.h"

namespace OrvenKit::LuaBinder {

/// A view of a table that lies on the Lua stack. It follows the table when values below it come or go. Once the table
/// has left the stack the view is invalid: reads then log "invalid table!" and give their defaults.
class Table {
public:
    Table() = default;
    /// Invalid when there is no table at `index`.
    Table(NativeLuaState L, int32_t index);

    explicit operator bool() const { return Validate(); }
    /// 0 when invalid.
    int32_t index() const { return Validate() ? m_index : 0; }
    int32_t Length() const { return Validate() ? m_L.RawLen(m_index) : 0; }

    template <class T>
    T Get(std::string_view key, T defaultVal = {}) const
    {
        return PushField(key) ? PopOr(std::move(defaultVal)) : defaultVal;
    }

    /// Counts from 0.
    template <class T>
    T ArrayGet(int32_t position, T defaultVal = {}) const
    {
        return PushElement(position) ? PopOr(std::move(defaultVal)) : defaultVal;
    }

    /// The value stays on the stack, also when it is no table.
    Table GetSubTable(std::string_view key) const { return PushField(key) ? Table(m_L, -1) : Table(); }
    Table ArrayGetSubTable(int32_t position) const { return PushElement(position) ? Table(m_L, -1) : Table(); }

    /// Takes the table off the stack.
    bool Remove();
    /// Pushes the table again, or nil.
    void PushTo(NativeLuaState L) const;

    bool operator==(const Table&) const = default;

private:
    bool Validate() const;
    bool ValidateOrComplain() const;
    bool PushField(std::string_view key) const;
    bool PushElement(int32_t position) const;

    template <class T>
    T PopOr(T defaultVal) const
    {
        const LuaStackGuard popped(m_L, -1);
        return m_L.IsNil(-1) ? defaultVal : GRead<T>(m_L, -1);
    }

    NativeLuaState m_L;
    mutable const void* m_pointer = nullptr;
    mutable int32_t m_index = 0;
};

} // namespace OrvenKit::LuaBinder
