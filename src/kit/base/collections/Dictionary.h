#pragma once

#include "kit/base/collections/CollectionErrors.h"
#include "kit/base/collections/KeyComparer.h"
#include "kit/base/collections/List.h"
#include "kit/base/collections/SlotTable.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

namespace OrvenKit {

/// The table sizes of `Dictionary`: primes, filled to nine tenths.
struct DictionaryLayout {
    static TableSize ForCapacity(int32_t capacity);
    static TableSize Grow(TableSize size);

    template <class Entry>
    static const auto& KeyOf(const Entry& entry)
    {
        return entry.first;
    }
};

/// The hash map. `for (auto& [key, value] : map)` walks it in slot order: the order of insertion, except that a
/// new entry takes the slot that was vacated last.
///
/// Anything may be added or removed during a walk. Entries never move, so references to them survive growth; a
/// removed entry reads as defaults. Keys and values need default constructors.
template <class TKey, class TValue, class Comparer = KeyComparer<TKey>>
class Dictionary {
    using Table = SlotTable<std::pair<const TKey, TValue>, Comparer, DictionaryLayout>;

public:
    using value_type = std::pair<const TKey, TValue>;
    using KeyArgument = typename Comparer::Argument;
    /// May be kept from one frame to the next: `for (auto it = map.Begin(); it; it.Next())`.
    using Iterator = typename Table::template Cursor<value_type>;
    using ConstIterator = typename Table::template Cursor<const value_type>;

    Dictionary() = default;
    explicit Dictionary(int32_t capacity, Comparer comparer = {}) : m_table(std::move(comparer))
    {
        m_table.Resize(DictionaryLayout::ForCapacity(capacity));
    }
    Dictionary(std::initializer_list<value_type> entries)
    {
        for (const auto& [key, value] : entries) {
            Add(key, value);
        }
    }

    int32_t Count() const { return m_table.Count(); }
    /// How many entries fit before the next growth.
    int32_t Capacity() const { return m_table.size().slots; }
    /// Room for `count` entries, made now: adding up to that many takes nothing from the heap.
    void Reserve(int32_t count)
    {
        if (count > Capacity()) {
            m_table.Resize(DictionaryLayout::ForCapacity(count));
        }
        m_table.MakeSlots(count);
    }

    /// Throws when the key is present.
    TValue& Add(const KeyArgument& key, TValue value)
    {
        const uint32_t hash = m_table.HashOf(key);
        if (m_table.Find(key, hash) != nullptr) {
            CollectionErrors::BadArgument("An element with the same key already exists in the dictionary.");
        }
        return m_table.Insert(hash, key, std::move(value)).second;
    }
    /// False, and no change, when the key is present.
    bool TryAdd(const KeyArgument& key, TValue value)
    {
        if (ContainsKey(key)) {
            return false;
        }
        Add(key, std::move(value));
        return true;
    }
    /// Adds or replaces; a replaced entry keeps its place.
    void Set(const KeyArgument& key, TValue value) { std::swap(GetOrAdd(key), value); }
    /// The key's value, added as `TValue{}` when absent.
    TValue& GetOrAdd(const KeyArgument& key)
    {
        const uint32_t hash = m_table.HashOf(key);
        value_type* entry = m_table.Find(key, hash);
        return entry != nullptr ? entry->second : m_table.Insert(hash, key, TValue{}).second;
    }

    /// Reads a value and throws when the key is absent. To write, use `Set`, `GetOrAdd` or `At`.
    const TValue& operator[](const KeyArgument& key) const { return Required(key); }
    /// As `[]`, for changing the value.
    TValue& At(const KeyArgument& key) { return Required(key); }
    /// Null when the key is absent.
    TValue* Find(const KeyArgument& key) { return Lookup(key); }
    const TValue* Find(const KeyArgument& key) const { return Lookup(key); }
    TValue GetValueOrDefault(const KeyArgument& key, TValue fallback = {}) const
    {
        const TValue* value = Find(key);
        return value != nullptr ? *value : fallback;
    }
    /// Sets `value` to `TValue{}` when the key is absent.
    bool TryGetValue(const KeyArgument& key, TValue& value) const
    {
        const TValue* found = Find(key);
        value = found != nullptr ? *found : TValue{};
        return found != nullptr;
    }
    bool ContainsKey(const KeyArgument& key) const { return m_table.Find(key) != nullptr; }

    bool Remove(const KeyArgument& key) { return m_table.Remove(key); }
    /// Keeps the storage.
    void Clear() { m_table.Clear(); }

    /// A copy of the keys, in slot order.
    List<TKey> Keys() const
    {
        List<TKey> keys(Count());
        for (const value_type& entry : *this) {
            keys.Add(entry.first);
        }
        return keys;
    }
    /// A copy of the values, in slot order.
    List<TValue> Values() const
    {
        List<TValue> values(Count());
        CopyValuesTo(values.InternalData(), 0);
        values.SetInternalCount(Count());
        return values;
    }
    void CopyValuesTo(std::span<TValue> array, int32_t index) const
    {
        CollectionErrors::CheckNotNegative(index, "index");
        if (index > std::ssize(array)) {
            CollectionErrors::BadArgument("index larger than largest valid index of array");
        }
        if (std::ssize(array) - index < Count()) {
            CollectionErrors::BadArgument("Destination array cannot hold the requested elements!");
        }
        for (const value_type& entry : *this) {
            array[index++] = entry.second;
        }
    }

    Iterator Begin() { return m_table.template Begin<value_type>(); }
    Iterator End() { return {}; }
    /// Every entry's `slot()` lies below this. A walk that stops here leaves out what is appended meanwhile.
    int32_t touchedSlots() const { return m_table.touchedSlots(); }

    Iterator begin() { return Begin(); }
    Iterator end() { return End(); }
    ConstIterator begin() const { return m_table.template Begin<const value_type>(); }
    ConstIterator end() const { return {}; }
    size_t size() const { return static_cast<size_t>(Count()); }
    bool empty() const { return Count() == 0; }

private:
    TValue* Lookup(const KeyArgument& key) const
    {
        value_type* entry = m_table.Find(key);
        return entry != nullptr ? &entry->second : nullptr;
    }
    TValue& Required(const KeyArgument& key) const
    {
        TValue* value = Lookup(key);
        if (value == nullptr) {
            CollectionErrors::MissingKey();
        }
        return *value;
    }

    Table m_table;
};

} // namespace OrvenKit
