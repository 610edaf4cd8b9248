#pragma once

#include "engine/core/Shared.h"
#include "kit/base/Kit.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/pools/DataCacheAge.h"
#include "kit/base/pools/GcStrategies.h"
#include "kit/base/pools/GlobalBuffer.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace OrvenKit {

/// A keyed cache whose entries live by use: each use may lift an entry into a longer-lived generation, and a sweep
/// drops those that outlived theirs, if the owner agrees.
///
/// Callbacks may call back into the cache. To them an entry is absent from the moment its release begins, so no
/// value is released twice. Destroying the cache releases nothing: call `Clear` first. Not thread-safe.
template <class TKey, class TValue, class Comparer = KeyComparer<TKey>>
class DataCache {
public:
    using KeyArgument = typename Comparer::Argument;

    /// An entry. It can be taken out with `Remove(key, false)` and added again under another key.
    struct Item : DataCacheAge {
        TKey key{};
        TValue value{};
        /// Tells caches apart; it may be gone.
        const DataCache* owner = nullptr;

        void Reset() { *this = {}; }
    };

    /// A snapshot of an entry.
    struct ItemInfo : Item {
        /// The entry itself.
        Shared<Item> target;
        /// This and the weight are for the owner's own reports; the cache leaves them 0.
        int32_t refCount = 0;
        float collectableWeight = 0;
    };

    /// Where items come from and go to. It is used only when both functions are set.
    struct Allocator {
        std::function<Shared<Item>()> ctor;
        std::function<void(Shared<Item>)> dtor;
    };

    /// Everything is optional.
    struct Options {
        /// For the default sweeper; below 1 means its default.
        int32_t sweepIntervalMS = -1;
        Shared<IGcSweepingStrategy> sweeper;
        Shared<IGcGenerationStrategy> gen;
        /// Gets each value that leaves the cache. What it throws is logged.
        std::function<void(TValue&)> valueReleaser;
        /// The owner's say on an entry that a sweep offers. Without one, every such entry goes.
        std::function<DataCacheCollectableFlag(const TValue&)> collectableFunc;
        /// Asked only when there is no `collectableFunc`.
        std::function<DataCacheCollectableFlag(const ItemInfo&)> collectableAltFunc;
        Allocator allocator;
    };

    DataCache() : DataCache(Options{}) {}
    explicit DataCache(Options options) : m_options(std::move(options))
    {
        if (!m_options.sweeper) {
            m_options.sweeper = MakeShared<GcSweepingStrategy>(m_options.sweepIntervalMS);
        }
        if (!m_options.gen) {
            m_options.gen = GcGenerationStrategy::sharedInstance();
        }
    }
    DataCache(const DataCache&) = delete;
    DataCache& operator=(const DataCache&) = delete;

    int32_t Count() const { return m_tank.Count(); }
    /// Room for `count` entries, and to list as many taken back by one sweep, so that adding up to that many takes
    /// nothing but their items from the heap (nothing at all with an allocator that keeps items).
    void Reserve(int32_t count)
    {
        m_tank.Reserve(count);
        if (!m_removing && m_removedKeys.Capacity() < count) {
            m_removedKeys.SetCapacity(count);
        }
    }
    const IGcGenerationStrategy& GetGCGenerationStrategy() const { return *m_options.gen; }

    /// When the key is present, uses its entry, keeps its value and answers false.
    bool Add(const KeyArgument& key, TValue value, int32_t initGen = 1)
    {
        if (Use(key) != nullptr) {
            return false;
        }
        const Shared<Item> item = HasAllocator() ? m_options.allocator.ctor() : MakeShared<Item>();
        item->owner = this;
        item->value = std::move(value);
        item->ResetGeneration(std::max(1, std::min(initGen, m_options.gen->GetMaxGenerationCount())));
        return AddItem(key, item);
    }
    /// Adds an item as it is, with its age and pins. False when it is null or the key is present.
    bool AddItem(const KeyArgument& key, const Shared<Item>& item)
    {
        if (!item || Peek(key) != nullptr) {
            return false;
        }
        item->key = TKey(key);
        m_tank.Set(key, item);
        // Room to list every entry that one sweep may take back, made as the cache grows rather than in the sweep.
        if (!m_removing && m_removedKeys.Capacity() < m_tank.Count()) {
            m_removedKeys.SetCapacity(std::max(2 * m_removedKeys.Capacity(), m_tank.Count()));
        }
        return true;
    }
    /// Adds or replaces. A replaced value is not released, and its entry keeps its age.
    void Set(const KeyArgument& key, TValue value, int32_t initGen = 1)
    {
        if (Item* item = Use(key)) {
            std::swap(item->value, value);
        } else {
            Add(key, std::move(value), initGen);
        }
    }

    /// The value, or `TValue{}`. Counts as a use, and gives a timed sweep its chance whether found or not.
    TValue Get(const KeyArgument& key, bool sweep = true)
    {
        TValue value{};
        TryGetValue(key, value, false);
        if (sweep) {
            Sweep();
        }
        return value;
    }
    /// As `Get`, but sweeps only after a hit.
    bool TryGetValue(const KeyArgument& key, TValue& value, bool sweep = true)
    {
        const Item* item = Use(key);
        const bool found = item != nullptr;
        value = found ? item->value : TValue{};
        if (found && sweep) {
            Sweep();
        }
        return found;
    }
    /// Does not count as a use.
    bool TryGetValueInfo(const KeyArgument& key, ItemInfo& info) const
    {
        const bool found = Peek(key) != nullptr;
        info = found ? ExtractInfo(m_tank[key]) : ItemInfo{};
        return found;
    }
    static ItemInfo ExtractInfo(const Shared<Item>& item) { return {*item, item}; }

    /// Pins and unpins an entry; both count as a use. False when the key is absent.
    bool IncreaseImmortalCount(const KeyArgument& key) { return AddPins(key, 1); }
    bool DecreaseImmortalCount(const KeyArgument& key) { return AddPins(key, -1); }

    /// Without `doRelease` the value is not released and the item is left as it is.
    bool Remove(const KeyArgument& key, bool doRelease = true)
    {
        if (Peek(key) == nullptr) {
            return false;
        }
        Removal removal(*this);
        const Shared<Item> item = removal.Take(key);
        if (doRelease) {
            Release(item, true);
        }
        return true;
    }

    /// Removes the entries whose snapshot `match` accepts, or all of them, and returns their number. An entry for
    /// which `match` throws stays. Items go back to the allocator even without `doRelease`.
    int32_t RemoveAll(const std::function<bool(const ItemInfo&)>& match = nullptr, bool doRelease = true)
    {
        Removal removal(*this);
        ForEachItem([&](const Shared<Item>& item) {
            if (!match || Accepts(match, item)) {
                removal.TakeAndRelease(item, doRelease);
            }
            return true;
        });
        return removal.count();
    }

    void Clear()
    {
        if (m_options.valueReleaser) {
            RemoveAll();
        } else {
            m_tank = {};
        }
        m_sweepPosition = {};
    }

    /// The walks go in slot order until `func` answers false, and return the number of true answers. They do not
    /// count as uses. `func` takes the `Shared<Item>`, the key and the value, or the value.
    template <class Func>
    int32_t ForEachItem(Func&& func)
    {
        int32_t accepted = 0;
        Position position = m_tank.Begin();
        Walk(position, [&](const Shared<Item>& item) {
            const bool goOn = func(item);
            accepted += goOn ? 1 : 0;
            return goOn;
        });
        return accepted;
    }
    template <class Func>
    int32_t ForEach(Func&& func)
    {
        return ForEachItem([&func](const Shared<Item>& item) { return func(TKey(item->key), TValue(item->value)); });
    }
    template <class Func>
    int32_t ForEachValue(Func&& func)
    {
        return ForEachItem([&func](const Shared<Item>& item) { return func(TValue(item->value)); });
    }

    /// Makes every entry new again.
    void ResetGeneration()
    {
        ForEachItem([](const Shared<Item>& item) {
            item->ResetGeneration();
            return true;
        });
    }

    /// Returns the previous setting.
    bool EnableSweep(bool enable) { return std::exchange(m_sweepEnabled, enable); }
    bool IsSweepEnabled() const { return m_sweepEnabled; }
    /// With `MarkSweepStep`, lets an owner pace a pass of its own by the cache's timer.
    bool IsSweepable() const { return m_sweepEnabled && m_options.sweeper->Sweepable(); }
    void MarkSweepStep() { m_options.sweeper->MarkSweepStep(); }

    /// Returns the number of entries removed. A sweep that the owner's test ends early, by `BreakCollect` or by
    /// throwing, is taken up by the next one, unless an entry was removed in between.
    int32_t Sweep(DataCacheSweepLevel level = DataCacheSweepLevel::Default)
    {
        if (level == DataCacheSweepLevel::Default ? !IsSweepable() : !m_sweepEnabled) {
            return 0;
        }
        MarkSweepStep();
        Removal removal(*this);
        Position position = m_sweepPosition ? m_sweepPosition : m_tank.Begin();
        const bool stoppedEarly = Walk(position, [&](const Shared<Item>& item) {
            m_sweepPosition = position;
            return !item->Collectable(level, *m_options.gen) || Offer(item, removal);
        });
        if (!stoppedEarly || !m_sweepPosition) {
            m_sweepPosition = {};
        }
        return removal.count();
    }

private:
    /// An entry whose release has begun is null here until its key leaves.
    using Tank = Dictionary<TKey, Shared<Item>, Comparer>;
    using Position = typename Tank::Iterator;

    /// One operation's removals. Keys leave together when it ends, however it ends, after all their releases. The
    /// keys are listed in the cache's own list, which has room for all its entries; one begun within another, from a
    /// callback, borrows a list.
    class Removal {
    public:
        explicit Removal(DataCache& cache) : m_cache(cache), m_outer(!cache.m_removing)
        {
            if (!m_outer) {
                m_borrowed.emplace(GlobalBuffer<TKey>::Get());
            }
            m_cache.m_removing = true;
        }
        ~Removal()
        {
            for (const TKey& key : keys()) {
                m_cache.m_sweepPosition = {};
                // A callback may have added the key again.
                if (m_cache.Peek(key) == nullptr) {
                    m_cache.m_tank.Remove(key);
                }
            }
            if (m_outer) {
                keys().Clear();
                m_cache.m_removing = false;
            }
        }

        int32_t count() const { return m_outer ? m_cache.m_removedKeys.Count() : m_borrowed->Count(); }

        Shared<Item> Take(const KeyArgument& key)
        {
            keys().Add(TKey(key));
            return std::exchange(m_cache.m_tank.At(key), nullptr);
        }
        /// Does nothing when a callback has removed the item meanwhile.
        void TakeAndRelease(const Shared<Item>& item, bool doRelease)
        {
            if (m_cache.Peek(item->key) == item.get()) {
                m_cache.Release(Take(item->key), doRelease);
            }
        }

    private:
        List<TKey>& keys() { return m_outer ? m_cache.m_removedKeys : *m_borrowed; }

        DataCache& m_cache;
        const bool m_outer;
        std::optional<GlobalBuffer<TKey>> m_borrowed;
    };

    bool HasAllocator() const { return m_options.allocator.ctor && m_options.allocator.dtor; }

    Item* Peek(const KeyArgument& key) const
    {
        const Shared<Item>* item = m_tank.Find(key);
        return item != nullptr ? item->get() : nullptr;
    }

    Item* Use(const KeyArgument& key)
    {
        Item* item = Peek(key);
        if (item != nullptr) {
            item->Touch(*m_options.gen);
        }
        return item;
    }

    bool AddPins(const KeyArgument& key, int32_t pins)
    {
        Item* item = Use(key);
        if (item != nullptr) {
            item->immortalCount += pins;
        }
        return item != nullptr;
    }

    /// Visits the entries from `position`, which is always one step ahead, up to the present end. True when `visit`
    /// stopped the walk by answering false.
    template <class Visit>
    bool Walk(Position& position, Visit&& visit)
    {
        const int32_t end = m_tank.touchedSlots();
        while (position && position.slot() < end) {
            const Shared<Item> item = position->second;
            position.Next();
            if (item && !visit(item)) {
                return true;
            }
        }
        return false;
    }

    static bool Accepts(const std::function<bool(const ItemInfo&)>& match, const Shared<Item>& item)
    {
        try {
            return match(ExtractInfo(item));
        } catch (const std::exception&) {
            return false;
        }
    }

    DataCacheCollectableFlag AskOwner(const Shared<Item>& item) const
    {
        if (m_options.collectableFunc) {
            return m_options.collectableFunc(item->value);
        }
        return m_options.collectableAltFunc ? m_options.collectableAltFunc(ExtractInfo(item))
                                            : DataCacheCollectableFlag::Yes;
    }

    /// Acts on the owner's answer. False ends the sweep.
    bool Offer(const Shared<Item>& item, Removal& removal)
    {
        using enum DataCacheCollectableFlag;
        const DataCacheCollectableFlag answer = AskOwner(item);
        if (answer == None || HasFlag(answer, Yes)) {
            removal.TakeAndRelease(item, true);
        } else if (HasFlag(answer, Touching)) {
            item->Touch(*m_options.gen);
        }
        return !HasFlag(answer, BreakCollect);
    }

    void Release(const Shared<Item>& item, bool releaseValue)
    {
        const TKey key = item->key;
        try {
            if (releaseValue && m_options.valueReleaser) {
                m_options.valueReleaser(item->value);
            }
            if (HasAllocator()) {
                item->Reset();
                m_options.allocator.dtor(item);
            }
        } catch (const std::exception& error) {
            ULogFile::sharedInstance().LogException(error);
            ULogFile::sharedInstance().Log("DataCache.ReleaseValue error: '{0}'", Printable(key));
        }
    }

    /// A key without a text form goes by its hash.
    static auto Printable(const TKey& key)
    {
        constexpr bool kIsPlain =
            std::is_arithmetic_v<TKey> || std::is_enum_v<TKey> || std::is_same_v<TKey, std::string>;
        if constexpr (kIsPlain || requires { key.ToString(); } || requires { key->ToString(); }) {
            return key;
        } else {
            return Comparer().GetHashCode(key);
        }
    }

    Options m_options;
    Tank m_tank;
    /// Where the next sweep starts; unset for the first entry.
    Position m_sweepPosition;
    bool m_sweepEnabled = true;
    /// The keys of the outermost removal under way.
    List<TKey> m_removedKeys;
    bool m_removing = false;
};

template <class TKey, class TValue>
using DataCacheItem = typename DataCache<TKey, TValue>::ItemInfo;

} // namespace OrvenKit
