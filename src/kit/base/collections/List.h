#pragma once

#include "kit/base/collections/CollectionErrors.h"
#include "kit/base/collections/IndexIterator.h"
#include "kit/base/collections/ListExtra.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace OrvenKit {

/// The growable array. Every index is checked, those of a range-for included. Spare slots hold `T{}`, so `T` needs
/// a default constructor. References to elements last until the list grows.
template <class T>
class List {
public:
    using value_type = T;
    static constexpr int32_t DefaultCapacity = 4;

    List() = default;
    /// An empty list with room for `capacity` elements.
    explicit List(int32_t capacity)
    {
        CollectionErrors::CheckNotNegative(capacity, "capacity");
        SetCapacity(capacity);
    }
    List(std::initializer_list<T> items) { Fill(items); }
    List(const std::vector<T>& items) { Fill(items); }
    List(const List& other) { Fill(other); }
    List(List&& other) noexcept { Swap(other); }
    List& operator=(List other) noexcept
    {
        Swap(other);
        return *this;
    }

    /// A list of the elements of any sized range.
    template <class Range>
    static List From(const Range& items)
    {
        List list;
        list.Fill(items);
        return list;
    }

    int32_t Count() const { return m_count; }
    int32_t Capacity() const { return m_capacity; }
    /// Reallocates to exactly `capacity` slots, which must hold the elements.
    void SetCapacity(int32_t capacity)
    {
        if (capacity < m_count) {
            CollectionErrors::OutOfRange("capacity");
        }
        if (capacity == m_capacity) {
            return;
        }
        auto items = capacity > 0 ? std::make_unique<T[]>(static_cast<size_t>(capacity)) : nullptr;
        std::move(data(), data() + m_count, items.get());
        m_items = std::move(items);
        m_capacity = capacity;
    }

    T& operator[](int64_t index)
    {
        CollectionErrors::CheckIndex(index, m_count);
        return data()[index];
    }
    const T& operator[](int64_t index) const
    {
        CollectionErrors::CheckIndex(index, m_count);
        return data()[index];
    }
    T& Back() { return (*this)[m_count - 1]; }
    const T& Back() const { return (*this)[m_count - 1]; }

    void Add(T item)
    {
        GrowIfNeeded();
        data()[m_count++] = std::move(item);
    }
    template <class Range>
    void AddRange(const Range& items)
    {
        for (const auto& item : items) {
            Add(item);
        }
    }
    void Insert(int32_t index, T item)
    {
        CollectionErrors::CheckIndex(index, m_count + 1);
        Add(std::move(item));
        std::rotate(data() + index, data() + m_count - 1, data() + m_count);
    }

    /// The slot behind the last element, to be filled in place and then committed with `Advance`.
    T& PreAdd()
    {
        GrowIfNeeded();
        m_spareSlotsLent = true;
        return data()[m_count];
    }
    void Advance()
    {
        GrowIfNeeded();
        ++m_count;
    }
    /// All `Capacity()` slots, for a producer that writes them directly and then calls `SetInternalCount`.
    std::span<T> InternalData()
    {
        m_spareSlotsLent = true;
        return {data(), static_cast<size_t>(m_capacity)};
    }
    void SetInternalCount(int32_t count)
    {
        CollectionErrors::CheckIndex(count, m_capacity + 1);
        m_spareSlotsLent = true;
        m_count = count;
    }

    /// Removes the first equal element.
    bool Remove(const T& item)
    {
        const int32_t index = IndexOf(item);
        if (index >= 0) {
            RemoveAt(index);
        }
        return index >= 0;
    }
    void RemoveAt(int32_t index)
    {
        CollectionErrors::CheckIndex(index, m_count);
        RemoveRange(index, 1);
    }
    void RemoveRange(int32_t index, int32_t count)
    {
        CheckRange(index, count);
        std::rotate(data() + index, data() + index + count, data() + m_count);
        // One at a time, so that an element's destructor finds the list in order.
        for (int32_t i = 0; i < count && m_count > 0; ++i) {
            PopBack();
        }
    }
    T PopBack()
    {
        T last = std::exchange(Back(), T{});
        --m_count;
        return last;
    }
    template <class Match>
    int32_t RemoveAll(Match&& match)
    {
        return ListExtra::RemoveAll(*this, match);
    }
    /// Keeps the storage.
    void Clear()
    {
        RemoveRange(0, m_count);
        if (std::exchange(m_spareSlotsLent, false)) {
            std::generate(data() + m_count, data() + m_capacity, [] { return T{}; });
        }
    }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    int32_t IndexOf(const T& item) const
    {
        return FindIndex([&item](const T& element) { return element == item; });
    }
    template <class Match>
    int32_t FindIndex(Match&& match) const
    {
        return ListExtra::FindIndex(*this, match);
    }
    /// A copy of the first matching element, or `T{}`.
    template <class Match>
    T Find(Match&& match) const
    {
        const int32_t index = FindIndex(match);
        return index >= 0 ? (*this)[index] : T{};
    }

    /// Stable. `less` is a strict order.
    template <class Less = std::less<>>
    void Sort(Less less = {})
    {
        std::stable_sort(begin(), end(), less);
    }
    void Reverse() { std::reverse(data(), data() + m_count); }

    std::vector<T> ToArray() const { return {data(), data() + m_count}; }
    operator std::span<const T>() const { return {data(), size()}; }
    bool operator==(const List& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

    // What range-for and generic code expect of a sequence.
    auto begin() { return IndexIterator(*this, 0); }
    auto end() { return IndexIterator(*this, m_count); }
    auto begin() const { return IndexIterator(*this, 0); }
    auto end() const { return IndexIterator(*this, m_count); }
    T* data() { return m_items.get(); }
    const T* data() const { return m_items.get(); }
    size_t size() const { return static_cast<size_t>(m_count); }
    bool empty() const { return m_count == 0; }
    void push_back(T item) { Add(std::move(item)); }
    void reserve(size_t capacity) { SetCapacity(std::max(m_capacity, static_cast<int32_t>(capacity))); }

private:
    void GrowIfNeeded()
    {
        if (m_count == m_capacity) [[unlikely]] {
            SetCapacity(std::max(m_capacity * 2, DefaultCapacity));
        }
    }
    void CheckRange(int32_t index, int32_t count) const
    {
        CollectionErrors::CheckNotNegative(index, "index");
        CollectionErrors::CheckNotNegative(count, "count");
        if (count > m_count - index) {
            CollectionErrors::BadArgument("index and count exceed length of list");
        }
    }
    template <class Range>
    void Fill(const Range& items)
    {
        reserve(std::size(items));
        AddRange(items);
    }
    void Swap(List& other) noexcept
    {
        std::swap(m_items, other.m_items);
        std::swap(m_count, other.m_count);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_spareSlotsLent, other.m_spareSlotsLent);
    }

    std::unique_ptr<T[]> m_items;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
    bool m_spareSlotsLent = false;
};

} // namespace OrvenKit
