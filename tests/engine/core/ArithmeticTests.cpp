/*
 * Pins the results of conversions, rounding, shifts and division at their edges, where plain C++
 * operators can be undefined.
 */
#include "engine/core/Arithmetic.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Arithmetic, ConversionsSaturate)
{
    EXPECT_EQ(ToInt32(-2.9f), -2);
    EXPECT_EQ(ToInt32(NAN), 0);
    EXPECT_EQ(ToInt32(2147483648.0f), INT32_MAX);
    // The largest float below 2^31 still converts exactly.
    EXPECT_EQ(ToInt32(2147483520.0f), 2147483520);
    EXPECT_EQ(ToInt32(-INFINITY), INT32_MIN);
    EXPECT_EQ(ToUInt32(-5.0), 0u);
    EXPECT_EQ(ToInt64(1e19), INT64_MAX);
}

TEST(Arithmetic, HalvesRoundToEven)
{
    for (const auto& [value, rounded] : {std::pair{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-2.5f, -2}, {2.51f, 3}}) {
        EXPECT_EQ(RoundToInt(value), rounded) << value;
    }
}

TEST(Arithmetic, ShiftsAndDivisionAreAlwaysDefined)
{
    // A 32-bit shift takes its count modulo 32, so 33 and -31 both shift by 1.
    EXPECT_EQ(ShiftLeft(1, 33), 2);
    EXPECT_EQ(ShiftLeft(int64_t{1}, 33), 8589934592);
    EXPECT_EQ(ShiftRight(-8, -31), -4);
    EXPECT_EQ(Divide(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(Remainder(INT32_MIN, -1), 0);
    EXPECT_EQ(Remainder(-7, 3), -1);
    EXPECT_THROW(Divide(1, 0), DivideByZeroError);
    EXPECT_THROW(Remainder(1u, 0u), DivideByZeroError);
}
