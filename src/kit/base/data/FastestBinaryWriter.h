#pragma once

#include <algorithm>

#include "kit/base/data/BinaryCursor.h"
#include "kit/base/data/BinaryEncoding.h"

namespace OrvenKit {

/// Writes little-endian values into a buffer that must outlive it. It never grows the buffer: a write past the end
/// throws std::out_of_range.
class FastestBinaryWriter : public BinaryCursor<uint8_t>, public BinaryEncoding<FastestBinaryWriter> {
public:
    using BinaryCursor::BinaryCursor;

    void WriteBytes(std::span<const uint8_t> bytes) { std::ranges::copy(bytes, Advance(bytes.size())); }
};

} // namespace OrvenKit
