#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/base/values/AnyObject.h"
#include "kit/base/values/ID.h"
#include "kit/base/values/KindConversion.h"
#include "kit/base/values/TypeID.h"

namespace OrvenKit {

/// Holds one value of any type, or nothing.
///
/// Plain data of up to 16 bytes lies inside the value and costs no allocation, and neither does a Shared<T> or a
/// Ref<T>. Strings and larger values are copied to the heap once and then shared by all copies. An IRefable object is
/// remembered with its id, and reads as null once it has gone back to its pool.
///
/// No read fails: where there is no T to be had, it gives zero. Even reads of one value need one thread at a time.
class SValue : public KindGetters<SValue> {
public:
    using DataType = ValueKind;

    static const SValue nil;

    template <class T>
    static SValue Ctor(const T& value);

    /// Any kind of text is stored as a std::string. A null reference leaves a value that has a kind but holds nothing.
    template <class T>
    void Set(const T& value)
    {
        *this = Ctor(value);
    }

    /// Makes the value Null, and empties a dataset that it holds, for all who share that dataset. Setting, assigning
    /// and destroying leave the dataset alone.
    void Reset();

    DataType Type() const { return m_type; }
    bool HasValue() const { return m_type != DataType::Null; }
    PODValue GetRawData() const { return m_payload; }

    /// The type that the value was stored as; null when there is no value.
    const std::type_info* GetCSType() const { return TypeID(m_type).ToType(); }

    /// The exact read: a value only as the type it was stored as, an object as any class that it is.
    template <class T>
    T Get() const
    {
        std::optional<T> value = Find<T>();
        return value ? std::move(*value) : ZeroValue<T>();
    }

    /// As Get, but tells a zero from nothing.
    template <class T>
    std::optional<T> Find() const;

    template <class T>
    bool IsTypeOf() const
    {
        return Find<T>().has_value();
    }

    /// The lenient read: converts among numbers, vectors and colours (see ConvertKind), and is Get for other types.
    template <class T>
    T As() const
    {
        if constexpr (PlainKind<T>) {
            return m_type == kKindOf<T> ? m_payload.As<T>() : ConvertKind<T>(m_type, m_payload);
        } else {
            return Get<T>();
        }
    }

    /// An enumeration's value as the integer under it. Any other value is returned as it is.
    SValue WithoutEnumType() const;

    /// "Int32 : 5", or "5".
    std::string ToString(bool withPrefix = true) const;

    /// The same type and the same bits, so 0.0 differs from -0.0. Null equals nothing, not even Null.
    bool Equals(const SValue& other) const;

    /// As and Set, in the form of functions.
    template <class T>
    struct Reader {
        static T invoke(const SValue& value) { return value.As<T>(); }
    };

    template <class T>
    struct Writer {
        static SValue invoke(const T& value) { return Ctor(value); }
        static void invokeByRef(const T& value, SValue& target) { target.Set(value); }
    };

private:
    template <class T>
    void Store(const T& value);

    template <class Reference>
    std::optional<Reference> FindObject() const;

    template <class T>
    bool IsStoredAs() const
    {
        return TypeID(m_type) == TypeTraits<T>::ID();
    }

    DataType m_type = DataType::Null;
    // Mutable because a read lets go of an object that it finds recycled.
    mutable PODValue m_payload;
    mutable AnyObject m_reference;
};

template <class T>
SValue SValue::Ctor(const T& value)
{
    SValue result;
    if constexpr (std::is_same_v<T, SValue>) {
        result = value;
    } else if constexpr (std::is_null_pointer_v<T>) {
        result.m_type = DataType::Object;
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        result.m_type = DataType::String;
        result.m_reference = value ? AnyObject::Of(*value) : nullptr;
    } else if constexpr (std::is_pointer_v<T> && std::is_convertible_v<const T&, std::string_view>) {
        // A null C string is text that is absent, as a null optional is.
        result.m_type = DataType::String;
        result.m_reference = value ? AnyObject::Of(std::string(value)) : nullptr;
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        result.m_type = DataType::String;
        result.m_reference = AnyObject::Of(std::string(value));
    } else {
        result.Store(value);
    }
    return result;
}

template <class T>
void SValue::Store(const T& value)
{
    m_type = TypeTraits<T>::ID().ToKind();
    if constexpr (TypeTraits<T>::FitsPayload) {
        m_payload = PODValue::Of(value);
    } else if constexpr (TypeTraits<T>::IsRefable) {
        if (const ID64 id = value ? value->GetRefID() : ID64::Zero; id != ID64::Zero) {
            m_payload = PODValue::Of(id);
            m_reference = value;
        }
    } else {
        m_reference = AnyObject::Of(value);
    }
}

template <class T>
std::optional<T> SValue::Find() const
{
    if constexpr (std::is_same_v<T, SValue>) {
        return *this;
    } else if constexpr (std::is_same_v<T, AnyObject>) {
        return m_reference ? std::optional(m_reference) : std::nullopt;
    } else if constexpr (ObjectReference<T>) {
        return FindObject<T>();
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>) {
        const std::string* text = m_reference.FindValue<std::string>();
        return text ? std::optional<T>(std::in_place, *text) : std::nullopt;
    } else if constexpr (TypeTraits<T>::FitsPayload) {
        static_assert(!std::is_convertible_v<T, std::string_view>, "text is read as std::string");
        return IsStoredAs<T>() ? std::optional<T>(std::in_place, m_payload.As<T>()) : std::nullopt;
    } else {
        const T* copy = IsStoredAs<T>() ? m_reference.FindValue<T>() : nullptr;
        return copy ? std::optional<T>(std::in_place, *copy) : std::nullopt;
    }
}

template <class Reference>
std::optional<Reference> SValue::FindObject() const
{
    Reference object = m_reference.As<Reference>();
    if (!object) {
        return std::nullopt;
    }
    if constexpr (TypeTraits<Reference>::IsRefable) {
        const ID64 storedId = m_payload.As<ID64>();
        if (storedId == ID64::Zero || storedId != object->GetRefID()) {
            if (IsStoredAs<Reference>()) {
                m_reference = nullptr;
                m_payload = {};
            }
            return std::nullopt;
        }
    }
    return object;
}

} // namespace OrvenKit
