/*
 * Reads and writes strings, byte blocks and lists in a binary form where a 16-bit count comes
 * before the content. The list functions fix the element type and leave the loop to the shared
 * ReadList and WriteList.
 */
#include "kit/base/data/BinSerializer.h"

#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Bytes.h"
#include "engine/core/Text.h"

namespace OrvenKit::BinSerializer {
namespace {

[[noreturn]] void ThrowTooLong(size_t count, size_t limit)
{
    throw std::length_error(fmt::format("A count of {} has no encoding: the limit is {}.", count, limit));
}

// Both Read_String overloads pass through here, so text from either reader gets the same repair,
// while Read_RawString returns its bytes as they came.
std::string Decode(std::span<const uint8_t> bytes)
{
    return Engine::Text::Repaired(Engine::AsText(bytes));
}

} // namespace

int16_t CheckedCount(size_t count)
{
    if (count > kMaxCount) {
        ThrowTooLong(count, kMaxCount);
    }
    return static_cast<int16_t>(count);
}

std::string Read_String(FastestBinaryReader& reader)
{
    return Decode(reader.ReadBytes(ReadCount(reader)));
}

std::string Read_String(FastBinaryReader& reader)
{
    std::vector<uint8_t> bytes(ReadCount(reader));
    reader.Read(bytes);
    return Decode(bytes);
}

// Without cstyle a negative length reads as empty. With it the length must not be negative and the
// result gains a closing zero, so a length of 3 gives 4 bytes and a length of 0 gives one.
std::vector<uint8_t> Read_RawString(FastestBinaryReader& reader, bool cstyle)
{
    const int16_t count = reader.ReadInt16();
    if (count < 0 && cstyle) {
        throw std::out_of_range("A raw string has a negative length.");
    }
    const std::span<const uint8_t> content = reader.ReadBytes(static_cast<size_t>(std::max<int16_t>(count, 0)));
    std::vector<uint8_t> bytes(content.begin(), content.end());
    if (cstyle) {
        bytes.push_back(0);
    }
    return bytes;
}

std::vector<int8_t> ReadList_SByte(FastestBinaryReader& reader)
{
    return ReadList(reader, Read_SByte);
}

std::vector<int16_t> ReadList_Int16(FastestBinaryReader& reader)
{
    return ReadList(reader, Read_Int16);
}

std::vector<int32_t> ReadList_Int32(FastestBinaryReader& reader)
{
    return ReadList(reader, [](FastestBinaryReader& from) { return Read_Int32(from); });
}

std::vector<int64_t> ReadList_Int64(FastestBinaryReader& reader)
{
    return ReadList(reader, Read_Int64);
}

std::vector<std::string> ReadList_String(FastestBinaryReader& reader)
{
    // Read_String is overloaded, so the lambda picks the version for this reader.
    return ReadList(reader, [](FastestBinaryReader& from) { return Read_String(from); });
}

void Write_String(FastestBinaryWriter& writer, std::string_view text)
{
    // The count is in bytes, not characters, and is checked before anything is written, so a text
    // that is too long throws and leaves the writer untouched.
    writer.Write(CheckedCount(text.size()));
    writer.WriteBytes(Engine::AsBytes(text));
}

void WriteList_Int32(FastestBinaryWriter& writer, std::span<const int32_t> items)
{
    WriteList(writer, items, Write_Int32);
}

void WriteList_Int64(FastestBinaryWriter& writer, std::span<const int64_t> items)
{
    WriteList(writer, items, Write_Int64);
}

void WriteList_String(FastestBinaryWriter& writer, std::span<const std::string> items)
{
    WriteList(writer, items, Write_String);
}

// The length here is unsigned, unlike the signed one from CheckedCount, so a block may hold up to
// 65535 bytes. A block of 40000 is fine here but would not fit an int16_t.
void Write_Bytes(FastBinaryWriter& writer, std::span<const uint8_t> bytes)
{
    constexpr size_t kMaxBlock = std::numeric_limits<uint16_t>::max();
    if (bytes.size() > kMaxBlock) {
        ThrowTooLong(bytes.size(), kMaxBlock);
    }
    writer.Write(static_cast<uint16_t>(bytes.size()));
    writer.WriteBytes(bytes);
}

} // namespace OrvenKit::BinSerializer
