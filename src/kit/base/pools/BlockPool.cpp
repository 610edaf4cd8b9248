/*
 * Turns a requested element count into a block length, and tells how many blocks of that length an
 * allocator starts with.
 */
#include "kit/base/pools/BlockPool.h"

#include <stdexcept>

namespace OrvenKit::BlockSizes {
namespace {

constexpr int32_t kLargestBlock = 1 << 30;

struct Settings {
    int32_t blockSize;
    int32_t maxBlockNum;
};

constexpr Settings kDefaultSettings[] = {{4, 16},   {8, 64},  {16, 64},  {32, 64},  {64, 64}, {128, 32},
                                         {256, 16}, {512, 8}, {1024, 4}, {2048, 2}, {4096, 2}};

} // namespace

int32_t For(int32_t size)
{
    // 2^30 is the highest power of two that an int32_t holds, so a request for 2^30 + 1 throws.
    if (size > kLargestBlock || size == INT32_MIN) {
        throw std::overflow_error("No block can hold " + std::to_string(size) + " elements.");
    }
    return Utils::AlignToBlock(size);
}

int32_t ReadyCount(int32_t blockSize)
{
    const auto* settings = std::ranges::find(kDefaultSettings, blockSize, &Settings::blockSize);
    // A length outside the table, such as 8192, starts with one block.
    return settings != std::end(kDefaultSettings) ? settings->maxBlockNum : 1;
}

} // namespace OrvenKit::BlockSizes
