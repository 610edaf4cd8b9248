/*
 * Checks the conversion from float to int32 that cuts off the fraction and answers with one fixed
 * value whenever the result does not fit, a case in which a plain C++ cast is undefined.
 */
#include "game/battle/session/WholeNumbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace TansyGame {
namespace {

// Also the true result for -2147483648.0f, so this answer alone does not tell a failure from that
// one value that fits.
constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();

TEST(WholeNumbers, TruncateTowardZeroAndGiveTheLowestForWhatDoesNotFit)
{
    struct Case {
        float value;
        int32_t whole;
    };
    // 2147483520 is the largest float below 2^31; 2^31 itself is the first that does not fit.
    for (const Case& c :
         {Case{1.9f, 1}, Case{-1.9f, -1}, Case{-0.5f, 0}, Case{2147483520.0f, 2147483520},
          Case{-2147483648.0f, kLowest}, Case{2147483648.0f, kLowest}, Case{3e9f, kLowest}, Case{-3e9f, kLowest},
          Case{std::numeric_limits<float>::infinity(), kLowest}, Case{-std::numeric_limits<float>::infinity(), kLowest},
          Case{std::numeric_limits<float>::quiet_NaN(), kLowest}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TruncateOrLowest(c.value), c.whole);
    }
}

} // namespace
} // namespace TansyGame
