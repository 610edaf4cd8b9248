#pragma once

#include "engine/core/Service.h"
#include "kit/base/pools/SimplePool.h"
#include "kit/base/runtime/refs/HandleRef.h"

#include <vector>

namespace OrvenKit {

/// The base of a class whose objects come from its `SimplePool` and are held by `HandleRef` alone: the run owns each
/// from `Take` until `GiveBack`, and merely destructs those that are still out when it ends. Main thread only.
///
/// An object's memory outlasts `GiveBack` until the pool is next trimmed, so a method that is under way can finish.
template <class T, class Base = IRefable>
class Pooled : public Base {
public:
    ID64 GetRefID() const override { return m_id; }

    /// How many are out of the pool.
    static int32_t liveCount() { return static_cast<int32_t>(Service<Live>().objects.size()); }

    static void SetUpPool()
    {
        SimplePool<T>::CreateInstance = [] { return MakeShared<T>(); };
    }

protected:
    /// An object with a fresh id, and otherwise as it was given back.
    static T& Take()
    {
        std::vector<Shared<T>>& live = Service<Live>().objects;
        T& object = *live.emplace_back(SimplePool<T>::sharedInstance().Allocate());
        object.Pooled::m_liveIndex = live.size() - 1;
        object.Pooled::m_id = s_idGen.GenerateUUID();
        return object;
    }

    /// Ends every handle, ahead of a clean-up whose callbacks must not reach the object. False when that has been done.
    bool Revoke() { return std::exchange(m_id, ID64::Zero) != ID64::Zero; }

    /// Once for each `Take`.
    void GiveBack()
    {
        Revoke();
        std::vector<Shared<T>>& live = Service<Live>().objects;
        live.back()->Pooled::m_liveIndex = m_liveIndex;
        std::swap(live.at(m_liveIndex), live.back());
        SimplePool<T>::sharedInstance().Free(live.back());
        live.pop_back();
    }

private:
    struct Live {
        std::vector<Shared<T>> objects;
    };

    static inline ID64Generator s_idGen;

    ID64 m_id;
    size_t m_liveIndex = 0;
};

} // namespace OrvenKit
