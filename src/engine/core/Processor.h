#pragma once

/// The one switch between the vector branches and the scalar ones beside them. ENGINE_SSE2 is 1 where the processor
/// has SSE2 and the build has not asked for the scalar branches (`BRIGHTMOOR_SCALAR`, the `scalar` preset), which are
/// what a phone without those instructions runs: each gives the same results as its vector branch, to the bit. Code
/// tests ENGINE_SSE2 and never the compiler's own macro, so that the scalar build reaches every branch.
#if defined(__SSE2__) && !defined(BRIGHTMOOR_SCALAR)
#define ENGINE_SSE2 1
#else
#define ENGINE_SSE2 0
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

/// Tells the processor that the thread spins on a value that another thread will change, so that the spin takes less
/// of a core that it shares. Not a vector branch: it is the same in the scalar build.
inline void PauseInSpin()
{
#if defined(__SSE2__)
    _mm_pause();
#endif
}

} // namespace Engine
