#pragma once

#include <concepts>
#include <string>
#include <tuple>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Shared.h"
#include "kit/base/Kit.h"

namespace OrvenKit {
namespace Detail {

template <class T>
struct Referent {};
template <class T>
struct Referent<Shared<T>> : std::type_identity<T> {};
template <class T>
struct Referent<Ref<T>> : std::type_identity<T> {};

/// The standard containers and tuples declare `==` whether or not their elements have one.
template <class T>
constexpr bool CanCompare()
{
    if constexpr (!std::equality_comparable<T>) {
        return false;
    } else if constexpr (requires { requires !std::is_same_v<typename T::value_type, T>; }) {
        return CanCompare<typename T::value_type>();
    } else if constexpr (requires { std::tuple_size<T>::value; }) {
        return []<size_t... I>(std::index_sequence<I...>) {
            return (CanCompare<std::remove_cvref_t<std::tuple_element_t<I, T>>>() && ...);
        }(std::make_index_sequence<std::tuple_size_v<T>>());
    } else {
        return true;
    }
}

} // namespace Detail

/// A Shared<T> or a Ref<T>.
template <class T>
concept ObjectReference = requires { typename Detail::Referent<T>::type; };

template <ObjectReference T>
using ReferentOf = typename Detail::Referent<T>::type;

/// Refers to an object of any class: a Shared one, which it keeps alive; an engine object, which it does not; or its
/// own unchanging copy of a value. Copies refer to the same object.
class AnyObject {
public:
    AnyObject() = default;
    AnyObject(std::nullptr_t) {}

    template <class T>
    AnyObject(Shared<T> object)
        : m_operations(&kOperations<T, false>), m_object(std::const_pointer_cast<std::remove_const_t<T>>(object))
    {}

    template <class T>
    AnyObject(Ref<T> object) : m_engineObject(object ? Ref<Object>(object) : nullptr)
    {}

    /// Refers to the object if `value` is a reference, and else to a copy of `value`.
    template <class T>
    static AnyObject Of(T value)
    {
        if constexpr (ObjectReference<T> || std::is_same_v<T, AnyObject> || std::is_null_pointer_v<T>) {
            return value;
        } else {
            AnyObject copy;
            copy.m_operations = &kOperations<T, true>;
            copy.m_object = std::make_shared<T>(std::move(value));
            return copy;
        }
    }

    /// False when empty, and once an engine object has been destroyed.
    explicit operator bool() const { return m_object || m_engineObject; }

    /// The object as a Shared<T> or Ref<T>; null when it is no T.
    template <ObjectReference Reference>
    Reference As() const
    {
        using T = ReferentOf<Reference>;
        if constexpr (std::is_same_v<Reference, Ref<T>>) {
            return dynamic_cast<T*>(m_engineObject.get());
        } else {
            auto* object = static_cast<T*>(FindShared(typeid(T), !std::is_const_v<T>));
            return object ? std::shared_ptr<T>(m_object, object) : nullptr;
        }
    }

    /// The copied value, if it is exactly a T.
    template <class T>
    const T* FindValue() const
    {
        const bool holdsT = m_object && m_operations->isCopy && m_operations->type == &typeid(T);
        return holdsT ? static_cast<const T*>(m_object.get()) : nullptr;
    }

    /// Where the whole object lies, or null. It identifies the object only while the object lives.
    const void* address() const
    {
        return m_object ? m_operations->locate(m_object.get()).address : m_engineObject.get();
    }

    /// The object's own ToString(), or the name of its class. Empty when there is no object.
    std::string ToString() const;

    /// Objects are compared by identity, copied values by their own `==` where they have one.
    bool operator==(const AnyObject& other) const;

private:
    struct Instance {
        const std::type_info* type;
        void* address;
    };

    struct Operations {
        /// Compared by address: `==` goes by name, and takes two files' private types of one name for the same.
        const std::type_info* type;
        bool isCopy;
        bool isConst;
        /// The whole object, of which the stored pointer may see only a base.
        Instance (*locate)(void* object);
        bool (*equalCopies)(const void* a, const void* b);
        std::string (*toString)(void* object);
    };

    template <class T>
    static Instance Locate(void* object)
    {
        if constexpr (std::is_polymorphic_v<T>) {
            T& typed = *static_cast<T*>(object);
            return {&typeid(typed), dynamic_cast<void*>(&typed)};
        } else {
            return {&typeid(T), object};
        }
    }

    template <class T, bool IsCopy>
    static bool EqualCopies(const void* a, const void* b)
    {
        if constexpr (IsCopy) {
            if constexpr (Detail::CanCompare<T>()) {
                return *static_cast<const T*>(a) == *static_cast<const T*>(b);
            }
        }
        return a == b;
    }

    template <class T>
    static std::string TextOf(void* object)
    {
        const T& typed = *static_cast<const T*>(object);
        if constexpr (std::is_same_v<T, std::string>) {
            return typed;
        } else if constexpr (requires { std::string(typed.ToString()); }) {
            return std::string(typed.ToString());
        } else {
            return Types::ReadableName(*Locate<T>(object).type);
        }
    }

    template <class T, bool IsCopy, class Plain = std::remove_const_t<T>>
    static constexpr Operations kOperations = {
        &typeid(T), IsCopy, std::is_const_v<T>, &Locate<Plain>, &EqualCopies<Plain, IsCopy>, &TextOf<Plain>};

    void* FindShared(const std::type_info& type, bool forWriting) const;

    const Operations* m_operations = nullptr;
    std::shared_ptr<void> m_object;
    Ref<Object> m_engineObject;
};

} // namespace OrvenKit
