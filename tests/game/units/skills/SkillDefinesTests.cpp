/*
 * Checks three things that skill code takes from a table row: whether the row's value count and
 * cool-down suffice for its type, the scales that turn whole numbers into units, and the direction
 * of a turn.
 */
#include "game/units/skills/SkillDefines.h"

#include <gtest/gtest.h>

#include <numbers>

namespace TansyGame {
namespace {

TEST(SkillDefines, ARowGetsAProducerOnlyWithTheValuesItReads)
{
    struct Case {
        int32_t type, para, coolDown;
        bool producer;
    };
    // Several types appear on both sides of their limit: type 2 with three values passes at a
    // cool-down of 3 and fails at 2, and type 8 passes with six values and fails with five.
    for (const Case c : {Case{0, 0, 0, false}, Case{10, 2, 0, false}, Case{-1, 2, 0, false}, Case{1, 2, 7, true},
                         Case{1, 3, 0, false}, Case{2, 3, 3, true}, Case{2, 3, 2, false}, Case{3, 4, 2, true},
                         Case{4, 1, 9, true}, Case{5, 3, 0, true}, Case{6, 1, 0, true}, Case{7, 2, 1, true},
                         Case{7, 2, 0, false}, Case{8, 6, 3, true}, Case{8, 5, 3, false}, Case{9, 2, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.para << " " << c.coolDown);
        EXPECT_EQ(HasProducerValues(ToSkillType(c.type), c.para, c.coolDown), c.producer);
    }
    EXPECT_EQ(ToSkillType(10), SkillType::Unknown);
    EXPECT_EQ(ToSkillType(9), SkillType::Charge);
}

TEST(SkillDefines, TableValuesReadInTheirUnits)
{
    // Exact comparison works because 1.5, 2.5 and 1 have exact binary forms; an integer scale
    // would cut 1500 / 1000 down to 1.
    EXPECT_EQ(1500 / ScaleDefine::TIME_SCALE, 1.5f);
    EXPECT_EQ(250 / ScaleDefine::DISTANCE_SCALE, 2.5f);
    EXPECT_EQ(10000 / ScaleDefine::DAMAGE_SCALE, 1.0f);
}

TEST(SkillDefines, TurnsClockwiseAndLeavesAZeroTurnExact)
{
    const Engine::Vector2 v{0.1f, 0.7f};
    const Engine::Vector2 same = GetVectorWithAngle(v, 0);
    // Neither 0.1 nor 0.7 is exact in binary, so rounding in a zero turn could show here.
    EXPECT_EQ(same.x, v.x);
    EXPECT_EQ(same.y, v.y);
    // A quarter turn takes up (0, 1) to the right (1, 0), and right to down.
    const Engine::Vector2 right = GetVectorWithAngle({0, 1}, std::numbers::pi_v<float> / 2);
    // The float quarter turn is itself rounded, hence the tolerance.
    EXPECT_NEAR(right.x, 1, 1e-6);
    EXPECT_NEAR(right.y, 0, 1e-6);
    const Engine::Vector2 down = GetVectorWithAngle({1, 0}, std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(down.x, 0, 1e-6);
    EXPECT_NEAR(down.y, -1, 1e-6);
}

} // namespace
} // namespace TansyGame
