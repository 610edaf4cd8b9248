#pragma once

#include <string>
#include <vector>

#include "kit/base/data/DataValue.h"

namespace OrvenKit {

/// An array of script-like values, indexed from 0.
template <class TValue>
class BasicDataTable {
public:
    using DataType = DataKind;
    using Value = TValue;

    /// Counts empty entries too.
    int32_t Count() const { return static_cast<int32_t>(m_array.size()); }

    /// Null when there is no such entry, or it is empty.
    Shared<Value> GetValue(int32_t index) const { return index >= 0 && index < Count() ? m_array[index] : nullptr; }

    /// Changes the entry's value in place. An index past the end leaves empty entries before it; a negative one is
    /// refused.
    template <class T>
    bool Set(int32_t index, const T& value)
    {
        if (index < 0) {
            return false;
        }
        FindOrAddValue(index).Set(value);
        return true;
    }

    /// A listing for logs, without the empty entries. Throws std::length_error for a table that contains itself.
    std::string ToString(int32_t level = 0) const;

protected:
    std::vector<Shared<Value>> m_array;

private:
    Value& FindOrAddValue(size_t index);
};

extern template class BasicDataTable<DataTableValue>;
extern template class BasicDataTable<DataTableExValue>;

/// An array as the configuration database holds it.
class DataTable final : public BasicDataTable<DataTableValue> {};

/// A reusable table through which components pass their settings by position.
class DataTableEx final : public BasicDataTable<DataTableExValue> {
public:
    /// Zero for a missing entry; otherwise see DataTableExValue::Get.
    template <class T>
    T Get(int32_t index) const
    {
        const Shared<Value> value = GetValue(index);
        return value ? value->Get<T>() : ZeroValue<T>();
    }

    void Clear() { m_array.clear(); }
};

} // namespace OrvenKit
