/*
 * Checks the engine's readers and writers of common formats: MD5, Base64, JSON, XML and ZIP. Most
 * tests compare a result with a known text or send a value out and back, then feed malformed input
 * and expect a refusal by exception or empty result. Limits on nesting are tried at the limit and
 * one beyond it. The ZIP tests build their archives in memory with ZipWriter, sometimes alter
 * single header bytes, and open them with ZipReader. No state is shared between tests.
 */
#include "engine/platform/Base64.h"
#include "engine/platform/Json.h"
#include "engine/platform/Md5.h"
#include "engine/platform/Xml.h"
#include "engine/platform/Zip.h"

#include <algorithm>
#include <cstddef>
#include <istream>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;
using namespace testing;

TEST(Md5, MatchesThePublishedDigestsWholeAndInPieces)
{
    EXPECT_EQ(Md5::Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    Md5 md5;
    // Cut in the middle of the message, to show that the digest does not depend on how the bytes
    // are dealt out.
    md5.Add(AsBytes("message "));
    md5.Add(AsBytes("digest"));
    EXPECT_EQ(md5.FinishHex(), "f96b697d7cb7938d525a2f31aaf161d0");
    // Finishing starts the object anew, so a second finish gives the digest of no bytes at all.
    EXPECT_EQ(md5.FinishHex(), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Base64, HandlesEveryPaddingAndRefusesTheRest)
{
    // Lengths 0 to 3 cover each padding. The last bytes, FB FF FE, split into the six-bit groups
    // 62, 63, 63, 62 and so bring out both signs of the alphabet, + and /.
    for (const auto& [plain, coded] :
         {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xFB\xFF\xFE", "+//+"}}) {
        EXPECT_EQ(Base64::Encode(plain), coded);
        EXPECT_EQ(Base64::Decode(coded), ToBytes(plain));
    }
    // Blanks and line breaks are skipped, even between the last digits and their padding.
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYg =="), ToBytes("foob"));
    // In turn: padding missing, too much padding, data after padding, a foreign sign, padding
    // without digits, and a byte above 127, which is negative where char is signed and must not be
    // used as an index as it stands.
    for (const std::string_view bad : {"Zg", "Z===", "Zg==Zg==", "Zm9*", "Zm9v----", "Zm9\xE9"}) {
        EXPECT_EQ(Base64::Decode(bad), std::nullopt) << bad;
    }
}

TEST(Json, KeepsOrderKindsAndText)
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it survives only if integers
    // are kept as integers. Likewise 3.0 must stay a real and not come back as 3.
    const std::string text = R"({"z":[1,-2.5,3.0,true,null],"a":{"id":9007199254740993,"":"补\n\"\\"},"m":{},"l":[]})";
    // A byte order mark and blanks before the value are passed over.
    EXPECT_EQ(Json::Write(Json::Parse("\xEF\xBB\xBF " + text)), text);
    // The two escapes are halves of a surrogate pair and must be joined into one character.
    EXPECT_EQ(Json::Parse(R"("\ud83d\ude00")").AsString(), "😀");
    // The later value of a repeated key holds, but at the place where the key first stood.
    EXPECT_EQ(Json::Write(Json::Parse(R"({"a":1,"b":2,"a":[3]})")), R"({"a":[3],"b":2})");
    // This is 2^64 - 1, too large for a signed 64-bit integer; it must come out as a large real
    // and not wrap to a negative number.
    EXPECT_GT(Json::Parse("18446744073709551615").AsReal(), 1e19);
    // JSON has no NaN, so null is written; a byte that is not valid UTF-8 becomes the replacement
    // character.
    EXPECT_EQ(Json::Write(Value::List{NAN, "\xFF"}), "[null,\"\uFFFD\"]");
    EXPECT_EQ(Json::Write(Json::Parse(R"({"a":[1,2],"b":{}})"), Json::Style::Indented),
              "{\n    \"a\": [\n        1,\n        2\n    ],\n    \"b\": {}\n}");
}

TEST(Json, AWriterWritesPieceByPieceWhatWriteWritesOfTheWholeAndStartsAnewWithItsRoom)
{
    const auto pieces = [](Json::Writer& writer) {
        writer.BeginMap();
        writer.Key("z");
        writer.BeginList();
        writer.Integer(1);
        writer.Real(-2.5);
        // 85.5 is exact in float and double alike, so widening it cannot change the digits
        // written.
        writer.Real(static_cast<double>(85.5f));
        writer.Bool(true);
        writer.Null();
        writer.EndList();
        writer.Key("a");
        writer.BeginMap();
        writer.Key("");
        writer.String("补\n\"\xFF");
        writer.EndMap();
        writer.Key("m");
        writer.BeginMap();
        writer.EndMap();
        writer.Key("l");
        writer.BeginList();
        writer.EndList();
        writer.EndMap();
    };
    // Qualified because gmock has a function template testing::Value, and both namespaces are
    // opened above. Directly before :: only types and namespaces are looked up, which is why
    // Value::List works bare elsewhere.
    Engine::Value whole;
    whole.Set("z", Engine::Value::List{1, -2.5, 85.5f, true, nullptr});
    // Set returns the value it stored, so the second call fills the inner map and not the outer
    // one.
    whole.Set("a", Engine::Value(Engine::Value::Map{})).Set("", "补\n\"\xFF");
    whole.Set("m", Engine::Value(Engine::Value::Map{}));
    whole.Set("l", Engine::Value(Engine::Value::List{}));
    for (const Json::Style style : {Json::Style::Compact, Json::Style::Indented}) {
        Json::Writer writer(style);
        pieces(writer);
        EXPECT_EQ(writer.text(), Json::Write(whole, style));
        writer.Clear();
        // A lone number is a whole document, so any text or open map left over from before Clear
        // would show here.
        writer.Integer(7);
        EXPECT_EQ(writer.text(), "7");
    }
    // The refused calls leave the writer usable: the same one goes on to open a map afterwards.
    Json::Writer misused;
    EXPECT_THROW(misused.Key("outside a map"), JsonError);
    EXPECT_THROW(misused.EndList(), JsonError);
    misused.BeginMap();
    misused.Key("a");
    EXPECT_THROW(misused.EndMap(), JsonError) << "a member without its value";
}

TEST(Json, RefusesMalformedAndBottomlessText)
{
    // 1e999 is beyond a double, and "1 2" has text after its value. The 100'000 brackets must be
    // stopped by the depth limit before recursion could use up the stack.
    for (const std::string& bad :
         std::vector<std::string>{"", "{", "[1,]", "1 2", "1e999", std::string(100'000, '[')}) {
        // Keeps the message short for the very long case.
        EXPECT_FALSE(Json::TryParse(bad)) << bad.substr(0, 9);
    }
    EXPECT_TRUE(Json::TryParse(std::string(Json::kMaxDepth, '[') + std::string(Json::kMaxDepth, ']')));
    EXPECT_FALSE(Json::TryParse(std::string(Json::kMaxDepth + 1, '[') + std::string(Json::kMaxDepth + 1, ']')));
    EXPECT_THAT([] { Json::Parse("{\n\n?"); }, ThrowsMessage<JsonError>(HasSubstr("line 3")));
}

TEST(Json, ALenientReadTakesCommentsAndTrailingCommas)
{
    const auto lenient = [](std::string_view text) {
        return Json::Write(Json::Parse(text, Json::Duplicates::LaterHolds, Json::Syntax::Lenient));
    };
    // The ",]" inside a string looks like a trailing comma but must be left alone.
    EXPECT_EQ(lenient("// notes\n{\"a\": [1, 2, /* two */ ], \"b\": {\"c\": \",]\",\n}, // end\n}"),
              R"({"a":[1,2],"b":{"c":",]"}})");
    EXPECT_EQ(lenient(R"(["\",", "/*",])"), R"(["\",","/*"])");
    // One comma may follow a value, but not stand for a missing one; a comment left open is an
    // error too.
    for (const std::string_view bad : {"[1,,]", "[,]", "{\"a\":1 /* open"}) {
        EXPECT_THROW(lenient(bad), JsonError) << bad;
    }
    // Without asking for lenient syntax, comments are refused.
    EXPECT_FALSE(Json::TryParse("[1, // no\n 2]"));
}

namespace {

/// Elements nested that deep.
std::string NestedElements(int depth)
{
    std::string text;
    // First all the opening tags, then as many closing ones: a depth of 2 gives <a><a></a></a>.
    for (const char* tag : {"<a>", "</a>"}) {
        for (int i = 0; i < depth; ++i) {
            text += tag;
        }
    }
    return text;
}

} // namespace

TEST(Xml, BuildsTheElementTree)
{
    // Either quote sign may enclose an attribute. The text joins what stands between the children,
    // and the CDATA part is taken as it is, so its < is no tag.
    const XmlElement root = Xml::Parse(
        "<?xml version='1.0'?><!-- note --><list a='x &amp; y' b=''><one/>hi<![CDATA[<]]><two n='2'/></list>");
    EXPECT_EQ(root.tag, "list");
    EXPECT_EQ(root.text, "hi<");
    EXPECT_EQ(root.Attribute("a"), "x & y");
    // An attribute that is present but empty differs from one that is missing.
    EXPECT_EQ(root.Attribute("b"), "");
    EXPECT_EQ(root.Attribute("c"), std::nullopt);
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.Child("two")->Attribute("n"), "2");
}

TEST(Xml, RefusesMalformedAndBottomlessText)
{
    EXPECT_THROW(Xml::Parse(""), XmlError);
    // The closing tag that does not match is on the second line, and the error names that line.
    EXPECT_THAT([] { Xml::Parse("<a>\n</b>"); }, ThrowsMessage<XmlError>(HasSubstr("line 2")));
    EXPECT_THROW(Xml::Parse(NestedElements(100'000)), XmlError);
}

TEST(Xml, TakesElementsNestedToItsLimitAndNoDeeper)
{
    EXPECT_NO_THROW(Xml::Parse(NestedElements(Xml::kMaxDepth)));
    EXPECT_THROW(Xml::Parse(NestedElements(Xml::kMaxDepth + 1)), XmlError);
}

TEST(Zip, ReadsWhatItWroteAndCarriesNoDate)
{
    const std::string large(200'000, 'x');
    ZipWriter writer;
    // AddText compresses: 200'000 equal characters have to fit, headers included, into the 1000
    // bytes checked below.
    writer.AddText("z/large.txt", large);
    writer.Add("补.bin", {}, ZipMethod::Store);
    // DOS dates count years from 1980 and pack them as year << 9 | month << 5 | day, so 0 << 9 | 1
    // << 5 | 1 = 0x21, low byte first.
    const Bytes archive = writer.Build();
    // The first header's time and date: midnight of 1 January 1980.
    EXPECT_THAT(Bytes(archive.begin() + 10, archive.begin() + 14), ElementsAre(0, 0, 0x21, 0));
    EXPECT_LT(archive.size(), 1000u);

    const ZipReader reader(archive);
    EXPECT_THAT(reader.entries(), ElementsAre(Field(&ZipEntry::name, "z/large.txt"), Field(&ZipEntry::name, "补.bin")));
    EXPECT_EQ(AsText(reader.Read("z/large.txt")), large);
    EXPECT_THAT(reader.Read("补.bin"), IsEmpty());
    // Entry names are told apart by case.
    EXPECT_THROW(reader.Read("Z/large.txt"), ZipError);
    EXPECT_THAT(ZipReader(ZipWriter().Build()).entries(), IsEmpty());

    // Building does not use the writer up, so this adds a second entry of the same name; the clash
    // is reported by Build, not by the adding.
    writer.AddText("补.bin", "again");
    EXPECT_THROW(writer.Build(), ZipError);
}

TEST(Zip, ContentDigestFollowsTheEntriesAlone)
{
    // Goes through a finished archive, so the digest is one that the reader works out from what
    // was written.
    const auto digest = [](std::initializer_list<std::pair<std::string, std::string>> entries, ZipMethod method) {
        ZipWriter writer;
        for (const auto& [name, text] : entries) {
            writer.Add(name, ToBytes(text), method);
        }
        return ZipReader(writer.Build()).ContentDigest();
    };
    const std::string original = digest({{"a.txt", "one"}, {"b.txt", "two"}}, ZipMethod::Deflate);
    EXPECT_THAT(original, SizeIs(32));
    // Stored rather than compressed, the archive differs but its content does not.
    EXPECT_EQ(digest({{"a.txt", "one"}, {"b.txt", "two"}}, ZipMethod::Store), original);
    struct Case {
        std::string_view change;
        std::string digest;
    };
    // Each case changes one thing. "two" and "twp" have the same length, so sizes alone would not
    // tell them apart.
    for (const Case& c : {Case{"a byte", digest({{"a.txt", "one"}, {"b.txt", "twp"}}, ZipMethod::Deflate)},
                          Case{"a name", digest({{"a.txt", "one"}, {"c.txt", "two"}}, ZipMethod::Deflate)},
                          Case{"the order", digest({{"b.txt", "two"}, {"a.txt", "one"}}, ZipMethod::Deflate)},
                          Case{"an entry less", digest({{"a.txt", "one"}}, ZipMethod::Deflate)}}) {
        SCOPED_TRACE(c.change);
        EXPECT_NE(c.digest, original);
    }
}

TEST(Zip, ContentDigestTellsWhereANameEndsAndItsSizeBegins)
{
    // Both read "x15" run together, and are given one checksum, so that only the name's end tells them apart.
    const auto digest = [](std::string name, size_t size) {
        ZipWriter writer;
        writer.Add(std::move(name), Bytes(size, 'a'), ZipMethod::Store);
        Bytes archive = writer.Build();
        // With a single entry, the first directory record is the only one.
        const size_t directory = AsText(archive).find("PK\x01\x02");
        constexpr size_t kChecksumAt = 16;
        // Overwrites the four checksum bytes, leaving name and size as the only differences.
        // ContentDigest must take the zeros as they are and not check the data against them.
        std::fill_n(archive.begin() + static_cast<std::ptrdiff_t>(directory + kChecksumAt), 4, 0);
        return ZipReader(archive).ContentDigest();
    };
    EXPECT_NE(digest("x1", 5), digest("x", 15));
}

TEST(Zip, ReadsAStoredEntryInPlaceFromAnyPoint)
{
    // Longer than the stream's window, and not a multiple of it, with every byte telling where it lies.
    std::string stored(40'000, ' ');
    for (size_t at = 0; at < stored.size(); ++at) {
        // Stepping by 7 visits all 26 letters before repeating, and the case flips every 26 bytes,
        // so the pattern repeats after 52. Byte 1 is 'h', byte 27 is 'H'.
        stored[at] = static_cast<char>('a' + at * 7 % 26 + at / 26 % 2 * ('A' - 'a'));
    }
    ZipWriter writer;
    writer.AddText("packed.txt", stored);
    writer.Add("stored.bin", ToBytes(stored), ZipMethod::Store);
    const auto archive = std::make_shared<const ZipReader>(writer.Build());
    EXPECT_FALSE(archive->Find("packed.txt")->isStored);
    // A compressed entry has no plain bytes in the archive to read from, so opening it in place is
    // refused.
    EXPECT_THROW(ZipReader::OpenStored(archive, *archive->Find("packed.txt")), ZipError);

    const std::unique_ptr<std::istream> stream = ZipReader::OpenStored(archive, *archive->Find("stored.bin"));
    // Seeking to the end gives the size without reading anything.
    EXPECT_EQ(stream->seekg(0, std::ios::end).tellg(), std::streamoff(stored.size()));
    struct Case {
        size_t position, length;
    };
    // Within one window, across its end, longer than it, backwards, and up to the entry's end.
    for (const Case c : {Case{0, 10}, Case{16'380, 10}, Case{5, 33'000}, Case{3, 1}, Case{39'990, 10}}) {
        SCOPED_TRACE(c.position);
        std::string read(c.length, '\0');
        stream->clear();
        stream->seekg(static_cast<std::streamoff>(c.position));
        ASSERT_TRUE(stream->read(read.data(), static_cast<std::streamsize>(c.length)));
        EXPECT_EQ(read, stored.substr(c.position, c.length));
        // Byte by byte on from there, through the window that the read left.
        EXPECT_EQ(stream->get(), c.position + c.length < stored.size() ? stored[c.position + c.length] : EOF);
    }
    std::string beyond(11, '\0');
    // The last case read past the end by its get, which set the fail bit; seekg does nothing until
    // that is cleared.
    stream->clear();
    stream->seekg(39'990);
    // Only 10 bytes remain from 39'990 on, so a read of 11 fails but still hands over those 10.
    EXPECT_FALSE(stream->read(beyond.data(), 11));
    EXPECT_EQ(stream->gcount(), 10);
}

TEST(Zip, ReadsAStoredEntryInPlaceByteByByteAcrossEveryWindow)
{
    std::string stored(40'000, ' ');
    for (size_t at = 0; at < stored.size(); ++at) {
        stored[at] = static_cast<char>('a' + at * 11 % 26);
    }
    ZipWriter writer;
    writer.Add("stored.bin", ToBytes(stored), ZipMethod::Store);
    const auto archive = std::make_shared<const ZipReader>(writer.Build());
    const std::unique_ptr<std::istream> stream = ZipReader::OpenStored(archive, *archive->Find("stored.bin"));
    std::string read;
    // Stops one byte past the expected length, so a stream that never ends fails the comparison
    // instead of hanging the test. The int keeps EOF apart from every byte value.
    for (int got = stream->get(); got != EOF && read.size() <= stored.size(); got = stream->get()) {
        read += static_cast<char>(got);
    }
    EXPECT_EQ(read, stored);
}

TEST(Zip, OnlyAStoredEntryIsReadInPlaceAndOneShorterThanItSaysIsDamaged)
{
    ZipWriter writer;
    writer.Add("a", ToBytes("payload"), ZipMethod::Store);
    const Bytes archive = writer.Build();
    const size_t local = AsText(archive).find("PK\x03\x04");
    const size_t central = AsText(archive).find("PK\x01\x02");
    // Offsets from each record's signature. The method is stored twice, in the local header and in
    // the directory, and both are changed so that they agree.
    constexpr size_t kLocalMethodAt = 8;
    constexpr size_t kCentralMethodAt = 10;
    constexpr size_t kCentralSizeAt = 24;

    // Packed by a method that this reader has no name for, though it is neither stored nor deflated.
    Bytes otherMethod = archive;
    otherMethod[local + kLocalMethodAt] = 12;
    otherMethod[central + kCentralMethodAt] = 12;
    EXPECT_FALSE(ZipReader(otherMethod).entries().at(0).isStored);

    Bytes longer = archive;
    // Raises the low byte of the uncompressed size from 7 to 8, while the data still holds the 7
    // bytes of "payload".
    ++longer[central + kCentralSizeAt];
    EXPECT_THROW(ZipReader(longer).Read("a"), ZipError);
}

TEST(Zip, NoticesDamage)
{
    ZipWriter writer;
    writer.Add("a", ToBytes("payload"), ZipMethod::Store);
    Bytes archive = writer.Build();
    // Flips the lowest bit, turning p into q: the size still fits, so only the checksum can give
    // it away.
    archive[AsText(archive).find("payload")] ^= 1;
    EXPECT_THROW(ZipReader(archive).Read("a"), ZipError);

    // Cuts off the end of the archive, where the record that leads to the directory lies.
    archive.resize(archive.size() / 2);
    // Braces are needed: as a statement, ZipReader(archive) would declare a new variable named
    // archive instead of reading the bytes.
    EXPECT_THROW(ZipReader{archive}, ZipError);
    EXPECT_THROW(ZipReader{Bytes()}, ZipError);
    EXPECT_THROW(ZipReader("no such archive"), ZipError);
}
