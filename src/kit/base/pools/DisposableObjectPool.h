#pragma once

#include "kit/base/pools/SimplePool.h"
#include "kit/base/values/SValue.h"

#include <utility>

namespace OrvenKit {

/// A pool whose objects get their `Dispose()` called when they come back, and must be usable again after it.
template <class T>
class DisposableObjectPool {
public:
    static Shared<T> Allocate() { return GetPool().Allocate(); }

    /// Clears `object`.
    static void Free(Shared<T>& object) { GetPool().Free(object); }
    /// For an object that gives itself back.
    static void Free(Shared<T>&& object) { Free(object); }
    /// Gives back the object that the variant holds, if any, and empties the variant.
    static void Free(SValue& holder)
    {
        if (holder.HasValue()) {
            Free(holder.Get<Shared<T>>());
            holder.Reset();
        }
    }

    /// For the owner of a variant who does not know the type inside.
    static constexpr void (*dtor)(SValue&) = &Free;

private:
    using Pool = SimplePool<T>;

    static Pool& GetPool()
    {
        Pool& pool = Pool::sharedInstance();
        static bool installed = false;
        if (!std::exchange(installed, true)) {
            Pool::CreateInstance = [] { return MakeShared<T>(); };
            Pool::DtorFunc = [](T& object) { object.Dispose(); };
        }
        return pool;
    }
};

} // namespace OrvenKit
