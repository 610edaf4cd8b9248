#pragma once

#include "engine/core/Errors.h"
#include "kit/base/runtime/refs/IRefable.h"

#include <concepts>
#include <cstddef>

namespace OrvenKit {

/// A weak handle to an `IRefable`. It yields the object only while that exists and carries the id it had when the
/// handle was made: after release, reuse or destruction the handle tests false and `->` throws.
///
/// All empty and stale handles are equal and hash to 0, so a handle makes a poor key.
template <class T>
class HandleRef {
public:
    HandleRef() = default;
    HandleRef(std::nullptr_t) {}
    HandleRef(T* object) : HandleRef(object != nullptr ? object->GetRefID() : ID64::Zero, object) {}

    HandleRef(ID64 instId, T* object)
    {
        if (object != nullptr && instId != ID64::Zero) {
            m_instId = instId;
            m_ref = object;
            m_anchor = object->refAnchor();
        }
    }

    /// From a Shared, a Ref or another handle.
    template <class Pointer>
        requires(!std::same_as<Pointer, HandleRef>) && requires(const Pointer& pointer) {
            { pointer.get() } -> std::convertible_to<T*>;
        }
    HandleRef(const Pointer& pointer) : HandleRef(static_cast<T*>(pointer.get()))
    {}

    static HandleRef Null() { return {}; }

    /// The object, or null. Good as a local only.
    T* refvalue() const
    {
        if (m_anchor && !m_anchor->Carries(m_instId)) {
            m_anchor.reset();
        }
        return m_anchor ? m_ref : nullptr;
    }

    T* get() const { return refvalue(); }
    bool IsNull() const { return refvalue() == nullptr; }
    explicit operator bool() const { return !IsNull(); }

    T* operator->() const
    {
        T* object = refvalue();
        if (object == nullptr) [[unlikely]] {
            Engine::ThrowNullReference(typeid(T*));
        }
        return object;
    }

    T& operator*() const { return *operator->(); }

    void Reset() { *this = {}; }

    bool operator==(const HandleRef& other) const { return refvalue() == other.refvalue(); }
    int32_t GetHashCode() const { return IsNull() ? 0 : m_instId.GetHashCode(); }

private:
    ID64 m_instId;
    T* m_ref = nullptr;
    /// Dropped once the handle is seen to be stale, so that it stays so even if the id came back.
    mutable std::shared_ptr<const RefAnchor> m_anchor;
};

template <class T>
HandleRef<T> MakeRef(T* object)
{
    return object;
}

template <class Pointer>
auto MakeRef(const Pointer& pointer) -> decltype(MakeRef(pointer.get()))
{
    return pointer.get();
}

} // namespace OrvenKit
