#pragma once

#include <cstdint>

/// Prime table sizes for the hash containers.
namespace OrvenKit::HashHelpers {

bool IsPrime(int32_t candidate);

/// A prime of at least `min`, in steps of about a fifth: the sizes of `HashSet`.
int32_t GetPrime(int32_t min);

/// A prime for about `wanted` slots, in steps of about a half: the sizes of `Dictionary` and `Hashtable`.
/// Beyond 13,845,163 it may lie up to 2 below `wanted`.
int32_t ToPrime(int32_t wanted);

} // namespace OrvenKit::HashHelpers
