#pragma once

#include "engine/core/Value.h"
#include "kit/base/Kit.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace OrvenKit {

/// A hash table whose keys and values are of any type, for data whose shape is known only at run time. Where the types
/// are known, use `Dictionary`. A null key is refused, and a walk throws once the table has changed.
class Hashtable {
public:
    using HashCodeProvider = std::function<int32_t(const Value&)>;
    /// 0 means equal.
    using Comparer = std::function<int32_t(const Value&, const Value&)>;

    /// Takes the place of both of the above.
    struct EqualityComparer {
        HashCodeProvider getHashCode;
        std::function<bool(const Value&, const Value&)> equals;
    };

    struct Entry {
        Value key;
        Value value;
    };

    /// All that it takes to build the table again.
    struct SerializationInfo {
        float LoadFactor = 0;
        int32_t Version = 0;
        std::optional<EqualityComparer> KeyComparer;
        Hashtable::Comparer Comparer;
        Hashtable::HashCodeProvider HashCodeProvider;
        int32_t HashSize = 0;
        Value::List Keys;
        Value::List Values;
    };

    /// Starts before the first entry: `for (auto it = table.GetEnumerator(); it.MoveNext();)`.
    class Enumerator {
    public:
        explicit Enumerator(const Hashtable& host) : m_host(&host), m_stamp(host.m_modificationCount) {}

        bool MoveNext();
        void Reset();
        /// The entry as it was when reached, even if the table has changed since.
        const Entry& Current() const;
        const Value& key() const;
        const Value& value() const;

    private:
        void FailFast() const;

        const Hashtable* m_host;
        int32_t m_stamp;
        size_t m_nextSlot = 0;
        std::optional<Entry> m_current;
    };

    /// `loadFactor` lies between 0.1 and 1; the table is filled to three quarters of it.
    explicit Hashtable(int32_t capacity = 0, float loadFactor = 1.0F, HashCodeProvider hcp = nullptr,
                       Comparer comparer = nullptr);
    explicit Hashtable(const SerializationInfo& info);
    SerializationInfo GetObjectData() const;

    int32_t Count() const { return m_inUse; }
    bool Contains(const Value& key) const { return Find(key).has_value(); }
    /// Null when the key is absent.
    Value operator[](const Value& key) const;

    /// Throws when the key is present.
    void Add(Value key, Value value);
    void Set(Value key, Value value);
    void Remove(const Value& key);
    void Clear();

    /// Copies, in slot order.
    Value::List Keys() const;
    Value::List Values() const;
    void CopyTo(std::span<Entry> array, int32_t arrayIndex) const;
    Enumerator GetEnumerator() const { return Enumerator(*this); }

private:
    struct Slot {
        /// A null key marks a free slot.
        Entry entry;
        uint32_t hash = 0;
        /// The search for some other key passes this slot, so a search must not end here.
        bool collision = false;
    };

    uint32_t GetHash(const Value& key) const;
    bool KeyEquals(const Value& sought, const Value& stored) const;
    std::optional<size_t> Find(const Value& key) const;
    Value::List Column(Value Entry::* part) const;
    void Insert(Entry entry);
    void Place(Entry entry, uint32_t hash);
    void Rehash(int32_t size);

    std::vector<Slot> m_slots;
    int32_t m_inUse = 0;
    int32_t m_threshold = 0;
    int32_t m_modificationCount = 0;
    float m_loadFactor;
    HashCodeProvider m_hashCodeProvider;
    Comparer m_comparer;
    std::optional<EqualityComparer> m_equalityComparer;
};

} // namespace OrvenKit
