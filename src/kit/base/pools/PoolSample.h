#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace OrvenKit {

/// The running statistics of one pool.
struct PoolSample {
    std::string PoolName;
    /// The elements in a block; 0 for an object pool.
    int32_t BlockCount = 0;
    int32_t TotalCreate = 0;
    /// Released by trimming.
    int32_t TotalDestory = 0;
    /// Allocations served.
    int32_t TotalUsed = 0;
    /// The highest free count seen.
    int32_t SpareMax = 0;
    /// This and `SpareCurrent` are for a sampler to fill in.
    int32_t SpareAverage = 0;
    int32_t SpareCurrent = 0;
    /// The bytes that the free objects hold.
    std::function<int32_t()> SpareSize;
    /// The sum of the time steps, their number, and the sum of the free counts at each.
    float Time = 0;
    uint64_t FrameCount = 0;
    uint64_t AdditiveSpare = 0;
};

} // namespace OrvenKit
