#pragma once

#include "kit/base/pools/FreeList.h"
#include "kit/base/pools/MemoryHelper.h"
#include "kit/base/runtime/types/TypeExtensions.h"

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace OrvenKit {

/// The free list of one block size of a `BlockPool`.
template <class T>
class BlockAllocator {
    static_assert(std::is_trivially_copyable_v<T>, "Blocks hold plain values.");

public:
    using Block = std::vector<T>;
    using SweepAction = std::function<void(float)>;
    static constexpr int32_t ElementSize = sizeof(T);

    /// Makes `readyBlocks` blocks at once, or two when that is below 1.
    BlockAllocator(int32_t blockSize, int32_t readyBlocks)
        : m_blockSize(blockSize), m_readyBlocks(readyBlocks < 1 ? 2 : readyBlocks)
    {
        for (int32_t i = 0; i < m_readyBlocks; ++i) {
            m_free.Put(MakeBlock());
        }
        PoolSample& statistics = m_free.statistics();
        statistics.PoolName = TypeExtensions::ToGenericTypeString<T>();
        statistics.BlockCount = blockSize;
        statistics.TotalCreate = m_readyBlocks;
        statistics.SpareSize = [this] { return GetTotalSize(); };
    }
    BlockAllocator(const BlockAllocator&) = delete;
    BlockAllocator& operator=(const BlockAllocator&) = delete;

    Block Allocate()
    {
        if (m_free.Count() > 0) {
            MemoryHelper::TotalSaved += BlockBytes();
        }
        return m_free.Take([this] { return MakeBlock(); });
    }

    /// False for a block of another size.
    bool Free(Block block)
    {
        if (std::ssize(block) != m_blockSize) {
            return false;
        }
        m_free.Put(std::move(block));
        return true;
    }

    /// Drops half of the free blocks beyond twice the ready count.
    void TrimExcess()
    {
        if (m_free.Count() > m_readyBlocks) {
            const int32_t surplus = std::max(0, m_free.Count() - 2 * m_readyBlocks);
            m_free.DropNewest((surplus + 1) / 2);
        }
    }

    const SweepAction& sweeper() const { return m_sweeper; }
    /// Replaces `TrimExcess` as what `Sweep` does.
    void SetSweeper(SweepAction sweeper) { m_sweeper = std::move(sweeper); }
    void Sweep(float dt)
    {
        if (m_sweeper) {
            m_sweeper(dt);
        } else {
            TrimExcess();
        }
    }

    /// The periodic trim, under the built-in `SimplePoolSettings`.
    void Tick(float dtTime)
    {
        m_free.Tick(dtTime, [this](const Block&) { MemoryHelper::TotalSaved -= BlockBytes(); });
    }
    void PeriodReset() { m_free.StartPeriod(); }
    void Clear() { m_free.TakeAll(); }

    /// The bytes of the free blocks and of a pointer to each.
    int32_t GetTotalSize() const { return static_cast<int32_t>(m_free.Count() * (BlockBytes() + sizeof(void*))); }
    const PoolSample& statistics() const { return m_free.statistics(); }

private:
    int64_t BlockBytes() const { return int64_t{m_blockSize} * ElementSize; }

    Block MakeBlock() const
    {
        Block block(static_cast<size_t>(m_blockSize));
        MemoryHelper::TotalAllocated += BlockBytes();
        return block;
    }

    int32_t m_blockSize;
    int32_t m_readyBlocks;
    FreeList<Block> m_free{SimplePoolSettings{}};
    SweepAction m_sweeper;
};

} // namespace OrvenKit
