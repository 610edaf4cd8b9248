/*
 * Checks how 32-bit and 64-bit IDs print, compare and hash, and how their generators count across
 * threads and past the top of the range.
 */
#include "kit/base/values/ID.h"

#include <gtest/gtest.h>

namespace OrvenKit {
namespace {

TEST(ID, PrintsInHexadecimalAndOrdersBySign)
{
    EXPECT_EQ(ID32(255).ToString(), "ID32: ff");
    EXPECT_EQ(ID32(-1).ToString(), "ID32: ffffffff");
    EXPECT_EQ(ID64::Zero.ToString(), "ID64: 0");
    EXPECT_EQ(ID64(-1).ToString(), "ID64: ffffffffffffffff");
    EXPECT_LT(ID64(-1), ID64::Zero);
    EXPECT_EQ(ID64(-5).CompareTo(7), -1);
    // The hash folds the high half into the low one: 3 ^ 1 = 2.
    EXPECT_EQ(ID64(0x300000001).GetHashCode(), 2);
}

TEST(IDGenerator, CountsFromOneWithoutGapsAcrossThreadsAndWraps)
{
    ID64Generator generator;
    EXPECT_EQ(generator.GenerateUUID(), ID64(1));
    {
        // Leaving this block joins the threads, so 1 + 4 * 10000 numbers are taken before the next
        // call.
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < 4; ++thread) {
            threads.emplace_back([&] {
                for (int i = 0; i < 10000; ++i) {
                    generator.GenerateUUID();
                }
            });
        }
    }
    EXPECT_EQ(generator.GenerateUUID(), ID64(40002));
    EXPECT_EQ(ID32Generator(INT32_MAX).GenerateUUID(), ID32(INT32_MIN));
}

} // namespace
} // namespace OrvenKit
