#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "kit/base/data/FastBinaryStreams.h"
#include "kit/base/data/FastestBinaryReader.h"
#include "kit/base/data/FastestBinaryWriter.h"

/// The encoding of each kind of value in a message. A string is a 16-bit count of UTF-8 bytes and those bytes; a list
/// is a 16-bit count and its items. A count below 1 reads as empty. Safe to use from several threads.
namespace OrvenKit::BinSerializer {

/// Readers take counts as signed, so nothing longer has an encoding.
constexpr size_t kMaxCount = 32767;

/// Throws std::length_error above kMaxCount.
int16_t CheckedCount(size_t count);

template <class Reader>
size_t ReadCount(Reader& reader)
{
    return static_cast<size_t>(std::max<int16_t>(reader.ReadInt16(), 0));
}

inline bool Read_Boolean(FastestBinaryReader& reader)
{
    return reader.ReadBoolean();
}
inline int8_t Read_SByte(FastestBinaryReader& reader)
{
    return reader.ReadSByte();
}
inline uint8_t Read_Byte(FastestBinaryReader& reader)
{
    return reader.ReadByte();
}
inline int16_t Read_Int16(FastestBinaryReader& reader)
{
    return reader.ReadInt16();
}
inline uint16_t Read_UInt16(FastestBinaryReader& reader)
{
    return reader.ReadUInt16();
}
inline int32_t Read_Int32(FastestBinaryReader& reader)
{
    return reader.ReadInt32();
}
inline int64_t Read_Int64(FastestBinaryReader& reader)
{
    return reader.ReadInt64();
}

/// Bytes that are not UTF-8 become replacement characters.
std::string Read_String(FastestBinaryReader& reader);

/// A string's bytes, undecoded. With `cstyle` a zero byte follows them, and a negative count throws std::out_of_range.
std::vector<uint8_t> Read_RawString(FastestBinaryReader& reader, bool cstyle);

/// A list whose items `readItem(reader)` reads.
template <class ReadItem>
auto ReadList(FastestBinaryReader& reader, ReadItem readItem)
{
    const size_t count = ReadCount(reader);
    std::vector<decltype(readItem(reader))> items;
    // The count comes from the peer: it gets no more memory than its message could fill.
    items.reserve(std::min(count, reader.Remaining()));
    for (size_t i = 0; i < count; ++i) {
        items.push_back(readItem(reader));
    }
    return items;
}

std::vector<int8_t> ReadList_SByte(FastestBinaryReader& reader);
std::vector<int16_t> ReadList_Int16(FastestBinaryReader& reader);
std::vector<int32_t> ReadList_Int32(FastestBinaryReader& reader);
std::vector<int64_t> ReadList_Int64(FastestBinaryReader& reader);
std::vector<std::string> ReadList_String(FastestBinaryReader& reader);

inline void Write_Boolean(FastestBinaryWriter& writer, bool value)
{
    writer.Write(value);
}
inline void Write_SByte(FastestBinaryWriter& writer, int8_t value)
{
    writer.Write(value);
}
inline void Write_Byte(FastestBinaryWriter& writer, uint8_t value)
{
    writer.Write(value);
}
inline void Write_Int16(FastestBinaryWriter& writer, int16_t value)
{
    writer.Write(value);
}
inline void Write_UInt16(FastestBinaryWriter& writer, uint16_t value)
{
    writer.Write(value);
}
inline void Write_Int32(FastestBinaryWriter& writer, int32_t value)
{
    writer.Write(value);
}
inline void Write_Int64(FastestBinaryWriter& writer, int64_t value)
{
    writer.Write(value);
}

void Write_String(FastestBinaryWriter& writer, std::string_view text);

/// A list whose items `writeItem(writer, item)` writes.
template <class Items, class WriteItem>
void WriteList(FastestBinaryWriter& writer, const Items& items, WriteItem writeItem)
{
    writer.Write(CheckedCount(std::size(items)));
    for (const auto& item : items) {
        writeItem(writer, item);
    }
}

void WriteList_Int32(FastestBinaryWriter& writer, std::span<const int32_t> items);
void WriteList_Int64(FastestBinaryWriter& writer, std::span<const int64_t> items);
void WriteList_String(FastestBinaryWriter& writer, std::span<const std::string> items);

inline int32_t Read_Int32(FastBinaryReader& reader)
{
    return reader.ReadInt32();
}
std::string Read_String(FastBinaryReader& reader);

/// A 16-bit count and the bytes. Throws std::length_error when the count does not fit.
void Write_Bytes(FastBinaryWriter& writer, std::span<const uint8_t> bytes);

} // namespace OrvenKit::BinSerializer
