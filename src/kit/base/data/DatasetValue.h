#pragma once

#include <memory>

#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/base/values/SValue.h"

namespace OrvenKit {

/// One cell of a Dataset, also known as Dataset::Value: an SValue with an identity, as a rule from the pool.
/// Unlike an SValue, it lets an enumeration be read as a number.
class DatasetValue final : public IRefable,
                           public KindGetters<DatasetValue>,
                           public std::enable_shared_from_this<DatasetValue> {
public:
    DatasetValue() = default;
    DatasetValue(const DatasetValue&) = delete;
    DatasetValue& operator=(const DatasetValue&) = delete;

    static Shared<DatasetValue> FromPool();
    static void SetUpPool();

    /// Resets the cell, and gives it back if it came from the pool. Doing so twice is harmless.
    void Dispose();

    /// Positive while in use, zero in the pool, and -1 for a cell that did not come from the pool.
    ID64 GetRefID() const override { return m_id; }

    SValue::DataType Type() const { return m_value.Type(); }
    bool HasValue() const { return m_value.HasValue(); }
    TypeCode GetEnumUnderlyingTypeCode() const { return TypeID(Type()).GetEnumUnderlyingTypeCode(); }

    /// Leaves a dataset that the cell held as it is.
    template <class T>
    void Set(const T& value)
    {
        m_value.Set(value);
    }

    /// Empties a dataset that the cell held.
    void Reset() { m_value.Reset(); }

    /// The exact read; see SValue.
    template <class T>
    T Get() const
    {
        return m_value.Get<T>();
    }

    /// The lenient read; see SValue.
    template <class T>
    T As() const
    {
        if constexpr (ScalarKind<T>) {
            if (Type() != kKindOf<T>) {
                return m_value.WithoutEnumType().As<T>();
            }
        }
        return m_value.As<T>();
    }

    template <std::derived_from<IRefable> T>
    HandleRef<T> GetRef() const
    {
        if constexpr (std::derived_from<T, Object>) {
            return Get<Ref<T>>().get();
        } else {
            return Get<Shared<T>>().get();
        }
    }

    /// Hands a nested dataset over intact, and leaves the cell Null. Null, and no change, for any other kind.
    Shared<Dataset> MoveoutDataset();

    /// The two cells then share any object.
    void CopyFrom(const DatasetValue& other) { m_value = other.m_value; }
    void CopyTo(SValue& other) const { other = m_value; }

    bool Equals(const DatasetValue& other) const { return m_value.Equals(other.m_value); }
    std::string ToString() const { return m_value.ToString(); }

private:
    SValue m_value;
    ID64 m_id = -1;
};

/// Reads a cell that it does not own. Tests false, and reads as zero, once the cell has gone back to the pool.
class DatasetValueView {
public:
    static const DatasetValueView Null;

    DatasetValueView() = default;
    explicit DatasetValueView(DatasetValue* cell) : m_cell(cell) {}

    explicit operator bool() const { return m_cell.refvalue() != nullptr; }

    /// The lenient read.
    template <class T>
    T Get() const
    {
        const DatasetValue* cell = m_cell.refvalue();
        return cell ? cell->As<T>() : ZeroValue<T>();
    }

    SValue ToSValue() const { return Get<SValue>(); }

    /// Compares the values. A view without a cell equals nothing.
    bool Equals(const DatasetValueView& other) const { return ToSValue().Equals(other.ToSValue()); }

private:
    HandleRef<DatasetValue> m_cell;
};

} // namespace OrvenKit
