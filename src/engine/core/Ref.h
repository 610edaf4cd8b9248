#pragma once

#include "engine/core/Errors.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace Engine {

class Object;

/// A slot of the object table, and which of the slot's successive tenants is meant. Slot 0 is never used.
struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;

    constexpr uint64_t packed() const { return uint64_t{generation} << 32 | slot; }
    constexpr auto operator<=>(const ObjectId&) const = default;
};

namespace Detail {

struct ObjectSlot {
    Object* object;
    uint32_t generation;
    uint32_t nextFree;
};

/// Of fixed size so that it never moves; pages that are never touched cost nothing.
constexpr uint32_t kObjectSlotCount = 1U << 21;
extern ObjectSlot g_objectSlots[kObjectSlotCount];

} // namespace Detail

/// A reference to an engine object, which the engine owns. Once the object is destroyed the reference tests false,
/// equals nullptr and throws from `->`, but it keeps its identity and stays good as a key.
template <class T>
class Ref {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    Ref(T* object) : m_id(object ? object->objectId() : ObjectId{}) {}

    template <class U>
        requires(!std::is_same_v<U, T> && (std::is_same_v<T, Object> || std::is_convertible_v<U*, T*>))
    constexpr Ref(Ref<U> other) : m_id(other.objectId())
    {}

    /// The object, or null. The pointer is good until the end of the frame.
    T* get() const { return static_cast<T*>(Resolve()); }

    T* operator->() const
    {
        T* object = get();
        if (!object) [[unlikely]] {
            ThrowNullReference(typeid(T*));
        }
        return object;
    }

    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Resolve() != nullptr; }

    /// Whether it was ever given an object, alive or not.
    constexpr bool isSet() const { return m_id.slot != 0; }
    constexpr ObjectId objectId() const { return m_id; }

    /// The same object as a `U`, or null when it is not one.
    template <class U>
    Ref<U> As() const
    {
        T* object = get();
        return object ? object->template As<U>() : nullptr;
    }

    bool operator==(std::nullptr_t) const { return Resolve() == nullptr; }
    bool operator==(const T* object) const { return get() == object; }

    template <class U>
    constexpr bool operator==(const Ref<U>& other) const
    {
        return m_id == other.objectId();
    }

    template <class U>
    constexpr auto operator<=>(const Ref<U>& other) const
    {
        return m_id <=> other.objectId();
    }

private:
    Object* Resolve() const
    {
        const Detail::ObjectSlot& slot = Detail::g_objectSlots[m_id.slot];
        return slot.generation == m_id.generation ? slot.object : nullptr;
    }

    ObjectId m_id;
};

} // namespace Engine

template <class T>
struct std::hash<Engine::Ref<T>> {
    size_t operator()(const Engine::Ref<T>& ref) const noexcept { return ref.objectId().packed(); }
};
