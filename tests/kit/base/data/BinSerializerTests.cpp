/*
 * Checks the binary encoding byte by byte, in both directions. Writers and readers over a fixed
 * buffer are tested for exact layout, odd lengths, the end of the payload and the largest sizes,
 * and the stream versions for using the same layout. The free Read and Write functions work on
 * either kind, so they hold the rules for strings and lists while the reader or writer guards the
 * bounds.
 */
#include "kit/base/data/BinSerializer.h"

#include <gmock/gmock.h>

#include <sstream>

namespace OrvenKit {
namespace {

using namespace BinSerializer;
using testing::ElementsAre;
using testing::IsEmpty;
using Bytes = std::vector<uint8_t>;

TEST(BinSerializer, LaysValuesOutLittleEndianAndReadsThemBack)
{
    // Strings and lists begin with a 16-bit count. For a string it counts bytes, not characters,
    // so "aé" has 3.
    const Bytes wire = {1, 0xFE, 0x34, 0x12, 0xFD, 0xFF, 0xFF, 0xFF, 8, 7, 6, 5, 4, 3, 2, 1, // numbers
                        0, 0,    0xC0, 0x3F,                                                 // 1.5f
                        3, 0,    'a',  0xC3, 0xA9,                                           // string
                        2, 0,    1,    0,    0,    0,    2,    0,    0, 0,                   // list of int32
                        2, 0,    0,    0,    1,    0,    'x',                                // list of strings
                        0, 0};                                                               // empty list
    // The buffer is exactly as long as the expected bytes, so one byte too many would throw.
    Bytes buffer(wire.size());
    FastestBinaryWriter writer(buffer);
    Write_Boolean(writer, true);
    Write_SByte(writer, -2);
    Write_UInt16(writer, 0x1234);
    Write_Int32(writer, -3);
    Write_Int64(writer, 0x0102030405060708);
    writer.Write(1.5f);
    Write_String(writer, "aé");
    WriteList_Int32(writer, std::vector{1, 2});
    WriteList_String(writer, std::vector<std::string>{"", "x"});
    WriteList_Int64(writer, {});
    EXPECT_EQ(buffer, wire);

    FastestBinaryReader reader(wire);
    EXPECT_TRUE(Read_Boolean(reader));
    EXPECT_EQ(Read_SByte(reader), -2);
    EXPECT_EQ(Read_UInt16(reader), 0x1234);
    EXPECT_EQ(Read_Int32(reader), -3);
    EXPECT_EQ(Read_Int64(reader), 0x0102030405060708);
    EXPECT_EQ(reader.ReadSingle(), 1.5f);
    EXPECT_EQ(Read_String(reader), "aé");
    EXPECT_THAT(ReadList_Int32(reader), ElementsAre(1, 2));
    EXPECT_THAT(ReadList_String(reader), ElementsAre("", "x"));
    EXPECT_THAT(ReadList_Int64(reader), IsEmpty());
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(BinSerializer, ToleratesOddValuesFromThePeer)
{
    // After the flag come three lengths of -1, then a string of two bytes, raw strings of one and
    // no bytes, and a last length of -1.
    const Bytes wire = {0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 'a', 0xFF, 1, 0, 0xFF, 0, 0, 0xFF, 0xFF};
    FastestBinaryReader reader(wire);
    // Any byte other than zero reads as true, here 0x80.
    EXPECT_TRUE(Read_Boolean(reader));
    EXPECT_EQ(Read_String(reader), "");
    EXPECT_THAT(ReadList_Int16(reader), IsEmpty());
    EXPECT_THAT(Read_RawString(reader, false), IsEmpty());
    // The stray 0xFF is not valid UTF-8 and becomes the replacement character.
    EXPECT_EQ(Read_String(reader), "a\uFFFD");
    // Passing true asks for a closing zero byte, so one byte of content gives two, and an empty
    // string gives just the zero.
    EXPECT_THAT(Read_RawString(reader, true), ElementsAre(0xFF, 0));
    EXPECT_THAT(Read_RawString(reader, true), ElementsAre(0));
    // The length of -1 that reads as empty without the closing zero is refused with it.
    EXPECT_THROW(Read_RawString(reader, true), std::out_of_range);
}

TEST(BinSerializer, NeverReadsPastThePayload)
{
    const Bytes received = {4, 0, 'a', 'b', 'c', 'd'};
    // The d lies in memory right behind the payload, so reading the announced four characters
    // would succeed if the reader did not stop at its span.
    const auto payload = std::span(received).first(5);
    FastestBinaryReader reader;
    EXPECT_THROW(reader.ReadByte(), std::out_of_range);

    reader.BindBuffer(payload);
    EXPECT_THROW(Read_String(reader), std::out_of_range);
    reader.BindBuffer(payload);
    EXPECT_THROW(ReadList_SByte(reader), std::out_of_range);
    reader.SetPosition(2);
    // Three bytes are left and four are needed; the failed read must not move the position.
    EXPECT_THROW(reader.ReadInt32(), std::out_of_range);
    EXPECT_EQ(reader.Position(), 2);
    reader.Close();
    EXPECT_THROW(reader.ReadByte(), std::out_of_range);
}

TEST(BinSerializer, RefusesWhatHasNoEncoding)
{
    // This is more than the 131074 bytes the refused list would need, so the length check is what
    // throws and not the end of the buffer.
    Bytes buffer(200000);
    FastestBinaryWriter writer(buffer);
    EXPECT_THROW(Write_String(writer, std::string(32768, 'x')), std::length_error);
    EXPECT_THROW(WriteList_Int32(writer, std::vector<int32_t>(32768)), std::length_error);
    // The length is checked before anything is written, so no stray count is left behind.
    EXPECT_EQ(writer.Position(), 0);

    Write_String(writer, std::string(32767, 'x'));
    FastestBinaryReader reader(buffer);
    EXPECT_EQ(Read_String(reader).size(), 32767u);
}

TEST(FastestBinaryWriter, SeeksAndWritesOnlyInsideItsBuffer)
{
    Bytes buffer(4);
    FastestBinaryWriter writer(buffer);
    EXPECT_EQ(writer.Seek(-1, SeekOrigin::End), 3);
    // Only one byte is left at position 3. The refused write must leave both it and the position
    // alone, as the 9 then goes there.
    EXPECT_THROW(writer.Write(int16_t{-1}), std::out_of_range);
    writer.Write(uint8_t{9});
    EXPECT_EQ(writer.Seek(-3, SeekOrigin::Current), 1);
    writer.Write(uint8_t{7});
    EXPECT_THROW(writer.Seek(5, SeekOrigin::Begin), std::out_of_range);
    // From position 2 this would lead to -1; neither refused seek moves the position.
    EXPECT_THROW(writer.Seek(-3, SeekOrigin::Current), std::out_of_range);
    EXPECT_EQ(writer.Position(), 2);
    EXPECT_THAT(buffer, ElementsAre(0, 7, 0, 9));
}

TEST(FastBinaryStreams, UseTheSameEncodingAndReportAShortStream)
{
    std::stringstream stream;
    FastBinaryWriter writer(stream);
    // Written with the lowest byte first, this number spells "abcd".
    writer.Write(int32_t{0x64636261});
    Write_Bytes(writer, Bytes{'h', 'i'});
    // The count has 16 bits, so 65535 bytes are the most; nothing of the refused array reaches the
    // stream.
    EXPECT_THROW(Write_Bytes(writer, Bytes(65536)), std::length_error);
    writer.Write(uint8_t{'!'});
    // The length is given because the text contains a zero byte, where it would otherwise end.
    EXPECT_EQ(stream.str(), std::string("abcd\2\0hi!", 9));

    FastBinaryReader reader(stream);
    EXPECT_EQ(Read_Int32(reader), 0x64636261);
    EXPECT_EQ(Read_String(reader), "hi");
    // Only the exclamation mark is left, one byte short of the two needed.
    EXPECT_THROW(reader.ReadInt16(), std::out_of_range);
}

} // namespace
} // namespace OrvenKit
