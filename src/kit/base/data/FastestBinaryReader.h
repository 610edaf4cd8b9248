#pragma once

#include <algorithm>

#include "kit/base/data/BinaryCursor.h"
#include "kit/base/data/BinaryEncoding.h"

namespace OrvenKit {

/// Reads little-endian values from bytes that must outlive the binding. Bind it to exactly one message's payload: a
/// count that asks for more then throws std::out_of_range instead of reading whatever follows.
class FastestBinaryReader : public BinaryCursor<const uint8_t>, public BinaryDecoding<FastestBinaryReader> {
public:
    using BinaryCursor::BinaryCursor;

    /// Starts at the beginning of other bytes.
    void BindBuffer(std::span<const uint8_t> buffer) { Bind(buffer); }
    void Reset() { Close(); }

    /// The next bytes, in place.
    std::span<const uint8_t> ReadBytes(size_t count) { return {Advance(count), count}; }

    /// Fills the whole destination.
    void Read(std::span<uint8_t> destination) { std::ranges::copy(ReadBytes(destination.size()), destination.data()); }
};

} // namespace OrvenKit
