/*
 * Checks flags kept in the bits of signed words, for 32-bit and 64-bit words and for lists of
 * them. The cases sit at the edges: the sign bit, the first flag of the next word, and positions
 * outside the word.
 */
#include "devserver/game/realm/BitWords.h"

#include <gtest/gtest.h>

#include <limits>

using namespace DevServer;

namespace {

TEST(BitWords, AWordHoldsFlagsFromItsLowestBitToItsHighest)
{
    EXPECT_EQ(BitWords::With(int32_t{0}, 0), 1);
    // Flag 31 is the sign bit, so the word turns into the lowest number there is.
    EXPECT_EQ(BitWords::With(int32_t{0}, 31), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(BitWords::With(int64_t{0}, 63), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(BitWords::With(int32_t{0b100}, 1), 0b110) << "the flags set stay";
    EXPECT_TRUE(BitWords::Has(std::numeric_limits<int32_t>::min(), 31));
    EXPECT_FALSE(BitWords::Has(std::numeric_limits<int32_t>::min(), 30));
    for (const int32_t outside : {-1, 32}) {
        SCOPED_TRACE(outside);
        // In -1 every bit is set, so a false can come from the range check alone.
        EXPECT_FALSE(BitWords::Has(int32_t{-1}, outside));
        EXPECT_THROW(BitWords::With(int32_t{0}, outside), std::out_of_range);
    }
}

TEST(BitWords, AWordHasItsFirstFlagsOnlyWhenEachIsSet)
{
    struct Case {
        int32_t word, count;
        bool hasFirst;
    };
    // No flags asked for are always there, even in 0, while 33 are more than a word of 32 can
    // hold.
    for (const Case& c : {Case{0b111, 3, true}, Case{0b1111, 3, true}, Case{0b101, 3, false}, Case{0b011, 3, false},
                          Case{0, 0, true}, Case{-1, 32, true}, Case{-1, 33, false}}) {
        SCOPED_TRACE(testing::Message() << c.word << " " << c.count);
        EXPECT_EQ(BitWords::HasFirst(c.word, c.count), c.hasFirst);
    }
}

TEST(BitWords, AListGrowsToTheWordOfTheFlagSet)
{
    std::vector<int64_t> words;
    // 64 / 64 is word 1, bit 0, so an empty list grows to two words. Flag 63 then fills the top
    // bit of word 0 without growth.
    BitWords::Set(words, 64);
    EXPECT_EQ(words, (std::vector<int64_t>{0, 1}));
    BitWords::Set(words, 63);
    EXPECT_EQ(words, (std::vector<int64_t>{std::numeric_limits<int64_t>::min(), 1}));
    EXPECT_TRUE(BitWords::Has(words, 63));
    EXPECT_TRUE(BitWords::Has(words, 64));
    EXPECT_FALSE(BitWords::Has(words, 65));
    EXPECT_FALSE(BitWords::Has(words, 128)) << "past the words";
    EXPECT_FALSE(BitWords::Has(words, -1));
    EXPECT_THROW(BitWords::Set(words, -1), std::out_of_range);

    std::vector<int32_t> narrow;
    BitWords::Set(narrow, 32);
    EXPECT_EQ(narrow, (std::vector<int32_t>{0, 1})) << "a narrower word holds fewer flags";
}

} // namespace
