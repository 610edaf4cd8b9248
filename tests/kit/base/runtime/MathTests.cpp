/*
 * Checks the kit's number code against worked values, with no engine runtime started. The easing
 * tables follow the order of their enum, so the row index selects the curve under test, and the
 * variant based on elapsed time is then compared with those same curves. The other tests pin edge
 * cases such as zero, overflow, wrapping, negative input, too little room and rings that overwrite
 * their oldest samples.
 */
#include "engine/core/math/Vector4Int.h"
#include "kit/base/runtime/frame/FrameTimeSmoother.h"
#include "kit/base/runtime/math/Easing.h"
#include "kit/base/runtime/math/MathLib.h"
#include "kit/base/runtime/math/Perlin.h"
#include "kit/base/runtime/types/Unsafe.h"

#include <gtest/gtest.h>

#include <array>

namespace OrvenKit {
namespace {

TEST(Easing, FollowsEachCurve)
{
    // In the order of Easing::Type, at the ratios 0.25 and 0.75.
    const std::pair<float, float> expected[] = {
        {0.0000f, 0.0000f},  {0.2500f, 0.7500f}, {0.6633f, 0.9863f},  {0.0625f, 0.5625f}, {0.4375f, 0.9375f},
        {0.1250f, 0.8750f},  {0.0156f, 0.4219f}, {0.5781f, 0.9844f},  {0.0625f, 0.9375f}, {0.0039f, 0.3164f},
        {0.6836f, 0.9961f},  {0.0312f, 0.9688f}, {0.0010f, 0.2373f},  {0.7627f, 0.9990f}, {0.0156f, 0.9844f},
        {0.0761f, 0.6173f},  {0.3827f, 0.9239f}, {0.1464f, 0.8536f},  {0.0055f, 0.1768f}, {0.8232f, 0.9945f},
        {0.0156f, 0.9844f},  {0.0318f, 0.3386f}, {0.6614f, 0.9682f},  {0.0670f, 0.9330f}, {0.0273f, 0.5273f},
        {0.4727f, 0.9727f},  {0.1172f, 0.8828f}, {-0.0641f, 0.1826f}, {0.8174f, 1.0641f}, {-0.0997f, 1.0997f},
        {-0.0055f, 0.0884f}, {0.9116f, 1.0055f}, {-0.0078f, 1.0078f},
    };
    for (int32_t type = 0; const auto& [early, late] : expected) {
        SCOPED_TRACE(type);
        const Easing::Function curve = Easing::Get(Easing::Type{type++});
        // A row holds the share of the way covered, scaled here to the range 10 to 12: the fourth
        // row's 0.0625 is 0.25 squared and gives 10.125.
        EXPECT_NEAR(curve(10, 12, 0.25f), 10 + 2 * early, 1e-3f);
        EXPECT_NEAR(curve(10, 12, 0.75f), 10 + 2 * late, 1e-3f);
        // The tolerance is wider because an exponential curve may stop at 1023/1024 of the way,
        // which is about 11.998 here.
        EXPECT_NEAR(curve(10, 12, 1), 12, 2e-3f);
    }
    // Linear holds the ratio to 1, while the quadratic curve runs on to 1.5 squared. Type 33 is
    // the first one past the 33 rows.
    EXPECT_EQ(Easing::Get(Easing::Type::Linear)(0, 1, 1.5f), 1);
    EXPECT_EQ(Easing::Get(Easing::Type::EaseInQuad)(0, 1, 1.5f), 2.25f);
    EXPECT_THROW(Easing::Get(Easing::Type{33}), std::out_of_range);
}

TEST(Easing, MeetsItsWorkedValuesAtTheEndsAndTheMiddle)
{
    // In the order of Easing::Type, from 0 to 1, at the ratios 0, 0.5 and 1.
    const std::array<float, 3> expected[] = {
        {0, 0, 1},
        {0, 0.5f, 1},
        {0, 1.0510158f, 1},
        {0, 0.25f, 1},
        {0, 0.75f, 1},
        {0, 0.5f, 1},
        {0, 0.125f, 1},
        {0, 0.875f, 1},
        {0, 0.5f, 1},
        {0, 0.0625f, 1},
        {0, 0.9375f, 1},
        {0, 0.5f, 1},
        {0, 0.03125f, 1},
        {0, 0.96875f, 1},
        {0, 0.5f, 1},
        {0, 0.29289322f, 1},
        {0, 0.70710677f, 1},
        {0, 0.5f, 1},
        {0.0009765625f, 0.03125f, 1},
        {0, 0.96875f, 0.9990234375f},
        {0.00048828125f, 0.5f, 0.99951171875f},
        {0, 0.13397460f, 1},
        {0, 0.86602540f, 1},
        {0, 0.5f, 1},
        {0, 0.234375f, 1},
        {0, 0.765625f, 1},
        {0, 0.5f, 1},
        {0, -0.0876975f, 1},
        {0, 1.0876975f, 1},
        {0, 0.5f, 1},
        {0, -0.015625f, 1},
        {0, 1.015625f, 1},
        {0, 0.5f, 1},
    };
    for (int32_t type = 0; const auto& [start, middle, end] : expected) {
        SCOPED_TRACE(type);
        const Easing::Function curve = Easing::Get(Easing::Type{type++});
        // The ends are compared exactly because some curves miss them: an exponential one starts
        // at 1/1024 instead of 0 or ends at 1023/1024 instead of 1.
        EXPECT_EQ(curve(0, 1, 0), start);
        EXPECT_NEAR(curve(0, 1, 0.5f), middle, 2e-7f);
        EXPECT_EQ(curve(0, 1, 1), end);
    }
    // None keeps the start value until the ratio reaches 1 and then jumps to the end, as its row
    // above shows.
    EXPECT_EQ(Easing::Get(Easing::Type::None)(3, 5, 0.999f), 3);
}

TEST(Interpolate, SharesTheCurvesAndStopsAtTheDuration)
{
    // Shifts type 1 here onto EaseInQuad there. The arguments differ too: start, change, elapsed
    // time and duration, so (10, 2, 1, 4) is the range 10 to 12 at the ratio 0.25.
    constexpr int32_t kOffset = static_cast<int32_t>(Easing::Type::EaseInQuad) - 1;
    for (int32_t type = 1; type <= static_cast<int32_t>(Interpolate::EaseType::EaseInOutCirc); ++type) {
        EXPECT_EQ(Interpolate::Ease(Interpolate::EaseType{type})(10, 2, 1, 4),
                  Easing::Get(Easing::Type{type + kOffset})(10, 12, 0.25f));
    }
    EXPECT_EQ(Interpolate::Ease(Interpolate::EaseType::EaseOutQuad)(10, 2, 9, 4), 12);
    // Elapsed time is held at the duration but has no lower bound: -4 of 4 is the ratio -1, and 10
    // - 2 = 8. For the type 22 the result is null, not an exception as from Easing::Get.
    EXPECT_EQ(Interpolate::Ease(Interpolate::EaseType::Linear)(10, 2, -4, 4), 8);
    EXPECT_EQ(Interpolate::Ease(Interpolate::EaseType{22}), nullptr);
}

// For (0.25, 0) the near corner gives 0.25 and the far one -0.75. The fade 6t^5 - 15t^4 + 10t^3 at
// 0.25 is 0.103515625, and blending gives 0.25 + 0.103515625 * (-0.75 - 0.25).
TEST(Perlin, IsZeroOnTheLatticeAndRepeats)
{
    EXPECT_EQ(Perlin::Noise(3, -7), 0);
    // The corners hash to 17 and 119: gradients (1, -1) and (1, 1).
    EXPECT_FLOAT_EQ(Perlin::Noise(0.25f, 0), 0.25f - 0.103515625f);
    // The pattern has a period of 256 on both axes: -0.75 + 256 = 255.25 and 1.5 + 256 = 257.5.
    EXPECT_EQ(Perlin::Noise(-0.75f, 1.5f), Perlin::Noise(255.25f, 257.5f));
}

TEST(Perlin, MeetsItsWorkedValues)
{
    const std::array<float, 3> cases[] = {
        {0.5f, 0.5f, 0},         {0.25f, 0.75f, -0.35544205f}, {-0.5f, 2.5f, -0.5f},
        {255.5f, 255.5f, 0.25f}, {1.25f, -3.75f, 0.30904198f}, {100.3f, 7.9f, 0.28877098f},
    };
    for (const auto& [x, y, noise] : cases) {
        EXPECT_NEAR(Perlin::Noise(x, y), noise, 1e-6f) << x << ", " << y;
    }
}

TEST(MathLib, HandlesItsEdges)
{
    EXPECT_EQ(MathLib::CeilPowerOfTwo(0), 0);
    EXPECT_EQ(MathLib::CeilPowerOfTwo(65), 128);
    // 2^30 + 1 rounds up to 2^31, which does not fit and becomes the lowest int32_t.
    EXPECT_EQ(MathLib::CeilPowerOfTwo((1 << 30) + 1), INT32_MIN);
    EXPECT_EQ(MathLib::Right_PowerOf2(0), 1U);
    EXPECT_EQ(MathLib::Right_PowerOf2((1U << 31) + 1), 1U << 31) << "the largest power of two there is";
    // Results lie from 0 up to but not including 360, after several turns as well: -720.5 + 3 *
    // 360 = 359.5.
    for (const auto& [degree, normal] : {std::pair{-90.0f, 270.0f},
                                         {725.0f, 5.0f},
                                         {360.0f, 0.0f},
                                         {-360.0f, 0.0f},
                                         {-720.5f, 359.5f},
                                         {359.5f, 359.5f}}) {
        EXPECT_EQ(MathLib::NormalizeAngle(degree), normal) << degree;
    }
    // Negative and positive zero compare equal, so the sign bit has to be read to tell them apart.
    EXPECT_FALSE(std::signbit(MathLib::ClampNonnegative(-0.0f)));
    EXPECT_EQ(MathLib::GetDirection({1, 2, 3}, {1, 2, 3}), Vector3(1, 1, 0));

    const Quaternion turn = Quaternion::Euler(0, 0, 40);
    // Negating all four parts gives the same rotation, so the blend must still take the short way.
    // The ratio is not clamped: 2 carries on from 40 to 80 degrees.
    const Quaternion sameTurn(-turn.x, -turn.y, -turn.z, -turn.w);
    EXPECT_TRUE(Approximately(MathLib::Slerp({}, sameTurn, 2), Quaternion::Euler(0, 0, 80)));
    // Three quarters of a turn one way is a quarter the other: halfway is an eighth back.
    const Vector3 halfway = MathLib::Slerp({}, Quaternion::Euler(0, 0, 270), 0.5f) * Vector3(1, 0, 0);
    EXPECT_TRUE(Approximately(halfway, Vector3(std::sqrt(0.5f), -std::sqrt(0.5f), 0)));
    const Matrix4x4 placement = Matrix4x4::TRS({1, 2, 3}, turn, {2, 3, 4});
    EXPECT_TRUE(Approximately(MathLib::Matrix_ExtractScale(placement), Vector3(2, 3, 4)));
    EXPECT_TRUE(Approximately(MathLib::Matrix_ExtractRotation(placement), turn));
    EXPECT_THROW(Vector4Int()[4], std::out_of_range);
}

TEST(Utils, PacksAndCopiesBytes)
{
    // Four characters count, the first in the lowest byte. With true the first goes into the
    // highest byte, and the missing ones are zero.
    EXPECT_EQ(Utils::FourCC("abcdef"), 0x64636261);
    EXPECT_EQ(Utils::FourCC("ab", true), 0x61620000);

    uint8_t bytes[9] = {};
    // The result is the number of bytes written: 0 when the room of 7 is too small for the 8
    // needed. In memory -2 is FE followed by FF bytes, so the comparison below meets 0 against 255
    // and gives -255.
    EXPECT_EQ(Unsafe::memcpy<int64_t>(bytes + 1, -2, 7), 0);
    EXPECT_EQ(Unsafe::memcpy<int64_t>(bytes + 1, -2, 8), 8);
    EXPECT_EQ(Unsafe::deref<int64_t>(bytes + 1), -2);
    EXPECT_EQ(Unsafe::memcmp(bytes, bytes + 2, 2), -255);
    EXPECT_FALSE(Utils::Swap(bytes, 0, 9));
    EXPECT_TRUE(Utils::Swap(bytes, 0, 1));
    EXPECT_EQ(bytes[0], 0xFE);
}

TEST(FrameTimeSmoother, OverwritesItsOldestSamples)
{
    // Asked for three, the ring has four slots and averages the first three. The fifth sample
    // replaces the first, leaving 5, 2, 3 and 4, of which the 4 is not counted.
    FrameTimeSmoother ring(3);
    SFrameTimeSmoother five;
    EXPECT_EQ(ring.Get(), 0);
    for (const float sample : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) {
        ring.Add(sample);
        five.Add(sample);
    }
    five.Add(6);
    EXPECT_FLOAT_EQ(ring.Get(), (5 + 2 + 3) / 3.0f);
    EXPECT_EQ(five.Sum(), 20);
    ring.Clear();
    ring.Add(7);
    EXPECT_EQ(ring.Get(), 7) << "a cleared one starts again from its first sample";
}

// A ring asked for n samples has the next power of two of slots, and averages one fewer than it has; one asked for
// none has the default sixteen slots, and one asked for one keeps no sample at all.
TEST(FrameTimeSmoother, AveragesOneSampleFewerThanItsPowerOfTwoOfSlots)
{
    struct Case {
        int32_t asked;
        int32_t added; ///< The samples 1, 2, ... up to this.
        float mean;
    };
    // Two of the means worked out: 1 to 7 sum to 28, and 28 / 7 = 4; 1 to 31 sum to 496, and 496 /
    // 31 = 16.
    const Case cases[] = {
        {0, 16, 8},           // 1 to 15; the 16th lies in the slot not averaged
        {0, 17, 136 / 15.0f}, // the 17th has taken the place of the 1st
        {1, 3, 0},            // its one slot is never averaged
        {5, 8, 4},            // eight slots: 1 to 7
        {16, 16, 8},          // sixteen slots, as the default
        {17, 32, 16},         // thirty-two slots: 1 to 31
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked << " asked, " << c.added << " added");
        FrameTimeSmoother ring(c.asked);
        for (int32_t sample = 1; sample <= c.added; ++sample) {
            ring.Add(static_cast<float>(sample));
        }
        EXPECT_FLOAT_EQ(ring.Get(), c.mean);
    }
}

} // namespace
} // namespace OrvenKit
