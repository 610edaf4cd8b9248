#pragma once

#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/pools/BlockAllocator.h"
#include "kit/base/pools/Immortal.h"
#include "kit/base/pools/SimplePoolSweeper.h"
#include "kit/base/runtime/math/Utils.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace OrvenKit {

namespace BlockSizes {

/// The power of two at or above `size`; 0 for a size below 1. Throws `std::overflow_error` when there is none.
int32_t For(int32_t size);
/// How many blocks of this size are made ahead of need.
int32_t ReadyCount(int32_t blockSize);

} // namespace BlockSizes

/// Lends arrays of plain values whose length is a power of two. Main thread only.
template <class T>
class BlockPool {
public:
    using Allocator = BlockAllocator<T>;
    using Block = typename Allocator::Block;

    static BlockPool& sharedInstance()
    {
        BlockPool& pool = Immortal<BlockPool>();
        if (!pool.m_registered) [[unlikely]] {
            pool.Register();
        }
        return pool;
    }

    /// A block of at least `size` elements. A reused one holds what its last borrower left in it.
    Block Allocate(int32_t size)
    {
        Allocator* allocator = TryGet(size);
        if (allocator == nullptr) {
            allocator = m_bySize.Add(BlockSizes::For(size), CreateAllocator(size)).get();
            m_inOrder.Add(allocator);
        }
        return allocator->Allocate();
    }

    /// True when the block was kept. `block` is left empty, unless its length is no power of two: so do not resize it.
    bool Free(Block& block)
    {
        if (!Utils::IsBlockAligned(std::ssize(block))) {
            return false;
        }
        Block taken = std::exchange(block, {});
        const auto* allocator = m_bySize.Find(static_cast<int32_t>(taken.size()));
        return allocator != nullptr && (*allocator)->Free(std::move(taken));
    }

    /// The allocator that serves `size`, or null before the first such request. It lasts as long as the pool.
    Allocator* TryGet(int32_t size)
    {
        const auto* allocator = m_bySize.Find(BlockSizes::For(size));
        return allocator != nullptr ? allocator->get() : nullptr;
    }

    /// An allocator for `size` that the pool does not know of.
    static std::unique_ptr<Allocator> CreateAllocator(int32_t size)
    {
        const int32_t blockSize = BlockSizes::For(size);
        return std::make_unique<Allocator>(blockSize, BlockSizes::ReadyCount(blockSize));
    }

    /// Sweeps the allocator whose turn it is in frame `frameCount`; all of them for a negative count.
    void Sweep(int32_t frameCount) { Visit(frameCount, &Allocator::Sweep); }
    /// As `Sweep`, except that a negative count runs every allocator's periodic trim.
    void Tick(int32_t frameCount) { Visit(frameCount, &Allocator::Tick); }

    void Clear()
    {
        for (Allocator* allocator : m_inOrder) {
            allocator->Clear();
        }
    }

    int32_t GetTotalSize() const
    {
        int32_t bytes = 0;
        for (const Allocator* allocator : m_inOrder) {
            bytes += allocator->GetTotalSize();
        }
        return bytes;
    }

private:
    void Register()
    {
        m_registered = true;
        SimplePoolSweeper::Register({.name = TypeExtensions::ToGenericTypeString<T>(),
                                     .clear = [this] { Clear(); },
                                     .sweep = [this](int32_t frameCount) { Sweep(frameCount); },
                                     .tick = [this](int32_t frameCount) { Tick(frameCount); },
                                     .totalSize = [this] { return GetTotalSize(); }});
    }

    void Visit(int32_t frameCount, void (Allocator::*visitEach)(float))
    {
        const auto step = static_cast<float>(frameCount);
        if (frameCount < 0) {
            for (Allocator* allocator : m_inOrder) {
                (allocator->*visitEach)(step);
            }
        } else if (!m_inOrder.empty()) {
            m_inOrder[frameCount % m_inOrder.Count()]->Sweep(step);
        }
    }

    Dictionary<int32_t, std::unique_ptr<Allocator>> m_bySize;
    List<Allocator*> m_inOrder;
    bool m_registered = false;
};

} // namespace OrvenKit
