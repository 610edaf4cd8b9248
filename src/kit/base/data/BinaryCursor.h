#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace OrvenKit {

static_assert(std::endian::native == std::endian::little, "Values go onto the wire as they lie in memory.");

enum class SeekOrigin { Begin, Current, End };

namespace Detail {
[[noreturn]] void ThrowPastEnd(size_t wanted, size_t remaining);
[[noreturn]] void ThrowBadSeek(int64_t position, size_t length);
} // namespace Detail

/// A position in a buffer that somebody else owns. Whatever would leave the buffer throws std::out_of_range and
/// moves nothing.
template <class Byte>
class BinaryCursor {
public:
    BinaryCursor() = default;
    explicit BinaryCursor(std::span<Byte> buffer) { Bind(buffer); }

    int64_t Position() const { return m_current - m_head; }
    size_t Length() const { return static_cast<size_t>(m_end - m_head); }
    size_t Remaining() const { return static_cast<size_t>(m_end - m_current); }

    void SetPosition(int64_t position)
    {
        if (static_cast<uint64_t>(position) > Length()) {
            Detail::ThrowBadSeek(position, Length());
        }
        m_current = m_head + position;
    }

    /// Returns the new position.
    int64_t Seek(int64_t offset, SeekOrigin origin)
    {
        switch (origin) {
        case SeekOrigin::Begin:
            SetPosition(offset);
            break;
        case SeekOrigin::Current:
            SetPosition(Position() + offset);
            break;
        case SeekOrigin::End:
            SetPosition(static_cast<int64_t>(Length()) + offset);
            break;
        }
        return Position();
    }

    /// Lets go of the buffer.
    void Close() { Bind({}); }

protected:
    void Bind(std::span<Byte> buffer)
    {
        m_head = buffer.data();
        m_current = m_head;
        m_end = m_head + buffer.size();
    }

    /// Steps over the next bytes and returns where they begin.
    Byte* Advance(size_t count)
    {
        if (count > Remaining()) [[unlikely]] {
            Detail::ThrowPastEnd(count, Remaining());
        }
        Byte* start = m_current;
        m_current += count;
        return start;
    }

private:
    Byte* m_head = nullptr;
    Byte* m_current = nullptr;
    Byte* m_end = nullptr;
};

} // namespace OrvenKit
