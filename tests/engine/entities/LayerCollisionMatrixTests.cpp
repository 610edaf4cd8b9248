/*
 * Checks that a layer's 32-bit mask starts with every bit set, and that one call clears or sets
 * the pair's bits in both masks, whichever layer is named first.
 */
#include "engine/entities/Authoring2D.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(LayerCollisionMatrix, TwoLayersStopAndStartCollidingWithEachOtherBothWays)
{
    LayerCollisionMatrix matrix;
    EXPECT_EQ(matrix.MaskOf(3), 0xFFFFFFFFU);
    matrix.SetCollides(3, 5, false);
    EXPECT_EQ(matrix.MaskOf(3), ~(1U << 5));
    EXPECT_EQ(matrix.MaskOf(5), ~(1U << 3));
    matrix.SetCollides(5, 3, true);
    EXPECT_EQ(matrix.MaskOf(3), 0xFFFFFFFFU);
    EXPECT_EQ(matrix.MaskOf(5), 0xFFFFFFFFU);
    matrix.SetCollides(31, 31, false);
    EXPECT_EQ(matrix.MaskOf(31), 0x7FFFFFFFU) << "a layer with itself";
}

} // namespace
