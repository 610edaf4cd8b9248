/*
 * Doubles the slots of a HashSet and rounds up to a prime: 0, 3, 7, 17.
 */
#include "kit/base/collections/HashSet.h"

#include "kit/base/collections/HashHelpers.h"

namespace OrvenKit {

TableSize HashSetLayout::Grow(TableSize size)
{
    constexpr int32_t kGrowthFactor = 2;
    const bool overflows = size.slots > INT32_MAX / kGrowthFactor;
    const int32_t length = HashHelpers::GetPrime(overflows ? size.slots : size.slots * kGrowthFactor);
    // Holds once doubling would overflow, as GetPrime returns a prime size unchanged.
    if (length <= size.slots) {
        CollectionErrors::BadArgument("Arg_HSCapacityOverflow");
    }
    return {length, length};
}

} // namespace OrvenKit
