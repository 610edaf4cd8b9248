/*
 * Checks that an id carries its issuer in the top byte, above one counter shared between issuers.
 */
#include "kit/base/collections/AsyncID.h"

#include <gtest/gtest.h>

namespace OrvenKit {
namespace {

TEST(AsyncID, TagsOneSharedCounterWithTheIssuer)
{
    const uint8_t issuer = AsyncID::AllocSubsystemID();
    EXPECT_EQ(AsyncID::AllocSubsystemID(), issuer + 1);

    const int64_t counter = AsyncID::GenID(0).Value();
    EXPECT_EQ(AsyncID::GenID(3).Value(), 0x0300000000000001 + counter);
    // 200 sets the sign bit, so the id is negative, yet the issuer must come back as 200.
    EXPECT_EQ(AsyncID::GetSubsystemID(AsyncID::GenID(200)), 200);
}

} // namespace
} // namespace OrvenKit
