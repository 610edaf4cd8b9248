#include "engine/core/ByteSource.h"
#include "engine/core/Bytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string_view>

using namespace Engine;

TEST(ByteSource, GivesEveryRangeWithinItsBytesAndRefusesEveryOtherEvenPastTheLargestNumber)
{
    constexpr std::string_view kDigits = "0123456789";
    ByteViewSource source(AsBytes(kDigits));
    struct Case {
        size_t offset, size;
        std::string_view read;
    };
    // The whole, the last byte, nothing at the very end, and nothing at the start.
    for (const Case& c : {Case{0, 10, kDigits}, Case{9, 1, "9"}, Case{10, 0, ""}, Case{0, 0, ""}, Case{3, 4, "3456"}}) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(AsText(source.Read(c.offset, c.size)), c.read);
    }
    constexpr size_t kMost = std::numeric_limits<size_t>::max();
    // One byte past the end, a start past it, and a size that would wrap round to a range that looks short.
    for (const Case& c : {Case{9, 2, {}}, Case{11, 0, {}}, Case{0, 11, {}}, Case{2, kMost, {}}, Case{kMost, 2, {}}}) {
        SCOPED_TRACE(c.offset);
        EXPECT_THROW(source.Read(c.offset, c.size), std::out_of_range);
    }
}
