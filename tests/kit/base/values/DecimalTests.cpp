/*
 * Checks how Decimal lays out its words, rounds reals, converts back to integers and scales
 * products. Values are built from raw words, integers or reals and mostly compared as text, so the
 * scale shows as well as the amount.
 */
#include "kit/base/values/Decimal.h"

#include <gtest/gtest.h>

namespace OrvenKit {
namespace {

// All 96 bits set at scale 0 give the largest magnitude, so doubling it has to throw.
const Decimal kLargest(UINT32_MAX, UINT32_MAX, UINT32_MAX, false, 0);

TEST(Decimal, LiesInMemoryAsFlagsHighLowMiddle)
{
    // The scale starts at bit 16 of the flags and the sign is bit 31, hence 0x80040000.
    const auto words = std::bit_cast<std::array<uint32_t, 4>>(Decimal(1, 2, 3, true, 4));
    EXPECT_EQ(words, (std::array<uint32_t, 4>{0x80040000, 3, 1, 2}));
    EXPECT_THROW(Decimal(1, 0, 0, false, 29), std::out_of_range);
}

TEST(Decimal, TakesIntegersExactlyAndRealsToTheirSignificantDigits)
{
    const std::pair<Decimal, std::string_view> cases[] = {
        {Decimal(INT64_MIN), "-9223372036854775808"},
        {Decimal(UINT64_MAX), "18446744073709551615"},
        {kLargest, "79228162514264337593543950335"},
        {Decimal(150, 0, 0, false, 2), "1.50"},
        {Decimal(0.1f), "0.1"},
        {Decimal(1234566.5f), "1234566"},
        {Decimal(1234567.5f), "1234568"},
        {Decimal(-2.0 / 3), "-0.666666666666667"},
        {Decimal(7e28), "70000000000000000000000000000"},
        {Decimal(1.26e-27), "0.0000000000000000000000000013"},
        // Past the last decimal a tie goes to the even digit, and the smallest step is still a step.
        {Decimal(2.5e-28), "0.0000000000000000000000000002"},
        {Decimal(3.5e-28), "0.0000000000000000000000000004"},
        {Decimal(1e-28), "0.0000000000000000000000000001"},
        {Decimal(-4e-29), "0"},
        {Decimal(1e-300), "0"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(value.ToString(), text);
    }
    for (const double real : {8e28, -1e300, HUGE_VAL, std::nan("")}) {
        EXPECT_THROW(Decimal{real}, std::overflow_error) << real;
    }
}

TEST(Decimal, TruncatesTowardZeroAndChecksTheRange)
{
    EXPECT_EQ(Decimal(-2.7).ToInteger<int32_t>(), -2);
    // Truncation comes before the range check: -0.9 becomes 0 and fits an unsigned type, while -1
    // does not.
    EXPECT_EQ(Decimal(-0.9).ToInteger<uint8_t>(), 0);
    EXPECT_EQ(Decimal(255.9).ToInteger<uint8_t>(), 255);
    EXPECT_THROW(Decimal(256).ToInteger<uint8_t>(), std::overflow_error);
    EXPECT_THROW(Decimal(-1).ToInteger<uint64_t>(), std::overflow_error);
    EXPECT_EQ(Decimal(-0.3).ToDouble(), -0.3);
}

TEST(Decimal, GivesUpDecimalsBeforeAProductOverflows)
{
    // Doubling needs more than 96 bits, so the product keeps 27 decimals instead of 28; kLargest
    // has none to give up.
    const Decimal fine(UINT32_MAX, UINT32_MAX, UINT32_MAX, false, 28);
    EXPECT_EQ((fine * 2).ToString(), "15.845632502852867518708790067");
    EXPECT_THROW(kLargest * 2, std::overflow_error);
}

} // namespace
} // namespace OrvenKit
