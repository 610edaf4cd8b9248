/*
 * Stores bytes in a ring described by a head index and a count, from which Write derives the tail.
 * Both writing and reading split a copy in two where it passes the end of the storage, and growth
 * straightens the ring out so that the oldest byte is at index 0.
 */
#include "kit/base/collections/RingBuffer.h"

#include "kit/base/collections/CollectionErrors.h"

#include <algorithm>

namespace OrvenKit {
namespace {

constexpr size_t kGrowthStep = 4;

template <class Byte>
std::span<Byte> AtMost(std::span<Byte> bytes, int32_t size)
{
    // Must come before the cast, which would turn a negative size into a huge one.
    CollectionErrors::CheckNotNegative(size, "size");
    return bytes.first(std::min(bytes.size(), static_cast<size_t>(size)));
}

} // namespace

RingBuffer::RingBuffer(int32_t capacity)
{
    SetCapacity(capacity);
}

void RingBuffer::SetCapacity(int32_t capacity)
{
    // Count is never negative, so this turns away negative capacities too.
    if (capacity < Count()) {
        CollectionErrors::BadArgument("The capacity is below the number of stored bytes.");
    }
    if (capacity == Capacity()) {
        return;
    }
    std::vector<uint8_t> storage(static_cast<size_t>(capacity));
    CopyOldest(std::span(storage).first(m_count));
    m_storage = std::move(storage);
    m_head = 0;
}

void RingBuffer::Write(std::span<const uint8_t> bytes)
{
    if (bytes.empty()) {
        return;
    }
    // Growth rounds up to a multiple of four: 9 bytes needed give (9 + 3) / 4 * 4 = 12.
    const size_t needed = m_count + bytes.size();
    if (needed > m_storage.size()) {
        const size_t rounded = (needed + kGrowthStep - 1) / kGrowthStep * kGrowthStep;
        if (rounded > INT32_MAX) {
            CollectionErrors::OutOfRange("size");
        }
        SetCapacity(static_cast<int32_t>(rounded));
    }
    // Computed after any growth, which moves the head. With capacity 8, head 6 and count 1, three
    // new bytes start at 7: one fits there and two go to index 0.
    const size_t tail = (m_head + m_count) % m_storage.size();
    const size_t beforeWrap = std::min(bytes.size(), m_storage.size() - tail);
    std::ranges::copy(bytes.first(beforeWrap), m_storage.data() + tail);
    std::ranges::copy(bytes.subspan(beforeWrap), m_storage.data());
    m_count = needed;
}

void RingBuffer::Write(std::span<const uint8_t> bytes, int32_t size)
{
    Write(AtMost(bytes, size));
}

int32_t RingBuffer::Read(std::span<uint8_t> bytes)
{
    const std::span<uint8_t> filled = AtMost(bytes, Count());
    CopyOldest(filled);
    m_count -= filled.size();
    // An emptied ring restarts at 0, which also avoids a modulo by zero when there is no storage.
    m_head = m_count == 0 ? 0 : (m_head + filled.size()) % m_storage.size();
    return static_cast<int32_t>(filled.size());
}

int32_t RingBuffer::Read(std::span<uint8_t> bytes, int32_t size)
{
    return Read(AtMost(bytes, size));
}

void RingBuffer::Clear()
{
    m_head = 0;
    m_count = 0;
}

// Leaves head and count alone, and expects no more bytes to be asked for than are stored.
void RingBuffer::CopyOldest(std::span<uint8_t> bytes) const
{
    const size_t beforeWrap = std::min(bytes.size(), m_storage.size() - m_head);
    std::copy_n(m_storage.data() + m_head, beforeWrap, bytes.data());
    std::copy_n(m_storage.data(), bytes.size() - beforeWrap, bytes.data() + beforeWrap);
}

} // namespace OrvenKit
