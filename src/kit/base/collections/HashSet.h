#pragma once

#include "kit/base/collections/KeyComparer.h"
#include "kit/base/collections/SlotTable.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace OrvenKit {

/// The table sizes of `HashSet`: primes, filled completely.
struct HashSetLayout {
    static TableSize Grow(TableSize size);

    template <class Entry>
    static const Entry& KeyOf(const Entry& entry)
    {
        return entry;
    }
};

/// A set of distinct elements. Like `Dictionary` it is walked in slot order and may change during a walk.
template <class T, class Comparer = KeyComparer<T>>
class HashSet {
    using Table = SlotTable<T, Comparer, HashSetLayout>;

public:
    using value_type = T;
    using Argument = typename Comparer::Argument;
    using Iterator = typename Table::template Cursor<const T>;

    HashSet() = default;
    explicit HashSet(Comparer comparer) : m_table(std::move(comparer)) {}
    HashSet(std::initializer_list<T> items)
    {
        for (const T& item : items) {
            Add(item);
        }
    }

    int32_t Count() const { return m_table.Count(); }
    /// How many elements fit before the next growth.
    int32_t Capacity() const { return m_table.size().slots; }

    /// False when an equal element is present.
    bool Add(const Argument& item)
    {
        const uint32_t hash = m_table.HashOf(item);
        if (m_table.Find(item, hash) != nullptr) {
            return false;
        }
        m_table.Insert(hash, item);
        return true;
    }
    bool Remove(const Argument& item) { return m_table.Remove(item); }
    bool Contains(const Argument& item) const { return m_table.Find(item) != nullptr; }
    /// Keeps the storage.
    void Clear() { m_table.Clear(); }

    /// Passes a copy of each element, so `func` may remove it and go on using it.
    template <class Func>
    void ForEach(Func&& func) const
    {
        for (T item : *this) {
            func(item);
        }
    }

    Iterator begin() const { return m_table.template Begin<const T>(); }
    Iterator end() const { return {}; }
    size_t size() const { return static_cast<size_t>(Count()); }
    bool empty() const { return Count() == 0; }

private:
    Table m_table;
};

} // namespace OrvenKit
