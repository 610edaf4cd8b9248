/*
 * Checks how one line of CSV splits into fields, and how a reader steps through a whole text with
 * mixed line breaks or a byte order mark.
 */
#include "kit/base/data/CsvFileReader.h"

#include <gmock/gmock.h>

namespace OrvenKit {
namespace {

using Fields = std::vector<std::string>;

Fields FieldsOf(const CsvRow& row)
{
    return {row.begin(), row.end()};
}

TEST(CsvFileReader, SplitsALineIntoAReusedRow)
{
    // A comma at the end opens no further field, so a,b, gives two, while empty fields before it
    // are kept. Text between a closing quote and the next comma is dropped, and an unclosed quote
    // takes the rest of the line.
    const std::pair<std::string_view, Fields> cases[] = {
        {",a,, b\"c ", {"", "a", "", " b\"c "}},
        {"a,b,", {"a", "b"}},
        {R"("a,""b"""dropped,c)", {R"(a,"b")", "c"}},
        {R"("open, to the end)", {"open, to the end"}},
        {R"("","""",x)", {"", "\"", "x"}},
    };
    CsvRow row;
    for (const auto& [line, fields] : cases) {
        EXPECT_TRUE(CsvFileReader::ReadRow(line, row));
        EXPECT_EQ(FieldsOf(row), fields);
        EXPECT_EQ(row.LineText(), line);
    }
    EXPECT_THROW(row[3], std::out_of_range);
}

TEST(CsvFileReader, KnowsEveryLineBreakAndPausesAtAnEmptyLine)
{
    CsvFileReader reader("\uFEFFa\r\nb\rc\n\nd");
    CsvRow row;
    for (const char* expected : {"a", "b", "c"}) {
        ASSERT_TRUE(reader.ReadRow(row));
        EXPECT_EQ(FieldsOf(row), Fields{expected});
    }
    // False does not mean the end: the empty line gives it too, leaving the row at c, and the next
    // call reads d.
    EXPECT_FALSE(reader.ReadRow(row));
    EXPECT_EQ(FieldsOf(row), Fields{"c"});
    EXPECT_TRUE(reader.ReadRow(row));
    EXPECT_FALSE(reader.ReadRow(row));
}

TEST(CsvFileReader, ReadsSixteenBitText)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps the zero bytes, at the first of which a plain C string would end.
    for (const std::string_view content : {"\xFF\xFEx\0,\0\xE9\0"sv, "\xFE\xFF\0x\0,\0\xE9"sv}) {
        CsvRow row;
        ASSERT_TRUE(CsvFileReader(content).ReadRow(row));
        EXPECT_EQ(FieldsOf(row), (Fields{"x", "é"}));
    }
}

} // namespace
} // namespace OrvenKit
