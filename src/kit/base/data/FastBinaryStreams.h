#pragma once

#include <iosfwd>

#include "kit/base/data/BinaryEncoding.h"

namespace OrvenKit {

/// Reads little-endian values from a stream that must outlive it. A stream that ends early throws std::out_of_range.
class FastBinaryReader : public BinaryDecoding<FastBinaryReader> {
public:
    explicit FastBinaryReader(std::istream& stream) : m_stream(stream) {}

    std::istream& BaseStream() const { return m_stream; }

    /// Fills the whole destination.
    void Read(std::span<uint8_t> destination);

private:
    std::istream& m_stream;
};

/// Writes little-endian values to a stream that must outlive it. A stream that takes no more throws std::out_of_range.
class FastBinaryWriter : public BinaryEncoding<FastBinaryWriter> {
public:
    explicit FastBinaryWriter(std::ostream& stream) : m_stream(stream) {}

    std::ostream& BaseStream() const { return m_stream; }

    void WriteBytes(std::span<const uint8_t> bytes);

private:
    std::ostream& m_stream;
};

} // namespace OrvenKit
