#pragma once

#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/HashSet.h"
#include "kit/base/collections/List.h"
#include "kit/base/pools/GlobalBufferManager.h"
#include "kit/base/pools/Immortal.h"

#include <cstdint>
#include <mutex>
#include <utility>

namespace OrvenKit {

/// A scratch container whose storage is borrowed from a pool of its type and goes back at the end of the scope:
///
///     auto ids = GlobalBuffer<int32_t>::Get();
///     ids.Add(7);
///
/// Any thread may borrow. The storage returned last is lent first.
template <class Container, class Element, class Retention>
class Borrowed : public Container {
public:
    static constexpr int32_t ElementSize = sizeof(Element);
    static constexpr int32_t MaxStackSize = Retention::kMaxIdle;

    /// An empty container.
    [[nodiscard]] static Borrowed Get()
    {
        Pool& pool = Immortal<Pool>();
        const std::scoped_lock lock(pool.mutex);
        return Borrowed(pool.idle.empty() ? Container() : pool.idle.PopBack());
    }

    Borrowed(Borrowed&& other) noexcept : Container(std::move(other)), m_disposed(std::exchange(other.m_disposed, true))
    {}
    Borrowed& operator=(Borrowed&&) = delete;
    ~Borrowed() { Dispose(); }

    /// Gives the storage back early. A second call does nothing.
    void Dispose()
    {
        if (std::exchange(m_disposed, true)) {
            return;
        }
        this->Clear();
        Container storage = std::move(*this);
        Pool& pool = Immortal<Pool>();
        const std::scoped_lock lock(pool.mutex);
        if (pool.idle.Count() < MaxStackSize) {
            Retention::LimitStorage(storage, pool.idle.Count());
            pool.idle.Add(std::move(storage));
        }
    }

    /// A copy of the elements that may outlive the loan.
    auto ToList() const { return List<typename Container::value_type>::From(*this); }

    /// Drops the idle containers of this type.
    static void ClearAll()
    {
        Pool& pool = Immortal<Pool>();
        const std::scoped_lock lock(pool.mutex);
        pool.idle = {};
    }

    /// The bytes of element storage that the idle containers of this type hold.
    static int32_t GetTotalMemoryUsed()
    {
        Pool& pool = Immortal<Pool>();
        const std::scoped_lock lock(pool.mutex);
        int32_t bytes = 0;
        for (const Container& storage : pool.idle) {
            bytes += Retention::ReportedSlots(storage) * ElementSize;
        }
        return bytes;
    }

private:
    struct Pool {
        Pool() { GlobalBufferManager::Register({typeid(Element), &ClearAll, &GetTotalMemoryUsed}); }

        std::mutex mutex;
        List<Container> idle;
    };

    explicit Borrowed(Container storage) : Container(std::move(storage)) {}

    bool m_disposed = false;
};

/// Only the list at the bottom of the pool stays large, so one big job does not pin eight big lists.
struct ListRetention {
    static constexpr int32_t kMaxIdle = 8;
    static constexpr int32_t kLargeCapacity = 1536;
    static constexpr int32_t kCutCapacity = 1024;

    static int32_t ReportedSlots(const auto& list) { return list.Capacity(); }
    static void LimitStorage(auto& list, int32_t idleCount)
    {
        if (idleCount > 0 && list.Capacity() > kLargeCapacity) {
            list.SetCapacity(kCutCapacity);
        }
    }
};

/// Hash containers keep whatever storage they grew to; memory reports count only their entries.
struct HashRetention {
    static constexpr int32_t kMaxIdle = 16;

    static int32_t ReportedSlots(const auto& container) { return container.Count(); }
    static void LimitStorage(const auto& /*container*/, int32_t /*idleCount*/) {}
};

template <class T>
using GlobalBuffer = Borrowed<List<T>, T, ListRetention>;

template <class TKey, class TValue>
using GlobalDictionary = Borrowed<Dictionary<TKey, TValue>, TValue, HashRetention>;

template <class T>
using GlobalHashSet = Borrowed<HashSet<T>, T, HashRetention>;

} // namespace OrvenKit
