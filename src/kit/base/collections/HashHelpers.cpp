/*
 * Turns a requested slot count into a prime: a binary search takes the first listed prime that is
 * large enough, and above the table trial division tests odd numbers upward. The two public size
 * functions differ in their table and in where that upward search starts.
 */
#include "kit/base/collections/HashHelpers.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace OrvenKit::HashHelpers {
namespace {

// Must stay ascending, like the table below, since lower_bound searches it by halves.
constexpr int32_t kCoarsePrimes[] = {11,      19,      37,      73,      109,     163,     251,     367,    557,
                                     823,     1237,    1861,    2777,    4177,    6247,    9371,    14057,  21089,
                                     31627,   47431,   71143,   106721,  160073,  240101,  360163,  540217, 810343,
                                     1215497, 1823231, 2734867, 4102283, 6153409, 9230113, 13845163};

constexpr int32_t kFinePrimes[] = {
    3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,    163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,   1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,  14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631, 130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

int32_t CalcPrime(int32_t firstOddCandidate, int32_t fallback)
{
    // Stopping short of the maximum keeps += 2 from overflowing; the caller then gets its
    // fallback.
    for (int32_t candidate = firstOddCandidate; candidate < std::numeric_limits<int32_t>::max(); candidate += 2) {
        if (IsPrime(candidate)) {
            return candidate;
        }
    }
    return fallback;
}

} // namespace

bool IsPrime(int32_t candidate)
{
    if (candidate % 2 == 0) {
        return candidate == 2;
    }
    // Dividing avoids the overflow of divisor * divisor. The equal case counts: without it 49
    // would pass as prime, as 7 would go untested.
    for (int32_t divisor = 3; divisor <= candidate / divisor; divisor += 2) {
        if (candidate % divisor == 0) {
            return false;
        }
    }
    return true;
}

int32_t GetPrime(int32_t min)
{
    const int32_t* listed = std::ranges::lower_bound(kFinePrimes, min);
    // Setting the lowest bit makes min odd without going below it: 7199370 starts at 7199371.
    return listed != std::end(kFinePrimes) ? *listed : CalcPrime(min | 1, min);
}

int32_t ToPrime(int32_t wanted)
{
    const int32_t* listed = std::ranges::lower_bound(kCoarsePrimes, wanted);
    // Starts one below an even number and two below an odd one: 13845164 and 13845165 both start
    // at 13845163.
    return listed != std::end(kCoarsePrimes) ? *listed : CalcPrime((wanted & ~1) - 1, wanted);
}

} // namespace OrvenKit::HashHelpers
