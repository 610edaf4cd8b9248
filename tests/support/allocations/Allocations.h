#pragma once

#include <cstdint>

namespace Testing {

/// Whether the tests count their heap allocations: not under a sanitizer, which owns the heap.
bool CountsAllocations();

/// Skips the test where the heap is not counted. Called from a fixture's `SetUp`, it skips the test; in a test's body
/// it would end only itself, and the body would go on.
void SkipWhereTheHeapIsNotCounted();

/// A fixture's tests of what they take from the heap, skipped where it is not counted: once the fixture has set itself
/// up, so that its tear-down finds what it expects.
template <class Fixture>
class HeapCounted : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        SkipWhereTheHeapIsNotCounted();
    }
};

/// The heap allocations made through `new` so far, by all threads, and the blocks of pages reserved from the system
/// (`Engine::RoomPages`). The programs that link `allocation-counting` count the first in an `operator new` of their
/// own, for every test of the program.
uint64_t AllocationCount();

/// Those made by the calling thread alone, as a frame's thread makes them while others work beside it.
uint64_t ThreadAllocationCount();

} // namespace Testing
