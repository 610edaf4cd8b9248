#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace OrvenKit {

/// The typed reads of a little-endian reader, on top of its `Read(std::span<uint8_t>)`.
template <class Reader>
class BinaryDecoding {
public:
    template <class Number>
        requires std::is_arithmetic_v<Number>
    Number ReadValue()
    {
        uint8_t bytes[sizeof(Number)];
        static_cast<Reader*>(this)->Read(bytes);
        if constexpr (std::is_same_v<Number, bool>) {
            return bytes[0] != 0;
        } else {
            Number value;
            std::memcpy(&value, bytes, sizeof value);
            return value;
        }
    }

    bool ReadBoolean() { return ReadValue<bool>(); }
    int8_t ReadSByte() { return ReadValue<int8_t>(); }
    uint8_t ReadByte() { return ReadValue<uint8_t>(); }
    int16_t ReadInt16() { return ReadValue<int16_t>(); }
    uint16_t ReadUInt16() { return ReadValue<uint16_t>(); }
    int32_t ReadInt32() { return ReadValue<int32_t>(); }
    uint32_t ReadUInt32() { return ReadValue<uint32_t>(); }
    int64_t ReadInt64() { return ReadValue<int64_t>(); }
    uint64_t ReadUInt64() { return ReadValue<uint64_t>(); }
    float ReadSingle() { return ReadValue<float>(); }
    double ReadDouble() { return ReadValue<double>(); }
};

/// The typed write of a little-endian writer, on top of its `WriteBytes(std::span<const uint8_t>)`.
template <class Writer>
class BinaryEncoding {
public:
    /// The argument's type decides the width.
    template <class Number>
        requires std::is_arithmetic_v<Number>
    void Write(Number value)
    {
        static_cast<Writer*>(this)->WriteBytes({reinterpret_cast<const uint8_t*>(&value), sizeof value});
    }
};

} // namespace OrvenKit
