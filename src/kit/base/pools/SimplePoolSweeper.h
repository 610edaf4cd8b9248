#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace OrvenKit {

/// Knows every object pool and block pool, and visits one a frame so that their trimming is spread out.
class SimplePoolSweeper {
public:
    /// Any of the functions may be empty.
    struct PoolInfo {
        std::string name;
        std::function<void()> clear;
        std::function<void(int32_t)> sweep;
        std::function<void(int32_t)> tick;
        std::function<int32_t()> totalSize;
    };

    /// Pools register themselves on first use, and stay for good.
    static void Register(PoolInfo pool);

    /// Sweeps the pool whose turn it is in frame `frameCount`. A negative count ticks every pool instead.
    static void Sweep(int32_t frameCount);
};

} // namespace OrvenKit
