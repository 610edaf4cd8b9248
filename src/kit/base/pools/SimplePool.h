#pragma once

#include "engine/core/Shared.h"
#include "kit/base/Kit.h"
#include "kit/base/pools/FreeList.h"
#include "kit/base/pools/Immortal.h"
#include "kit/base/pools/SimplePoolSweeper.h"
#include "kit/base/runtime/types/TypeExtensions.h"

#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

namespace OrvenKit {

/// Logs that the pool `poolName` had to make an object without a `CreateInstance` hook.
void ReportMissingPoolConstructor(const std::string& poolName);

/// The free list of reusable objects of one type. Main thread only.
///
/// The owner of `T` sets the hooks, best in a public `static void T::SetUpPool()`, which runs when the pool is first
/// used. Whoever keeps a pooled object beyond its return holds a `HandleRef` to it.
template <class T>
class SimplePool {
public:
    /// Makes an object when none is free.
    static inline Shared<T> (*CreateInstance)() = nullptr;
    /// Runs on each object handed out.
    static inline void (*CtorFunc)(T&) = nullptr;
    /// May refuse an object that is given back.
    static inline bool (*DtorCheckFunc)(T&) = nullptr;
    /// Runs on each object taken back.
    static inline void (*DtorFunc)(T&) = nullptr;
    /// Runs on each object that leaves the pool for good.
    static inline void (*ReleaseFunc)(T&) = nullptr;
    /// The bytes that a free object holds.
    static inline int32_t (*ElementSizeFunc)(const T&) = nullptr;

    static SimplePool& sharedInstance()
    {
        SimplePool& pool = Immortal<SimplePool>();
        if (!pool.m_started) [[unlikely]] {
            pool.Start();
        }
        return pool;
    }

    static std::string PoolName() { return TypeExtensions::ToGenericTypeString<T>(); }

    /// The object that came back last, or a new one.
    Shared<T> Allocate()
    {
        Shared<T> object = m_free.Take(&Create);
        if (object && CtorFunc != nullptr) {
            CtorFunc(*object);
        }
        return object;
    }

    /// Takes the object back and clears `object`, unless `DtorCheckFunc` refuses. A hook that throws does not stop
    /// that. An object must come back only once.
    void Free(Shared<T>& object)
    {
        Shared<T> returned = object;
        if (!returned || !Accepts(*returned)) {
            return;
        }
        RunDtor(*returned);
        object = nullptr;
        m_free.Put(std::move(returned));
    }

    void Clear()
    {
        for (const Shared<T>& object : m_free.TakeAll()) {
            Release(object);
        }
    }

    /// Counts down to the next trim; see `SimplePoolSettings`.
    void Tick(float dtTime) { m_free.Tick(dtTime, &Release); }

    int32_t freeCount() const { return m_free.Count(); }
    const PoolSample& statistics() const { return m_free.statistics(); }

    /// The bytes that the free objects hold; a pointer's worth each without an `ElementSizeFunc`.
    int32_t GetTotalSize() const
    {
        int32_t bytes = 0;
        for (const Shared<T>& object : m_free.elements()) {
            bytes += ElementSizeFunc != nullptr ? ElementSizeFunc(*object) : int32_t{sizeof(void*)};
        }
        return bytes;
    }

private:
    /// Apart from the constructor, because `T::SetUpPool` may use the pool.
    void Start()
    {
        m_started = true;
        const auto tick = [this](int32_t frameCount) { Tick(static_cast<float>(frameCount)); };
        const auto totalSize = [this] { return GetTotalSize(); };
        m_free.statistics().PoolName = PoolName();
        m_free.statistics().SpareSize = totalSize;
        SimplePoolSweeper::Register({PoolName(), [this] { Clear(); }, tick, tick, totalSize});
        if constexpr (requires { T::SetUpPool(); }) {
            T::SetUpPool();
        }
    }

    static Shared<T> Create()
    {
        if (CreateInstance != nullptr) {
            return CreateInstance();
        }
        ReportMissingPoolConstructor(PoolName());
        if constexpr (std::is_default_constructible_v<T>) {
            return MakeShared<T>();
        } else {
            CollectionErrors::BadOperation("The pooled type cannot be constructed.");
        }
    }

    static bool Accepts(T& object)
    {
        try {
            return DtorCheckFunc == nullptr || DtorCheckFunc(object);
        } catch (const std::exception&) {
            return true;
        }
    }

    static void RunDtor(T& object)
    {
        try {
            if (DtorFunc != nullptr) {
                DtorFunc(object);
            }
        } catch (const std::exception&) {
            // Objects come back from clean-up paths, which must not fail.
        }
    }

    static void Release(const Shared<T>& object)
    {
        if (ReleaseFunc != nullptr) {
            ReleaseFunc(*object);
        }
    }

    FreeList<Shared<T>> m_free{SimplePoolSettings::Default};
    bool m_started = false;
};

/// Short for the shared `SimplePool<T>`.
template <class T>
struct SimpleObjectPool {
    static Shared<T> Allocate() { return SimplePool<T>::sharedInstance().Allocate(); }
    static void Free(Shared<T>& object) { SimplePool<T>::sharedInstance().Free(object); }
};

} // namespace OrvenKit
