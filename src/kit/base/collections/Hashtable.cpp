/*
 * Stores entries in one array of slots by open addressing. Add and Set look the key up first; a
 * new one goes through Insert, which has Rehash enlarge the array once m_threshold is reached and
 * then lets Place take the first free slot. Place flags the occupied slots it passes and Find
 * follows those flags, so both must walk the same Probe sequence. Changes to the contents raise
 * m_modificationCount, by which an Enumerator notices that its walk is out of date.
 */
#include "kit/base/collections/Hashtable.h"

#include "kit/base/collections/CollectionErrors.h"
#include "kit/base/collections/HashHelpers.h"
#include "kit/base/collections/KeyComparer.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace OrvenKit {
namespace {

constexpr float kFillShare = 0.75F;
constexpr float kLowestLoadFactor = 0.1F;
constexpr uint32_t kHashMask = 0x7FFFFFFF;

/// Double hashing. The size is prime, so the steps reach every slot.
class Probe {
public:
    // The step lies between 1 and size - 1, so size must be at least 2. With size 11, hash 100
    // starts at slot 1 and steps by 5: 1, 6, 0, 5 and so on.
    Probe(uint32_t hash, size_t size) : m_size(size), m_slot(hash % size), m_step(((hash >> 5U) + 1) % (size - 1) + 1)
    {}

    size_t slot() const { return m_slot; }
    void Advance() { m_slot = (m_slot + m_step) % m_size; }

private:
    size_t m_size;
    size_t m_slot;
    size_t m_step;
};

uint32_t DefaultHash(const Value& key)
{
    switch (key.kind()) {
    case Value::Kind::Integer:
    case Value::Kind::Real:
        // Both kinds hash as a real, so 2 and 2.0 get the same hash.
        return HashOf(key.AsReal());
    case Value::Kind::String:
        return HashOf(key.AsString());
    case Value::Kind::Object:
        return HashOf(key.AsObject());
    default:
        // Keys of the same remaining kind share one hash, which leaves KeyEquals to tell them
        // apart.
        return HashOf(key.kind());
    }
}

} // namespace

Hashtable::Hashtable(int32_t capacity, float loadFactor, HashCodeProvider hcp, Comparer comparer)
    : m_loadFactor(kFillShare * loadFactor), m_hashCodeProvider(std::move(hcp)), m_comparer(std::move(comparer))
{
    CollectionErrors::CheckNotNegative(capacity, "capacity (negative capacity)");
    // Written as a negation so that NaN is refused too.
    if (!(loadFactor >= kLowestLoadFactor && loadFactor <= 1.0F)) {
        CollectionErrors::OutOfRange("loadFactor (load factor)");
    }
    // Capacity 100 with factor 1 gives 133, which ToPrime raises to 163 slots with a threshold of
    // 122.
    const float wanted = static_cast<float>(std::max(capacity, 1)) / m_loadFactor;
    if (wanted >= static_cast<float>(INT32_MAX)) {
        CollectionErrors::BadArgument("Size is too big");
    }
    Rehash(static_cast<int32_t>(wanted));
}

Hashtable::Hashtable(const SerializationInfo& info)
    : m_modificationCount(info.Version),
      m_loadFactor(info.LoadFactor),
      m_hashCodeProvider(info.HashCodeProvider),
      m_comparer(info.Comparer),
      m_equalityComparer(info.KeyComparer)
{
    if (info.Keys.size() != info.Values.size()) {
        CollectionErrors::BadArgument("Keys and values of uneven size");
    }
    // The saved factor already includes kFillShare, so it is not scaled again and may be as low as
    // 0.075.
    if (!(m_loadFactor >= kFillShare * kLowestLoadFactor && m_loadFactor <= 1.0F)) {
        CollectionErrors::OutOfRange("LoadFactor");
    }
    Rehash(info.HashSize);
    // Hashes are not saved; Add works them out anew with the restored callbacks.
    for (size_t i = 0; i < info.Keys.size(); ++i) {
        Add(info.Keys[i], info.Values[i]);
    }
}

Hashtable::SerializationInfo Hashtable::GetObjectData() const
{
    return {.LoadFactor = m_loadFactor,
            .Version = m_modificationCount,
            .KeyComparer = m_equalityComparer,
            .Comparer = m_comparer,
            .HashCodeProvider = m_hashCodeProvider,
            .HashSize = static_cast<int32_t>(m_slots.size()),
            .Keys = Keys(),
            .Values = Values()};
}

Value Hashtable::operator[](const Value& key) const
{
    const std::optional<size_t> slot = Find(key);
    // An absent key and a stored null value look the same here; Contains tells them apart.
    return slot ? m_slots[*slot].entry.value : Value();
}

void Hashtable::Add(Value key, Value value)
{
    if (Contains(key)) {
        throw std::invalid_argument("Key duplication when adding: " + key.ToString());
    }
    Insert({std::move(key), std::move(value)});
}

void Hashtable::Set(Value key, Value value)
{
    if (const std::optional<size_t> slot = Find(key)) {
        m_slots[*slot].entry.value = std::move(value);
        ++m_modificationCount;
    } else {
        Insert({std::move(key), std::move(value)});
    }
}

void Hashtable::Remove(const Value& key)
{
    if (const std::optional<size_t> slot = Find(key)) {
        // The collision flag stays set. If hashes 100 and 111 both start at slot 1 of 11, the
        // second sits in slot 6 and is found only through the flag on slot 1.
        m_slots[*slot].entry = {};
        --m_inUse;
        ++m_modificationCount;
    }
}

void Hashtable::Clear()
{
    // Drops the collision flags as well, but keeps the number of slots and so the threshold.
    std::ranges::fill(m_slots, Slot{});
    m_inUse = 0;
    ++m_modificationCount;
}

Value::List Hashtable::Keys() const
{
    return Column(&Entry::key);
}

Value::List Hashtable::Values() const
{
    return Column(&Entry::value);
}

void Hashtable::CopyTo(std::span<Entry> array, int32_t arrayIndex) const
{
    CollectionErrors::CheckNotNegative(arrayIndex, "arrayIndex");
    // An empty array passes here so that an empty table can be copied to it at index 0.
    if (!array.empty() && std::ssize(array) <= arrayIndex) {
        CollectionErrors::BadArgument("arrayIndex is equal to or greater than array.Length");
    }
    if (std::ssize(array) - arrayIndex < m_inUse) {
        CollectionErrors::BadArgument("Not enough room from arrayIndex to end of array for this Hashtable");
    }
    for (Enumerator it = GetEnumerator(); it.MoveNext();) {
        array[arrayIndex++] = it.Current();
    }
}

uint32_t Hashtable::GetHash(const Value& key) const
{
    if (key.isNull()) {
        CollectionErrors::BadArgument("null key");
    }
    // The EqualityComparer goes before the provider; if its getHashCode is empty, DefaultHash is
    // used.
    const HashCodeProvider& provider = m_equalityComparer ? m_equalityComparer->getHashCode : m_hashCodeProvider;
    return (provider ? static_cast<uint32_t>(provider(key)) : DefaultHash(key)) & kHashMask;
}

// Keys that count as equal must also hash alike, because Find compares the hashes first.
bool Hashtable::KeyEquals(const Value& sought, const Value& stored) const
{
    if (m_equalityComparer) {
        return m_equalityComparer->equals(sought, stored);
    }
    return m_comparer ? m_comparer(sought, stored) == 0 : sought == stored;
}

std::optional<size_t> Hashtable::Find(const Value& key) const
{
    const uint32_t hash = GetHash(key);
    Probe probe(hash, m_slots.size());
    // The count bounds the search, since after removals even the free slots may carry the flag.
    for (size_t visited = 0; visited < m_slots.size(); ++visited, probe.Advance()) {
        const Slot& slot = m_slots[probe.slot()];
        // A freed slot keeps its old hash, hence the null test.
        if (!slot.entry.key.isNull() && slot.hash == hash && KeyEquals(key, slot.entry.key)) {
            return probe.slot();
        }
        if (!slot.collision) {
            break;
        }
    }
    return std::nullopt;
}

Value::List Hashtable::Column(Value Entry::* part) const
{
    Value::List column;
    for (Enumerator it = GetEnumerator(); it.MoveNext();) {
        column.push_back(it.Current().*part);
    }
    return column;
}

void Hashtable::Insert(Entry entry)
{
    const uint32_t hash = GetHash(entry.key);
    // Growing comes before placing, so Place finds a free slot: 11 slots ask for 23 and become 37.
    if (m_inUse >= m_threshold) {
        Rehash(static_cast<int32_t>(m_slots.size()) * 2 + 1);
    }
    Place(std::move(entry), hash);
    ++m_inUse;
    ++m_modificationCount;
}

// Leaves m_inUse alone, as Rehash moves entries that are already counted.
void Hashtable::Place(Entry entry, uint32_t hash)
{
    Probe probe(hash, m_slots.size());
    for (; !m_slots[probe.slot()].entry.key.isNull(); probe.Advance()) {
        m_slots[probe.slot()].collision = true;
    }
    Slot& slot = m_slots[probe.slot()];
    slot.entry = std::move(entry);
    slot.hash = hash;
}

void Hashtable::Rehash(int32_t size)
{
    const int32_t prime = HashHelpers::ToPrime(size);
    // At most prime - 1 entries are allowed, so one slot stays free and the unbounded loop in
    // Place ends.
    m_threshold = std::min(static_cast<int32_t>(static_cast<float>(prime) * m_loadFactor), prime - 1);
    // The new array is in m_slots before the loop starts, so Place fills that one. Stored hashes
    // are reused, and collision flags start afresh.
    for (Slot& slot : std::exchange(m_slots, std::vector<Slot>(static_cast<size_t>(prime)))) {
        if (!slot.entry.key.isNull()) {
            Place(std::move(slot.entry), slot.hash);
        }
    }
}

bool Hashtable::Enumerator::MoveNext()
{
    FailFast();
    m_current.reset();
    while (!m_current && m_nextSlot < m_host->m_slots.size()) {
        const Entry& entry = m_host->m_slots[m_nextSlot++].entry;
        if (!entry.key.isNull()) {
            m_current = entry;
        }
    }
    return m_current.has_value();
}

// The stamp is not renewed, so this cannot revive a walk after a change.
void Hashtable::Enumerator::Reset()
{
    FailFast();
    m_nextSlot = 0;
    m_current.reset();
}

const Hashtable::Entry& Hashtable::Enumerator::Current() const
{
    // True before the first MoveNext, after Reset and past the last entry.
    if (!m_current) {
        CollectionErrors::BadOperation("The enumerator is not on an entry.");
    }
    return *m_current;
}

const Value& Hashtable::Enumerator::key() const
{
    FailFast();
    return Current().key;
}

const Value& Hashtable::Enumerator::value() const
{
    FailFast();
    return Current().value;
}

void Hashtable::Enumerator::FailFast() const
{
    if (m_host->m_modificationCount != m_stamp) {
        CollectionErrors::BadOperation("Hashtable.Enumerator: snapshot out of sync.");
    }
}

} // namespace OrvenKit
