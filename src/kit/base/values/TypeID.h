#pragma once

#include <compare>
#include <optional>
#include <typeinfo>

#include "kit/base/runtime/refs/IRefable.h"
#include "kit/base/values/AnyObject.h"
#include "kit/base/values/ValueKinds.h"

namespace OrvenKit {

/// The integer type under an enumeration.
enum class TypeCode : int32_t { Empty = 0, SByte = 5, Byte, Int16, UInt16, Int32, UInt32, Int64, UInt64 };

/// A type's number. The types of the kinds have their kinds' numbers; every other type gets the next number from 30 on
/// when it is first used, so those numbers differ from run to run. An enumeration's id also carries the width and the
/// sign of its integer in the top four bits.
class TypeID {
public:
    struct Info;

    constexpr TypeID() = default;
    constexpr explicit TypeID(int32_t value) : m_value(value) {}
    constexpr explicit TypeID(ValueKind kind) : m_value(static_cast<int32_t>(kind)) {}

    constexpr explicit operator int32_t() const { return m_value; }
    constexpr ValueKind ToKind() const { return static_cast<ValueKind>(m_value); }

    /// Null for a number that no type has.
    const std::type_info* ToType() const;

    /// Empty unless this is an enumeration's id.
    TypeCode GetEnumUnderlyingTypeCode() const;

    constexpr int32_t GetHashCode() const { return m_value; }
    constexpr auto operator<=>(const TypeID&) const = default;

private:
    int32_t m_value = 0;
};

/// What generic code needs to know to hold a T.
template <class T>
struct TypeTraits {
    /// False for what is shared rather than copied: object references and strings.
    static constexpr bool IsValueType =
        !ObjectReference<T> && !std::is_same_v<T, AnyObject> && !std::is_same_v<T, std::string>;
    /// A value that is no more than its bytes.
    static constexpr bool IsUnmanaged =
        IsValueType && std::is_trivially_copy_constructible_v<T> && std::is_trivially_destructible_v<T>;
    static constexpr bool IsBlittable = IsUnmanaged && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>;
    static constexpr bool IsEnum = std::is_enum_v<T>;
    static constexpr int32_t Size = IsUnmanaged ? sizeof(T) : 0;
    static constexpr int32_t MarshalSize = IsEnum ? 0 : Size;
    static constexpr bool IsRefable = requires { requires std::derived_from<ReferentOf<T>, IRefable>; };
    static constexpr bool FitsPayload = IsUnmanaged && Size <= PODValue::Size;

    /// Registers the type at the first call. Safe on any thread.
    static TypeID ID();
};

/// A type's TypeTraits, for code that has only its id. All zero for a number without a type.
struct TypeID::Info {
    template <class T>
    static Info Of();

    bool IsValueType = false;
    bool IsBlittable = false;
    bool IsUnmanaged = false;
    bool IsEnum = false;
    int32_t Size = 0;
    int32_t MarshalSize = 0;
    bool IsRefable = false;
    TypeID ID;
    const std::type_info* Type = nullptr;

    bool IsSignedEnum = false;
    /// Of an enumeration that has an ENGINE_ENUM line.
    std::span<const EnumEntry> Enumerators;
    /// Set where comparing the bytes would also compare padding.
    bool (*PayloadsEqual)(const PODValue& a, const PODValue& b) = nullptr;
};

/// Maps types to ids and back. Types are only ever added. Safe on any thread.
namespace TypeIDDatabase {

/// Gives `info.Type` the next id, unless it has one.
TypeID Register(TypeID::Info info);

std::optional<TypeID> TryGetID(const std::type_info& type);

// These two ignore the enumeration bits.
const std::type_info* ToType(TypeID id);
std::optional<TypeID::Info> ToTypeInfo(TypeID id);

} // namespace TypeIDDatabase

template <class T>
TypeID TypeTraits<T>::ID()
{
    if constexpr (kKindOf<T> != ValueKind::Null) {
        return TypeID(kKindOf<T>);
    } else {
        static const TypeID id = TypeIDDatabase::Register(TypeID::Info::Of<T>());
        return id;
    }
}

template <class T>
TypeID::Info TypeID::Info::Of()
{
    using Traits = TypeTraits<T>;
    Info info{.IsValueType = Traits::IsValueType,
              .IsBlittable = Traits::IsBlittable,
              .IsUnmanaged = Traits::IsUnmanaged,
              .IsEnum = Traits::IsEnum,
              .Size = Traits::Size,
              .MarshalSize = Traits::MarshalSize,
              .IsRefable = Traits::IsRefable,
              .ID = TypeID(kKindOf<T>),
              .Type = &typeid(T)};
    if constexpr (Traits::IsEnum) {
        info.IsSignedEnum = std::is_signed_v<std::underlying_type_t<T>>;
    }
    if constexpr (NamedEnum<T>) {
        info.Enumerators = EnumEntries<T>();
    }
    if constexpr (Traits::FitsPayload && !PlainKind<T> && !std::has_unique_object_representations_v<T>) {
        if constexpr (Detail::CanCompare<T>()) {
            info.PayloadsEqual = [](const PODValue& a, const PODValue& b) { return a.As<T>() == b.As<T>(); };
        }
    }
    return info;
}

} // namespace OrvenKit
