#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/base/values/AnyObject.h"
#include "kit/base/values/ValueKinds.h"

namespace OrvenKit {

class DataTable;
class DataTableEx;

/// A script's value types, with numbers split three ways, and vectors. A DataTable has those up to Vector2.
enum class DataKind : int32_t {
    Nil,
    UserData,
    Bool,
    Integer,
    Int64,
    Double,
    String,
    Table,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color4f,
    Color32,
    Vector4i,
};

/// What the values of the two kinds of data table have in common.
class DataValue {
public:
    DataKind valueType() const { return m_kind; }

    void SetUserData(AnyObject object) { Store(DataKind::UserData, {}, std::move(object)); }
    AnyObject ToUserData() const { return m_kind == DataKind::UserData ? m_object : nullptr; }

    // Among booleans, numbers and strings these convert and parse. Anything else gives zero.
    bool ToBoolean() const;
    int32_t ToInteger() const;
    int64_t ToInt64() const;
    double ToNumber() const;

protected:
    /// Nil for a type that is no vector, rotation or colour of a data table.
    template <class T>
    static constexpr DataKind VectorKindOf()
    {
        constexpr int32_t position =
            TypeList<Vector2, Vector3, Vector4, Quaternion, Color, Color32, Vector4Int>::PositionOf<T>();
        return position > 0 ? static_cast<DataKind>(static_cast<int32_t>(DataKind::Table) + position) : DataKind::Nil;
    }

    template <class Table, DataKind LastKind, class T>
    void Write(const T& value)
    {
        if constexpr (std::is_same_v<T, bool>) {
            Store(DataKind::Bool, PODValue::Of(value));
        } else if constexpr (std::integral<T> && sizeof(T) <= sizeof(int32_t)) {
            Store(DataKind::Integer, PODValue::Of(static_cast<int32_t>(value)));
        } else if constexpr (std::integral<T>) {
            Store(DataKind::Int64, PODValue::Of(value));
        } else if constexpr (std::floating_point<T>) {
            Store(DataKind::Double, PODValue::Of(static_cast<double>(value)));
        } else if constexpr (std::is_convertible_v<const T&, std::string_view> && !std::is_null_pointer_v<T>) {
            Store(DataKind::String, {}, AnyObject::Of(std::string(value)));
        } else if constexpr (std::is_same_v<T, Shared<Table>>) {
            Store(DataKind::Table, {}, value);
        } else if constexpr (VectorKindOf<T>() != DataKind::Nil && VectorKindOf<T>() <= LastKind) {
            Store(VectorKindOf<T>(), PODValue::Of(value));
        } else {
            SetUserData(AnyObject::Of(value));
        }
    }

    template <class T>
    T ReadVector() const
    {
        return m_kind == VectorKindOf<T>() ? m_payload.As<T>() : T();
    }

    template <class T>
    T ReadUserData() const;

    /// Null unless the kind is Table.
    AnyObject table() const { return m_kind == DataKind::Table ? m_object : nullptr; }

    /// The text of a boolean, number or string.
    std::optional<std::string> ScalarText() const;

private:
    void Store(DataKind kind, PODValue payload, AnyObject object = nullptr);

    DataKind m_kind = DataKind::Nil;
    PODValue m_payload;
    AnyObject m_object;
};

/// A value of a DataTable.
class DataTableValue final : public DataValue {
public:
    /// A type without a kind of its own becomes user data.
    template <class T>
    void Set(const T& value)
    {
        Write<DataTable, DataKind::Vector2>(value);
    }

    Shared<DataTable> ToTable() const;

    /// "null" for Nil and for a vector.
    std::string ToString() const;
};

/// A value of a DataTableEx, also good on its own.
class DataTableExValue final : public DataValue {
public:
    /// A type without a kind of its own becomes user data.
    template <class T>
    void Set(const T& value)
    {
        Write<DataTableEx, DataKind::Vector4i>(value);
    }

    /// Numbers and strings convert. A vector or colour of another kind reads as zero, a rotation as the identity.
    /// User data of another type throws std::bad_cast; where there is none, reading a value type throws NullReference.
    template <class T>
    T Get() const
    {
        if constexpr (std::is_same_v<T, bool>) {
            return ToBoolean();
        } else if constexpr (std::integral<T>) {
            // 64-bit integers too are written as numbers, not as user data, so they read back as numbers: a reader
            // of user data would throw for every one of them.
            return static_cast<T>(sizeof(T) <= sizeof(int32_t) ? ToInteger() : ToInt64());
        } else if constexpr (std::floating_point<T>) {
            return static_cast<T>(ToNumber());
        } else if constexpr (std::is_same_v<T, std::string>) {
            return ToString();
        } else if constexpr (std::is_same_v<T, Shared<DataTableEx>>) {
            return ToTable();
        } else if constexpr (VectorKindOf<T>() != DataKind::Nil) {
            return ReadVector<T>();
        } else {
            return ReadUserData<T>();
        }
    }

    template <class T>
    void Get(T& value) const
    {
        value = Get<T>();
    }

    Shared<DataTableEx> ToTable() const;

    /// Empty for anything but a boolean, number or string.
    std::string ToString() const { return ScalarText().value_or(""); }
};

template <class T>
T DataValue::ReadUserData() const
{
    const AnyObject object = ToUserData();
    if constexpr (std::is_same_v<T, AnyObject>) {
        return object;
    } else if constexpr (ObjectReference<T>) {
        const T reference = object.As<T>();
        if (object && !reference) {
            throw std::bad_cast();
        }
        return reference;
    } else {
        if (!object) {
            ThrowNullReference(typeid(T*));
        }
        const T* value = object.FindValue<T>();
        if (!value) {
            throw std::bad_cast();
        }
        return *value;
    }
}

} // namespace OrvenKit
