#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace OrvenKit {

/// A first-in, first-out buffer of bytes. It grows just enough for a write that does not fit, and its owner decides
/// when to shrink it. Threads that share one need a lock of their own.
class RingBuffer {
public:
    explicit RingBuffer(int32_t capacity);

    int32_t Count() const { return static_cast<int32_t>(m_count); }
    int32_t Capacity() const { return static_cast<int32_t>(m_storage.size()); }
    /// Throws when the stored bytes would not fit.
    void SetCapacity(int32_t capacity);

    void Write(std::span<const uint8_t> bytes);
    /// Writes at most `size` of the bytes.
    void Write(std::span<const uint8_t> bytes, int32_t size);
    /// Moves as many bytes as are stored and fit into `bytes`, and returns their number.
    int32_t Read(std::span<uint8_t> bytes);
    /// Reads at most `size` bytes.
    int32_t Read(std::span<uint8_t> bytes, int32_t size);
    void Clear();

private:
    void CopyOldest(std::span<uint8_t> bytes) const;

    std::vector<uint8_t> m_storage;
    size_t m_head = 0;
    size_t m_count = 0;
};

} // namespace OrvenKit
