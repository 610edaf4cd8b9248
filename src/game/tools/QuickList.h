#pragma once

#include "game/Game.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"

#include <vector>

namespace TansyGame {

/// Values in one list without holes, which are also found by key. A removal moves the last value into the gap.
template <class K, class V>
class QuickList {
public:
    /// With room for that many values made now, in the values' list and the keys' index as well as in the keys', so
    /// that the first values, which a battle adds in its first seconds, take nothing from the heap.
    explicit QuickList(int32_t capacity = 0) : m_list(capacity)
    {
        m_keys.reserve(static_cast<size_t>(capacity));
        m_key2index.Reserve(capacity);
    }

    const List<V>& list() const { return m_list; }
    bool ContainsKey(const K& key) const { return m_key2index.Find(key) != nullptr; }

    /// A key that is present keeps its value.
    void Add(const K& key, V value)
    {
        if (!ContainsKey(key)) {
            m_key2index.Add(key, m_list.Count());
            m_keys.push_back(key);
            m_list.Add(std::move(value));
        }
    }

    /// Leaves `value` at its default when the key is absent.
    bool TryGet(const K& key, V& value) const
    {
        const int32_t* index = m_key2index.Find(key);
        value = index ? m_list[*index] : V{};
        return index != nullptr;
    }

    /// Replaces the value of a key that is present.
    bool ResetValue(const K& key, V value)
    {
        const int32_t* index = m_key2index.Find(key);
        if (index) {
            m_list[*index] = std::move(value);
        }
        return index != nullptr;
    }

    void Remove(K key)
    {
        const int32_t* found = m_key2index.Find(key);
        if (!found) {
            return;
        }
        const int32_t index = *found;
        const int32_t last = m_list.Count() - 1;
        if (index < last) {
            m_key2index.Set(m_keys[last], index);
            std::swap(m_keys[index], m_keys[last]);
            std::swap(m_list[index], m_list[last]);
        }
        m_key2index.Remove(key);
        m_keys.pop_back();
        m_list.RemoveAt(last);
    }

    void Clear()
    {
        m_key2index.Clear();
        m_keys.clear();
        m_list.Clear();
    }

private:
    List<V> m_list;
    /// The key of each value.
    std::vector<K> m_keys;
    Dictionary<K, int32_t> m_key2index;
};

} // namespace TansyGame
