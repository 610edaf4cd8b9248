#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Engine {

/// Room for a run of bytes that takes memory only in the pages that are written to; the rest reads as zeros. For a
/// large payload of which a reader fills only the parts that it needs.
class ReservedRoom {
public:
    /// Throws std::bad_alloc when the room cannot be had.
    explicit ReservedRoom(size_t size);
    ~ReservedRoom();
    ReservedRoom(const ReservedRoom&) = delete;
    ReservedRoom& operator=(const ReservedRoom&) = delete;

    std::span<uint8_t> bytes() const { return {m_start, m_size}; }

    /// Has the pages of a part that is about to be written given at once, which costs less than taking them a page at
    /// a time as they are first written. The part must lie within the room.
    void Commit(size_t offset, size_t size);

private:
    uint8_t* m_start = nullptr;
    size_t m_size = 0;
};

} // namespace Engine
