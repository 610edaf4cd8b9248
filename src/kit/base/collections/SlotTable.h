#pragma once

#include "kit/base/collections/CollectionErrors.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace OrvenKit {

/// How many buckets a hash table has, and how many entries it holds before it grows.
struct TableSize {
    int32_t buckets = 0;
    int32_t slots = 0;
};

/// The storage behind `Dictionary` and `HashSet`: chained hashing over numbered slots.
///
/// An entry keeps its slot, and its address, until it is removed. A vacated slot holds `Entry{}` and is the first
/// to be reused. `Layout` gives `KeyOf(entry)` and `Grow(size)`.
template <class Entry, class Comparer, class Layout>
class SlotTable {
public:
    using Argument = typename Comparer::Argument;

    /// A position in slot order that stays valid whatever happens to the entries.
    template <class Visited>
    class Cursor {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = Visited*;
        using reference = Visited&;

        Cursor() = default;
        Cursor(const SlotTable& table, int32_t index) : m_table(&table), m_index(index) {}

        explicit operator bool() const { return m_table != nullptr && m_index < m_table->m_touchedSlots; }
        Visited& operator*() const
        {
            CollectionErrors::CheckIndex(m_index, m_table->m_touchedSlots);
            return m_table->m_slots[m_index]->entry;
        }
        Visited* operator->() const { return &**this; }
        int32_t slot() const { return m_index; }

        /// Moves to the next entry; false when there is none.
        bool Next()
        {
            m_index = m_table->FirstOccupiedFrom(m_index + 1);
            return static_cast<bool>(*this);
        }
        Cursor& operator++()
        {
            Next();
            return *this;
        }
        Cursor operator++(int)
        {
            const Cursor before = *this;
            Next();
            return before;
        }
        /// All finished cursors are equal, so a loop also reaches the entries that it appends.
        bool operator==(const Cursor& other) const
        {
            return other ? m_table == other.m_table && m_index == other.m_index : !*this;
        }

    private:
        const SlotTable* m_table = nullptr;
        int32_t m_index = 0;
    };

    SlotTable() = default;
    explicit SlotTable(Comparer comparer) : m_comparer(std::move(comparer)) {}
    /// The copy has the same order, without the gaps.
    SlotTable(const SlotTable& other) : m_comparer(other.m_comparer)
    {
        for (auto it = other.template Begin<const Entry>(); it; it.Next()) {
            Insert(HashOf(Layout::KeyOf(*it)), *it);
        }
    }
    SlotTable(SlotTable&& other) noexcept { Swap(other); }
    SlotTable& operator=(SlotTable other) noexcept
    {
        Swap(other);
        return *this;
    }

    int32_t Count() const { return m_count; }
    int32_t touchedSlots() const { return m_touchedSlots; }
    TableSize size() const { return {static_cast<int32_t>(m_buckets.size()), m_capacity}; }
    uint32_t HashOf(const Argument& key) const { return m_comparer.GetHashCode(key); }

    template <class Visited>
    Cursor<Visited> Begin() const
    {
        return {*this, FirstOccupiedFrom(0)};
    }

    Entry* Find(const Argument& key, uint32_t hash) const
    {
        if (m_count == 0) {
            return nullptr;
        }
        for (Slot* slot = m_buckets[BucketOf(hash)]; slot != nullptr; slot = slot->next) {
            if (slot->hash == hash && m_comparer.Equals(Layout::KeyOf(slot->entry), key)) {
                return &slot->entry;
            }
        }
        return nullptr;
    }
    Entry* Find(const Argument& key) const { return Find(key, HashOf(key)); }

    /// Adds the entry made of `parts`, whose key must be absent.
    template <class... Parts>
    Entry& Insert(uint32_t hash, Parts&&... parts)
    {
        if (m_count == std::ssize(m_slots)) [[unlikely]] {
            AddSlots();
        }
        Slot& slot = m_freeChain != nullptr ? *m_freeChain : *m_slots[m_touchedSlots];
        Rebuild(slot.entry, std::forward<Parts>(parts)...);
        if (m_freeChain != nullptr) {
            m_freeChain = slot.next;
        } else {
            ++m_touchedSlots;
        }
        slot.hash = hash;
        slot.occupied = true;
        Link(slot);
        ++m_count;
        return slot.entry;
    }

    bool Remove(const Argument& key)
    {
        if (m_count == 0) {
            return false;
        }
        const uint32_t hash = HashOf(key);
        for (Slot* slot = m_buckets[BucketOf(hash)]; slot != nullptr; slot = slot->next) {
            if (slot->hash == hash && m_comparer.Equals(Layout::KeyOf(slot->entry), key)) {
                Vacate(*slot);
                return true;
            }
        }
        return false;
    }

    void Clear()
    {
        while (m_count > 0) {
            for (int32_t i = FirstOccupiedFrom(0); i < m_touchedSlots; i = FirstOccupiedFrom(i + 1)) {
                Vacate(*m_slots[i]);
            }
        }
        m_freeChain = nullptr;
        m_touchedSlots = 0;
    }

    /// Grows to `size`, which must have more slots than the table has.
    /// Makes the slots of the first `count` entries, within the capacity, at once: entries added up to then take
    /// nothing from the heap.
    void MakeSlots(int32_t count)
    {
        const int32_t missing = std::min(count, m_capacity) - static_cast<int32_t>(m_slots.size());
        if (missing <= 0) {
            return;
        }
        m_slots.reserve(static_cast<size_t>(m_capacity));
        Slot* block = m_blocks.emplace_back(std::make_unique<Slot[]>(static_cast<size_t>(missing))).get();
        for (int32_t i = 0; i < missing; ++i) {
            m_slots.push_back(block + i);
        }
    }

    void Resize(TableSize size)
    {
        m_buckets = std::vector<Slot*>(static_cast<size_t>(size.buckets));
        m_capacity = size.slots;
        m_bucketReciprocal = UINT64_MAX / m_buckets.size() + 1;
        for (int32_t i = FirstOccupiedFrom(0); i < m_touchedSlots; i = FirstOccupiedFrom(i + 1)) {
            Link(*m_slots[i]);
        }
    }

private:
    struct Slot {
        /// The next slot of the bucket, or of the free chain.
        Slot* next = nullptr;
        uint32_t hash = 0;
        bool occupied = false;
        Entry entry{};
    };

    static constexpr int32_t kMaxBlockSlots = 1024;

    /// Slots are made a block at a time, so a large table takes no memory for the room that it never uses.
    void AddSlots()
    {
        if (m_count == m_capacity) {
            Resize(Layout::Grow(size()));
        }
        const auto added = static_cast<size_t>(std::min(m_capacity - m_count, kMaxBlockSlots));
        m_slots.reserve(static_cast<size_t>(m_capacity));
        Slot* block = m_blocks.emplace_back(std::make_unique<Slot[]>(added)).get();
        for (size_t i = 0; i < added; ++i) {
            m_slots.push_back(block + i);
        }
    }

    /// `hash % bucket count`, by two multiplications in place of a division.
    size_t BucketOf(uint32_t hash) const
    {
        const uint64_t fraction = m_bucketReciprocal * (hash & 0x7FFFFFFFU);
        return ((fraction >> 32U) + 1) * m_buckets.size() >> 32U;
    }

    int32_t FirstOccupiedFrom(int32_t index) const
    {
        for (; index < m_touchedSlots; ++index) {
            if (m_slots[index]->occupied) {
                return index;
            }
        }
        return m_touchedSlots;
    }

    void Link(Slot& slot) { slot.next = std::exchange(m_buckets[BucketOf(slot.hash)], &slot); }

    void Vacate(Slot& slot)
    {
        // Destroyed last, so that a destructor that comes back to this table finds it in order.
        [[maybe_unused]] const auto removed = TakeRemains(slot.entry);
        Slot** link = &m_buckets[BucketOf(slot.hash)];
        while (*link != &slot) {
            link = &(*link)->next;
        }
        *link = slot.next;
        Rebuild(slot.entry);
        slot.occupied = false;
        slot.next = std::exchange(m_freeChain, &slot);
        --m_count;
    }

    /// What a removed entry leaves to be destroyed once its slot is vacated: a dictionary entry's value, since its key
    /// is constant and moving the entry would copy it (a long text's key took the heap at every removal); the key is
    /// destroyed in place with the slot. Any other entry whole.
    static auto TakeRemains(Entry& entry)
    {
        if constexpr (requires { typename Entry::second_type; }) {
            return typename Entry::second_type(std::move(entry.second));
        } else {
            return Entry(std::move(entry));
        }
    }

    /// Stands in for assignment, which an entry with a constant key lacks.
    template <class... Parts>
    static void Rebuild(Entry& entry, Parts&&... parts) noexcept
    {
        std::destroy_at(&entry);
        std::construct_at(&entry, std::forward<Parts>(parts)...);
    }

    void Swap(SlotTable& other) noexcept
    {
        std::swap(m_buckets, other.m_buckets);
        std::swap(m_bucketReciprocal, other.m_bucketReciprocal);
        std::swap(m_slots, other.m_slots);
        std::swap(m_blocks, other.m_blocks);
        std::swap(m_freeChain, other.m_freeChain);
        std::swap(m_touchedSlots, other.m_touchedSlots);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_count, other.m_count);
        std::swap(m_comparer, other.m_comparer);
    }

    std::vector<Slot*> m_buckets;
    uint64_t m_bucketReciprocal = 0;
    std::vector<Slot*> m_slots;
    /// Own the slots, which never move.
    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    Slot* m_freeChain = nullptr;
    /// Slots from here on have not been used since the last `Clear`.
    int32_t m_touchedSlots = 0;
    int32_t m_capacity = 0;
    int32_t m_count = 0;
    [[no_unique_address]] Comparer m_comparer;
};

} // namespace OrvenKit
