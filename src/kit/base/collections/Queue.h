#pragma once

#include "kit/base/collections/CollectionErrors.h"
#include "kit/base/collections/IndexIterator.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace OrvenKit {

/// First in, first out, on a ring that doubles when full. `DequeueEnd` makes it a stack as well. Indexes and
/// range-for run from the oldest element to the newest. `T` needs a default constructor.
template <class T>
class Queue {
public:
    using value_type = T;

    /// A walk that ends early, without an error, when elements leave the queue meanwhile.
    class Iterator {
    public:
        explicit Iterator(const Queue& queue) : m_queue(&queue) {}

        explicit operator bool() const { return m_ordinal < m_queue->Count(); }
        T Value() const { return *this ? (*m_queue)[m_ordinal] : T{}; }
        Iterator& Next()
        {
            m_ordinal += *this ? 1 : 0;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const Queue* m_queue;
        int32_t m_ordinal = 0;
    };

    Queue() = default;
    /// An empty queue with room for `count` elements.
    explicit Queue(int32_t count)
    {
        CollectionErrors::CheckNotNegative(count, "count");
        SetCapacity(count);
    }
    Queue(const Queue& other) : Queue(other.Count())
    {
        for (const T& item : other) {
            Enqueue(item);
        }
    }
    Queue(Queue&& other) noexcept { Swap(other); }
    Queue& operator=(Queue other) noexcept
    {
        Swap(other);
        return *this;
    }

    int32_t Count() const { return m_count; }
    int32_t Capacity() const { return m_capacity; }

    void Enqueue(T item)
    {
        if (m_count == m_capacity) [[unlikely]] {
            SetCapacity(std::max(m_capacity * 2, kMinCapacity));
        }
        m_ring[SlotOf(m_count++)] = std::move(item);
    }
    /// Takes the oldest element. Throws when there is none, as do `DequeueEnd` and `Peek`.
    T Dequeue()
    {
        T item = std::exchange(Peek(), T{});
        m_head = SlotOf(1);
        --m_count;
        return item;
    }
    /// Takes the newest element.
    T DequeueEnd()
    {
        CheckNotEmpty();
        return std::exchange(m_ring[SlotOf(--m_count)], T{});
    }
    T& Peek()
    {
        CheckNotEmpty();
        return m_ring[m_head];
    }
    const T& Peek() const
    {
        CheckNotEmpty();
        return m_ring[m_head];
    }
    /// The oldest element, or `T{}`.
    T First() const { return empty() ? T{} : Peek(); }

    T& operator[](int64_t ordinal)
    {
        CollectionErrors::CheckIndex(ordinal, m_count);
        return m_ring[SlotOf(static_cast<int32_t>(ordinal))];
    }
    const T& operator[](int64_t ordinal) const { return const_cast<Queue&>(*this)[ordinal]; }
    bool Contains(const T& item) const { return std::find(begin(), end(), item) != end(); }

    /// Room for `count` elements at least, by the same doubling as a full queue grows by, so that room taken ahead
    /// costs no more steps than the growth it saves.
    void Reserve(int32_t count)
    {
        if (count > m_capacity) {
            SetCapacity(std::max({count, m_capacity * 2, kMinCapacity}));
        }
    }
    /// Keeps the storage.
    void Clear()
    {
        while (!empty()) {
            Dequeue();
        }
    }
    /// Gives the spare slots back when they are more than a tenth of the storage.
    void TrimExcess()
    {
        if (m_capacity * kTrimThreshold > m_count) {
            SetCapacity(m_count);
        }
    }
    void CopyTo(std::span<T> array, int32_t index) const
    {
        for (const T& item : *this) {
            CollectionErrors::CheckIndex(index, std::ssize(array));
            array[index++] = item;
        }
    }

    Iterator Begin() const { return Iterator(*this); }

    auto begin() { return IndexIterator(*this, 0); }
    auto end() { return IndexIterator(*this, m_count); }
    auto begin() const { return IndexIterator(*this, 0); }
    auto end() const { return IndexIterator(*this, m_count); }
    size_t size() const { return static_cast<size_t>(m_count); }
    bool empty() const { return m_count == 0; }

private:
    static constexpr int32_t kMinCapacity = 4;
    static constexpr double kTrimThreshold = 0.9;

    int32_t SlotOf(int32_t ordinal) const
    {
        const int32_t slot = m_head + ordinal;
        return slot < m_capacity ? slot : slot - m_capacity;
    }
    void CheckNotEmpty() const
    {
        if (empty()) [[unlikely]] {
            CollectionErrors::BadOperation("The queue is empty.");
        }
    }
    void SetCapacity(int32_t capacity)
    {
        auto ring = capacity > 0 ? std::make_unique<T[]>(static_cast<size_t>(capacity)) : nullptr;
        std::move(begin(), end(), ring.get());
        m_ring = std::move(ring);
        m_capacity = capacity;
        m_head = 0;
    }
    void Swap(Queue& other) noexcept
    {
        std::swap(m_ring, other.m_ring);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_head, other.m_head);
        std::swap(m_count, other.m_count);
    }

    std::unique_ptr<T[]> m_ring;
    int32_t m_capacity = 0;
    int32_t m_head = 0;
    int32_t m_count = 0;
};

} // namespace OrvenKit
