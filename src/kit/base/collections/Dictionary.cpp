/*
 * Picks how many buckets a dictionary gets and how many entries they may hold, at first and at
 * each growth.
 */
#include "kit/base/collections/Dictionary.h"

#include "kit/base/collections/HashHelpers.h"

#include <algorithm>

namespace OrvenKit {
namespace {

constexpr float kLoadFactor = 0.9F;
constexpr int32_t kInitialCapacity = 10;

TableSize WithBuckets(int32_t buckets)
{
    return {buckets, std::max(1, static_cast<int32_t>(static_cast<float>(buckets) * kLoadFactor))};
}

} // namespace

TableSize DictionaryLayout::ForCapacity(int32_t capacity)
{
    CollectionErrors::CheckNotNegative(capacity, "capacity");
    const auto entries = static_cast<float>(capacity == 0 ? kInitialCapacity : capacity);
    // The added bucket makes up for rounding down: 10 entries give 11 + 1 = 12 buckets, which hold
    // 10.
    return WithBuckets(static_cast<int32_t>(entries / kLoadFactor) + 1);
}

TableSize DictionaryLayout::Grow(TableSize size)
{
    return size.buckets == 0 ? ForCapacity(kInitialCapacity) : WithBuckets(HashHelpers::ToPrime(size.buckets * 2 + 1));
}

} // namespace OrvenKit
