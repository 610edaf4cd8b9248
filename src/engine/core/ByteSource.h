#pragma once

#include "engine/core/Bytes.h"

#include <cstddef>

namespace Engine {

/// A long run of bytes read a piece at a time, so that what no reader asks for need never be read at all: a payload
/// that its bundle keeps in blocks compressed one by one, or bytes at hand.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    virtual size_t size() const = 0;

    /// The bytes from `offset` to `offset + size`, valid while the source lives. Throws std::out_of_range for a range
    /// that passes the end, and std::runtime_error for bytes that cannot be read.
    virtual ByteView Read(size_t offset, size_t size) = 0;
};

/// Bytes at hand, which must outlive it.
class ByteViewSource final : public ByteSource {
public:
    explicit ByteViewSource(ByteView bytes) : m_bytes(bytes) {}

    size_t size() const override { return m_bytes.size(); }
    ByteView Read(size_t offset, size_t size) override;

private:
    ByteView m_bytes;
};

/// Throws std::out_of_range unless the range lies within `total` bytes.
void CheckRange(size_t offset, size_t size, size_t total);

} // namespace Engine
