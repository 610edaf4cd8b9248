/*
 * Checks that a tuple prints a null pointer as nothing, and that as keys (3, 4) and (4, 3) differ.
 */
#include "kit/base/collections/STuple.h"

#include "kit/base/collections/HashSet.h"

#include <gtest/gtest.h>

namespace OrvenKit {
namespace {

TEST(STuple, PrintsAndServesAsAKey)
{
    const STuple triple(1, std::shared_ptr<int32_t>(), true);
    EXPECT_EQ(triple.ToString(), "(1, , True)");

    const HashSet<STuple<int32_t, int32_t>> cells{{3, 4}, {4, 3}, {3, 4}};
    EXPECT_EQ(cells.Count(), 2);
}

} // namespace
} // namespace OrvenKit
