#pragma once

#include "kit/base/collections/List.h"
#include "kit/base/pools/SimplePool.h"

namespace OrvenKit {

/// Pooled lists for an owner that keeps one beyond a scope. They come back empty, with their storage.
template <class T>
class SimpleListPool {
public:
    static Shared<List<T>> Allocate() { return GetPool().Allocate(); }
    static void Free(Shared<List<T>>& list) { GetPool().Free(list); }

private:
    using Pool = SimplePool<List<T>>;

    static Pool& GetPool()
    {
        static Pool& pool = []() -> Pool& {
            Pool::CreateInstance = [] { return MakeShared<List<T>>(); };
            Pool::DtorFunc = [](List<T>& list) { list.Clear(); };
            return Pool::sharedInstance();
        }();
        return pool;
    }
};

} // namespace OrvenKit
