#include "engine/core/Service.h"
#include "support/allocations/Allocations.h"
#include "support/engine/EngineTest.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

/// A service of the run, made at the first use.
struct FirstUsesTally {
    int32_t count = 0;
};

class ServiceFirstUses : public Testing::EngineTest {
protected:
    void SetUp() override { Testing::SkipWhereTheHeapIsNotCounted(); }
};

/// A service is made where the run first asks for it, which may be a frame of a fight (the frame's clock, the
/// lightmaps' settings, the list where an interface effect finds its systems): each took its object from the heap.
TEST_F(ServiceFirstUses, AServiceMadeInAFrameTakesNothingFromTheHeapAndIsMadeAnewAfterTheRunEnds)
{
    ASSERT_EQ(FindService<FirstUsesTally>(), nullptr);
    const uint64_t before = Testing::AllocationCount();
    Service<FirstUsesTally>().count = 3;
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(FindService<FirstUsesTally>()->count, 3);
    Restart();
    EXPECT_EQ(FindService<FirstUsesTally>(), nullptr);
    EXPECT_EQ(Service<FirstUsesTally>().count, 0);
}

} // namespace
} // namespace Engine
