#include "devserver/game/realm/BitWords.h"

#include <gtest/gtest.h>

#include <limits>

using namespace DevServer;

namespace {

TEST(BitWords, AWordHoldsFlagsFromItsLowestBitToItsHighest)
{
    EXPECT_EQ(BitWords::With(int32_t{0}, 0), 1);
    EXPECT_EQ(BitWords::With(int32_t{0}, 31), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(BitWords::With(int64_t{0}, 63), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(BitWords::With(int32_t{0b100}, 1), 0b110) << "the flags set stay";
    EXPECT_TRUE(BitWords::Has(std::numeric_limits<int32_t>::min(), 31));
    EXPECT_FALSE(BitWords::Has(std::numeric_limits<int32_t>::min(), 30));
    for (const int32_t outside : {-1, 32}) {
        SCOPED_TRACE(outside);
        EXPECT_FALSE(BitWords::Has(int32_t{-1}, outside));
        EXPECT_THROW(BitWords::With(int32_t{0}, outside), std::out_of_range);
    }
}

TEST(BitWords, AListGrowsToTheWordOfTheFlagSet)
{
    std::vector<int64_t> words;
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
