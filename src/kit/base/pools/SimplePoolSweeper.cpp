#include "kit/base/pools/SimplePoolSweeper.h"

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector.h"
#include "kit/base/Kit.h"
#include "kit/base/pools/BlockPool.h"
#include "kit/base/pools/Immortal.h"

#include <deque>
#include <utility>

namespace OrvenKit {
namespace {

/// A deque, because a pool that is being swept may bring another into being.
using PoolRegister = std::deque<SimplePoolSweeper::PoolInfo>;

template <class... Elements>
void StartBlockPools()
{
    (BlockPool<Elements>::sharedInstance(), ...);
}

PoolRegister& Pools()
{
    // The standard block pools always come first. They call back here to register, hence the flag.
    static bool started = false;
    if (!std::exchange(started, true)) {
        StartBlockPools<int32_t, Vector2, Vector3, Vector4, Color32>();
    }
    return Immortal<PoolRegister>();
}

} // namespace

void SimplePoolSweeper::Register(PoolInfo pool)
{
    Pools().push_back(std::move(pool));
}

void SimplePoolSweeper::Sweep(int32_t frameCount)
{
    const PoolRegister& pools = Pools();
    const size_t count = pools.size();
    if (frameCount >= 0) {
        const PoolInfo& pool = pools[static_cast<size_t>(frameCount) % count];
        if (pool.sweep) {
            pool.sweep(frameCount);
        }
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        if (pools[i].tick) {
            pools[i].tick(frameCount);
        }
    }
}

} // namespace OrvenKit
