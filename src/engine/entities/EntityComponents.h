#pragma once

#include "engine/entities/Entity.h"
#include "engine/platform/RoomAllocator.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Any copyable, default-constructible type can be a component, and an empty struct is a tag. A type that declares
// `static constexpr bool kOutlivesEntity = true` is a cleanup component: it is not cloned, and a destroyed entity
// keeps it, and goes on existing, until it is removed.

namespace Engine {

/// An entity to clone from. Queries skip it unless they ask for this tag; its clones do not get the tag.
struct PrototypeTag {};

/// Set by `EntityWorld::SetEnabled`. Queries skip the entity unless they ask for this tag.
struct DisabledTag {};

/// A destroyed entity that only its cleanup components keep.
struct DestroyedTag {
    static constexpr bool kOutlivesEntity = true;
};

/// The entity made from the scene object's parent.
struct ParentLink {
    Entity parent;
};

/// Out of line, so that a buffer's index costs a compare where it is read, and inlines there, while the message is
/// made only when it fails.
[[noreturn]] void ThrowBadBufferIndex(int32_t index, int32_t size);

/// A component that is a growable list of plain values. Its first items live inside the component, so that a short
/// list is made, copied and moved without the heap: as many as fit in 32 bytes, or the number that the item type asks
/// for with `static constexpr int32_t kItemsInPlace`. Past them the list moves to the heap, and stays there until it
/// is destroyed or cleared by assignment; a large room is address space (`RoomAllocator`), which takes memory only as
/// it is written, so that a list reserved for the most it may hold costs what it holds. A bad index throws.
template <class T>
class EntityBuffer {
    static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>,
                  "A buffer's items are plain values");

public:
    static constexpr int32_t kInPlace = [] {
        if constexpr (requires { T::kItemsInPlace; }) {
            return static_cast<int32_t>(T::kItemsInPlace);
        } else {
            return static_cast<int32_t>(std::max<size_t>(1, 32 / sizeof(T)));
        }
    }();
    static_assert(kInPlace > 0);

    // The room in place is left as it is until items are written to it.
    EntityBuffer() noexcept {}
    EntityBuffer(const EntityBuffer& other) { Assign(other); }
    EntityBuffer(EntityBuffer&& other) noexcept { Take(other); }
    EntityBuffer& operator=(const EntityBuffer& other)
    {
        if (this != &other) {
            Assign(other);
        }
        return *this;
    }
    EntityBuffer& operator=(EntityBuffer&& other) noexcept
    {
        if (this != &other) {
            if (other.m_heap) {
                Release();
                Take(other);
            } else {
                // Items in place are copied, and this keeps whatever room it had.
                Assign(other);
                other.m_size = 0;
            }
        }
        return *this;
    }
    ~EntityBuffer() { Release(); }

    int32_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    /// How many items fit before the list grows.
    int32_t capacity() const { return m_capacity; }

    T& operator[](int32_t index) { return data()[Checked(index)]; }
    const T& operator[](int32_t index) const { return data()[Checked(index)]; }

    void Add(T item)
    {
        MakeRoom(m_size + 1);
        data()[m_size++] = item;
    }

    void Resize(int32_t size, T filler = {})
    {
        if (size < 0) {
            throw std::length_error("A buffer's size cannot be negative");
        }
        MakeRoom(size);
        std::fill(data() + m_size, data() + std::max(size, m_size), filler);
        m_size = size;
    }

    /// Makes room for that many items, so that the list grows no more until it holds them.
    void Reserve(int32_t capacity)
    {
        if (capacity > m_capacity) {
            Grow(capacity);
        }
    }

    /// Keeps the room, in place or on the heap.
    void Clear() { m_size = 0; }

    void RemoveAt(int32_t index)
    {
        T* gap = data() + Checked(index);
        std::copy(gap + 1, data() + m_size, gap);
        --m_size;
    }

    /// Moves the last item into the gap.
    void RemoveAtSwapBack(int32_t index)
    {
        data()[Checked(index)] = data()[m_size - 1];
        --m_size;
    }

    std::span<T> items() { return {data(), static_cast<size_t>(m_size)}; }
    std::span<const T> items() const { return {data(), static_cast<size_t>(m_size)}; }
    T* begin() { return data(); }
    T* end() { return data() + m_size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_size; }

private:
    T* data() { return m_heap ? m_heap : reinterpret_cast<T*>(m_place); }
    const T* data() const { return m_heap ? m_heap : reinterpret_cast<const T*>(m_place); }

    int32_t Checked(int32_t index) const
    {
        if (index < 0 || index >= m_size) [[unlikely]] {
            ThrowBadBufferIndex(index, m_size);
        }
        return index;
    }

    /// Grows by half at least, as a list that keeps growing should.
    void MakeRoom(int32_t size)
    {
        if (size > m_capacity) {
            Grow(std::max(size, m_capacity + m_capacity / 2 + 1));
        }
    }

    void Grow(int32_t capacity)
    {
        T* heap = RoomAllocator<T>().allocate(static_cast<size_t>(capacity));
        std::memcpy(static_cast<void*>(heap), data(), sizeof(T) * static_cast<size_t>(m_size));
        Release();
        m_heap = heap;
        m_capacity = capacity;
    }

    void Release()
    {
        if (m_heap) {
            RoomAllocator<T>().deallocate(m_heap, static_cast<size_t>(m_capacity));
            m_heap = nullptr;
            m_capacity = kInPlace;
        }
    }

    /// Copies the other's items, growing only when they do not fit in the room this has.
    void Assign(const EntityBuffer& other)
    {
        m_size = 0;
        Reserve(other.m_size);
        std::memcpy(static_cast<void*>(data()), other.data(), sizeof(T) * static_cast<size_t>(other.m_size));
        m_size = other.m_size;
    }

    /// Takes the other's heap, or copies its items in place; the other is left empty, in place.
    void Take(EntityBuffer& other)
    {
        if (other.m_heap) {
            m_heap = std::exchange(other.m_heap, nullptr);
            m_capacity = std::exchange(other.m_capacity, kInPlace);
        } else {
            std::memcpy(static_cast<void*>(m_place), other.m_place, sizeof(T) * static_cast<size_t>(other.m_size));
        }
        m_size = std::exchange(other.m_size, 0);
    }

    alignas(T) std::byte m_place[sizeof(T) * kInPlace];
    T* m_heap = nullptr;
    int32_t m_size = 0;
    int32_t m_capacity = kInPlace;
};

/// The other entities of a converted hierarchy. They are cloned, enabled, disabled and destroyed with this one.
struct AttachedEntities {
    std::vector<Entity> entities;
};

/// A value that the world stores once for all the entities that hold it, and frees with the last of them. Set it with
/// `EntityWorld::SetShared`.
template <class T>
struct SharedComponent {
    std::shared_ptr<const T> value;
};

} // namespace Engine
