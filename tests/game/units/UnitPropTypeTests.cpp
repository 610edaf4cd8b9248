#include "game/units/UnitPropType.h"

#include <gtest/gtest.h>

namespace TansyGame {
namespace {

TEST(UnitPropTypeMapping, IdsMapToIndexesAcrossTheGaps)
{
    for (const auto [id, index] : {std::pair(101, 0), {114, 13}, {130, 14}, {201, 25}, {302, 35}, {115, -1}, {0, -1}}) {
        EXPECT_EQ(UnitPropTypeMapping::ToIndex(id), UnitPropTypeIndex{index}) << id;
    }
}

} // namespace
} // namespace TansyGame
