/*
 * Builds word files in memory, loads them into a filter and checks what it masks and counts. The
 * second test damages a valid file one byte at a time and expects the load to fail and the filter
 * to end up empty.
 */
#include "engine/core/Text.h"
#include "kit/base/data/BinaryWordFilter.h"

#include <gtest/gtest.h>

namespace OrvenKit {
namespace {

Bytes FileOf(std::string_view words)
{
    return BinaryWordFilter::Build(Text::Split(words, ' '));
}

TEST(BinaryWordFilter, MasksTheLongestWordAtEachPlace)
{
    struct Case {
        std::string_view words, text, masked;
        int32_t count;
    };
    // The longest match wins, and a failed longer one falls back: in "abcx" the filter gets as far
    // as "abc", finds no d, and masks "ab". When no word fits, as with "abd", the search resumes
    // at the next character and finds "b". Case is ignored for a to z but not for É, and the emoji
    // takes two asterisks.
    for (const Case& c : {
             Case{"abc", "xABCy ab", "x***y ab", 1},
             Case{"ab abcd", "abcd abcx", "**** **cx", 2},
             Case{"abc b", "abd", "a*d", 1},
             Case{"a ab", "aab", "***", 2},
             Case{"é 外挂 😀", "Éé有外挂😀", "É*有****", 3},
             Case{"k j i h g f e d c B", "abfkl", "a***l", 3},
             Case{"a", "", "", 0},
         }) {
        SCOPED_TRACE(c.text);
        BinaryWordFilter filter;
        ASSERT_TRUE(filter.LoadBytes(FileOf(c.words)));
        bool exists = false;
        std::vector<int32_t> indexes;
        EXPECT_EQ(filter.MaskWords(c.text, exists), c.masked);
        EXPECT_EQ(exists, c.count > 0);
        EXPECT_EQ(filter.CountOfMaskedWords(c.text, &indexes), c.count);
        // Without a list to fill, counting stops at the first hit, so the result is 0 or 1.
        EXPECT_EQ(filter.CountOfMaskedWords(c.text), std::min(c.count, 1));
    }
}

TEST(BinaryWordFilter, RefusesAFileThatPointsAstray)
{
    const Bytes sound = FileOf("ab");
    ASSERT_EQ(Text::ToHex(AsText(sound)), "380000000100000003000000180000000200000030000000"
                                          "000001000000000061000100010000006200008002000000"
                                          "0100000002000000");
    // The counts and offsets of the header, the root's child count and first child, and a child's number.
    for (const size_t place : {8, 12, 15, 16, 20, 26, 28, 31, 48, 55}) {
        Bytes damaged = sound;
        // As the low byte of a field this gives a number far too large, and as the high byte a
        // negative one.
        damaged[place] = 0xF0;
        BinaryWordFilter filter;
        // The filter starts with a valid file, so the zero count below shows that a failed load
        // also drops the old words.
        filter.LoadBytes(sound);
        EXPECT_FALSE(filter.LoadBytes(damaged)) << place;
        EXPECT_EQ(filter.CountOfMaskedWords("ab"), 0);
    }
    EXPECT_FALSE(BinaryWordFilter().LoadBytes(ByteView(sound).first(20)));
    // The first child's list moved one on, so that it ends one past the list of children.
    Bytes oneOver = sound;
    oneOver[36] = 2;
    EXPECT_FALSE(BinaryWordFilter().LoadBytes(oneOver));
}

} // namespace
} // namespace OrvenKit
