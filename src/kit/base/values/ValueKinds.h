#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Shared.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/math/Vector4Int.h"
#include "kit/base/Kit.h"
#include "kit/base/values/Decimal.h"

namespace OrvenKit {

class AnyObject;
class Dataset;

/// An address or native handle. A type of its own, because `intptr_t` is just another name for an integer.
struct IntPtr {
    intptr_t value = 0;

    bool operator==(const IntPtr&) const = default;
};

struct UIntPtr {
    uintptr_t value = 0;

    bool operator==(const UIntPtr&) const = default;
};

/// The kinds of a variant value. Each number is also the type id of the kind's type; a variant that holds any other
/// type has that type's id in place of a kind.
enum class ValueKind : int32_t {
    Null,
    Boolean,
    Char,
    SByte,
    Byte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    IntPtr,
    UIntPtr,
    Color32,
    Vector2Int,
    Vector3Int,
    Vector4Int,
    Single,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Double,
    Decimal,
    Object,
    String,
    Dataset,
    EngineObject,
    _Count,

    // Half-open ranges.
    _IntegerBegin = Boolean,
    _IntegerEnd = Single,
    _SingleBegin = Single,
    _SingleEnd = Double,
    _ValueTypeBegin = Boolean,
    _ValueTypeEnd = Object,
    _RefTypeBegin = Object,
    _RefTypepeEnd = _Count,
};

/// "Int32"; the decimal number for a type id that is no kind.
std::string NameOf(ValueKind kind);

template <class... Types>
struct TypeList {
    /// Counts from 1; 0 for a type that is not listed.
    template <class T>
    static constexpr int32_t PositionOf()
    {
        int32_t position = 0;
        return ((++position, std::is_same_v<T, Types>) || ...) ? position : 0;
    }
};

/// The types of the kinds from Boolean on.
using KindTypes =
    TypeList<bool, char16_t, int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t, uint64_t, IntPtr, UIntPtr,
             Color32, Vector2Int, Vector3Int, Vector4Int, float, Vector2, Vector3, Vector4, Quaternion, Color, double,
             Decimal, AnyObject, std::string, Shared<Dataset>, Ref<Object>>;

/// Null for a type without a kind of its own.
template <class T>
constexpr ValueKind kKindOf = static_cast<ValueKind>(KindTypes::PositionOf<T>());

/// A number, vector, rotation or colour.
template <class T>
concept PlainKind = kKindOf<T> >= ValueKind::_ValueTypeBegin && kKindOf<T> < ValueKind::_ValueTypeEnd;

template <class T>
concept ScalarKind = PlainKind<T> && (std::is_arithmetic_v<T> || std::is_same_v<T, Decimal>);

/// What a read gives when there is nothing to read. For a rotation that is all zero, not the identity.
template <class T>
T ZeroValue()
{
    if constexpr (std::is_same_v<T, Quaternion>) {
        return {0, 0, 0, 0};
    } else {
        return T();
    }
}

/// Up to 16 bytes of plain data. The bytes past the value are zero.
class PODValue {
public:
    static constexpr int32_t Size = 16;

    template <class T>
    static PODValue Of(const T& value)
    {
        static_assert(sizeof(T) <= Size);
        PODValue payload;
        std::memcpy(payload.m_bytes, static_cast<const void*>(&value), sizeof(T));
        return payload;
    }

    template <class T>
    T As() const
    {
        static_assert(sizeof(T) <= Size);
        alignas(T) uint8_t storage[sizeof(T)];
        return *static_cast<const T*>(std::memcpy(storage, m_bytes, sizeof(T)));
    }

    bool operator==(const PODValue&) const = default;

private:
    alignas(8) uint8_t m_bytes[Size] = {};
};

} // namespace OrvenKit
