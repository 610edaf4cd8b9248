/*
 * Checks the text helpers on UTF-8 strings: conversion, measuring in 16-bit units, comparison,
 * splitting and number parsing. The samples mix characters of one to four bytes, because the edge
 * cases lie where bytes, characters and 16-bit units disagree.
 */
#include "engine/core/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;
using testing::ElementsAre;

TEST(Text, ConvertsBetweenEncodings)
{
    EXPECT_EQ(Text::Decode("aé补😀"), U"aé补😀");
    EXPECT_EQ(Text::Encode(U"aé补😀"), "aé补😀");
    EXPECT_EQ(Text::ToUtf16("aé补😀"), u"aé补😀");
    EXPECT_EQ(Text::FromUtf16(u"aé补😀"), "aé补😀");
    // The first half of a surrogate pair without its second becomes one replacement character, and
    // the letter after it is kept.
    EXPECT_EQ(Text::FromUtf16(std::u16string{0xD83D, 'a'}), "\uFFFDa");
}

TEST(Text, RefusesMalformedSequences)
{
    // A stray continuation, a cut character, an overlong slash, a surrogate, and a value past the last character.
    for (const std::string_view bad : {"\x80", "\xE8\xA1", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
        EXPECT_FALSE(Text::IsValidUtf8(bad));
        // One replacement stands for each bad byte, not for each sequence: "\xE8\xA1" gives two.
        EXPECT_EQ(Text::Decode(bad), std::u32string(bad.size(), U'\uFFFD'));
        EXPECT_EQ(Text::ToUpper(bad), bad);
    }
    EXPECT_TRUE(Text::IsValidUtf8("\uFFFD"));
    EXPECT_EQ(Text::Decode("\U0010FFFF"), U"\U0010FFFF");
    // Both would decode to the same replacement character, yet different bytes must not count as
    // equal.
    EXPECT_FALSE(Text::EqualsIgnoreCase("\x80", "\x81"));
}

TEST(Text, CountsAndCutsSixteenBitUnits)
{
    // The emoji takes two units, so the sum is 1 + 1 + 2 + 1.
    EXPECT_EQ(Text::Length16("a补😀b"), 5u);
    // Full-width forms lie above the surrogates and are still one unit each.
    EXPECT_EQ(Text::Length16("！ｗ"), 2u);
    EXPECT_EQ(Text::Substring16("a补😀b", 1, 3), "补😀");
    // The cut falls inside the emoji, and the half that is left is dropped; the next line starts
    // on the other half and drops that.
    EXPECT_EQ(Text::Substring16("a补😀b", 0, 3), "a补");
    EXPECT_EQ(Text::Substring16("a补😀b", 3), "b");
    EXPECT_EQ(Text::Substring16("ab", 5, 1), "");
}

TEST(Text, ComparesWithoutLocale)
{
    EXPECT_EQ(Text::Compare("B", "a"), -1);
    EXPECT_EQ(Text::CompareIgnoreCase("B", "a"), 1);
    EXPECT_EQ(Text::Compare("ab", "a"), 1);
    // The order is that of 16-bit units: the emoji starts with 0xD83D, below 0xFF21, though its
    // code point is higher.
    EXPECT_EQ(Text::Compare("😀", "\uFF21"), -1);
    // The multiplication and division signs lie 32 apart, just like a capital and its small letter
    // in that range, but must stay as they are.
    EXPECT_EQ(Text::ToLower("ÉŁΩЁЯ×"), "éłωёя×");
    EXPECT_EQ(Text::ToUpper("éłωёя÷"), "ÉŁΩЁЯ÷");
    EXPECT_EQ(Text::HashIgnoreCase("Ui/Épée"), Text::HashIgnoreCase("UI/éPÉE"));
    EXPECT_TRUE(Text::EndsWithIgnoreCase("a.XML", ".xml"));
    EXPECT_FALSE(Text::EndsWithIgnoreCase("ml", ".xml"));
}

TEST(Text, TrimsSplitsAndReplaces)
{
    EXPECT_EQ(Text::Trim("\u3000\t a 补\u00A0\n"), "a 补");
    EXPECT_EQ(Text::Trim("//", "/"), "");
    EXPECT_THAT(Text::Split(",a,,b,", ','), ElementsAre("", "a", "", "b", ""));
    EXPECT_THAT(Text::Split("a::b::", "::", Text::EmptyPieces::Drop), ElementsAre("a", "b"));
    // A carriage return with a line feed is one break, and a break at the very end opens no
    // further line.
    EXPECT_THAT(Text::SplitLines("a\r\n\nb\rc\n"), ElementsAre("a", "", "b", "c"));
    // The result is not searched again: the first two letters become one, and the third is copied.
    EXPECT_EQ(Text::Replace("aaa", "aa", "a"), "aa");
    EXPECT_EQ(Text::Replace("abc", "", "x"), "abc");
}

TEST(Text, ParsesOnlyWholeNumbers)
{
    EXPECT_EQ(Text::ParseInt32(" +12 "), 12);
    EXPECT_EQ(Text::ParseInt32("-2147483648"), INT32_MIN);
    EXPECT_EQ(Text::ParseFloat("-.5e1"), -5.0f);
    // The last of these is one more than an int32_t can hold.
    for (const std::string_view bad : {"", "+", "+-1", "1x", "1.0", "2147483648"}) {
        EXPECT_EQ(Text::ParseInt32(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(Text::ParseFloat("1,5"), std::nullopt);
}
