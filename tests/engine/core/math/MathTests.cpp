/*
 * Pins down the conventions of the math types with small cases worked out by hand: the order of
 * rotations, the sign of angles, which edges belong to a shape and how a curve goes on outside its
 * keys. Much of it concerns input without a natural answer, such as a zero direction, a flat
 * matrix or a NaN, for which a fixed result is expected. Results that pass through rotations or
 * matrices are compared with a tolerance, while simple ones must match exactly.
 */
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Curve.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector4Int.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

using namespace Engine;

namespace {

// Accepts a distance below a thousandth and otherwise prints the actual vector. A NaN part makes
// the comparison false, so it fails too.
testing::AssertionResult Near(Vector3 actual, Vector3 expected)
{
    return testing::AssertionResult(Distance(actual, expected) < 1e-3f)
           << fmt::format("it is ({}, {}, {})", actual.x, actual.y, actual.z);
}

} // namespace

TEST(Scalar, WrapsAndClamps)
{
    // With the bounds swapped the lower one is tested first: 0 is under 5 and gives 5, while 7
    // passes that test and is then cut to 2.
    EXPECT_EQ(Math::Clamp(0, 5, 2), 5);
    EXPECT_EQ(Math::Clamp(7, 5, 2), 2);
    EXPECT_EQ(Math::Repeat(-1, 4), 3);
    // One past the end at 4 comes back to 3.
    EXPECT_EQ(Math::PingPong(5, 4), 3);
    EXPECT_EQ(Math::DeltaAngle(350, 10), 20);
    // The short way from 10 to 350 is 20 degrees down through zero, so a step of 5 ends at 5.
    EXPECT_EQ(Math::MoveTowardsAngle(10, 350, 5), 5);
}

TEST(Scalar, SmoothDampArrivesWithinItsSpeedLimitAndNeverOvershoots)
{
    float position = 0;
    float velocity = 0;
    for (int step = 0; step < 200; ++step) {
        // The velocity is passed by reference and carries over from step to step. At a top speed
        // of 20 a step covers at most 0.4, so the way to 10 takes at least 25 of the 200 steps.
        const float next = Math::SmoothDamp(position, 10, velocity, 0.1f, 20, 0.02f);
        ASSERT_LE(next - position, 20 * 0.02f);
        ASSERT_LE(next, 10);
        position = next;
    }
    // Packs both numbers into one vector to check that it has arrived and has also come to rest.
    EXPECT_TRUE(Near({position, velocity}, {10, 0}));
}

TEST(Vector, HandlesDirectionsAndTheirAbsence)
{
    EXPECT_FLOAT_EQ(SignedAngle(Vector2::Right(), Vector2::Down()), -90);
    EXPECT_EQ(Angle(Vector2::Zero(), Vector2::Up()), 0);
    // A vector this short has no usable direction and gives zero.
    EXPECT_EQ(Normalized(Vector3(1e-6f, 0, 0)), Vector3::Zero());
    // The target is 10 away, so a step of 5 goes half the way.
    EXPECT_EQ(MoveTowards(Vector2(), Vector2(6, 8), 5), Vector2(3, 4));
    EXPECT_EQ(MoveTowards(Vector2(), Vector2(6, 8), 50), Vector2(6, 8));
}

TEST(Quaternion, EulerTurnsAboutZThenXThenY)
{
    // Right goes up about Z, then forward about X, then right again about Y.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up()));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 90) * Vector3::Right(), Vector3::Forward()));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 90, 90) * Vector3::Right(), Vector3::Right()));

    // Angles are read back between 0 and 360, so -30 returns as 330.
    EXPECT_TRUE(Near(Quaternion::Euler(-30, 200, 75).eulerAngles(), {330, 200, 75}));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, -90).eulerAngles(), {0, 0, 270}));
    // At 90 degrees about X, the turns about Y and Z share one axis and only their difference
    // counts: 50 - 20 = 30 is given to Y, and Z is zero.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 50, 20).eulerAngles(), {90, 30, 0}));
}

TEST(Quaternion, AimsAtDirections)
{
    for (const Vector3 angles : {Vector3(20, 130, 250), Vector3(90, 40, 0), Vector3(0, 180, 0)}) {
        const Quaternion q = Quaternion::Euler(angles);
        EXPECT_TRUE(Approximately(Quaternion::LookRotation(q * Vector3::Forward(), q * Vector3::Up()), q));
    }
    // The direction is parallel to the usual up vector, so some other up has to be found.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // Left is the exact opposite of the start, where countless axes would do; any of them is
    // accepted.
    for (const Vector3 to : {Vector3::Left(), Vector3::Right(), Vector3(0, 0.6f, 0.8f)}) {
        EXPECT_TRUE(Near(Quaternion::FromTo(Vector3::Right(), to) * Vector3::Right(), to));
    }
    // The short way to 240 is -120, and a quarter of that is -30, read back as 330.
    EXPECT_TRUE(Near(Slerp({}, Quaternion::Euler(0, 0, 240), 0.25f).eulerAngles(), {0, 0, 330}));
}

TEST(Matrix4x4, ComposesInvertsAndProjects)
{
    const Matrix4x4 pose = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 0, 90), {-2, 3, 1});
    // Scale comes first, then rotation, then the move: (1, 1, 1) becomes (-2, 3, 1), then (-3, -2,
    // 1), then (-2, 0, 4).
    EXPECT_TRUE(Near(pose.MultiplyPoint({1, 1, 1}), {-2, 0, 4}));
    EXPECT_TRUE(Near(Inverse(pose).MultiplyPoint({-2, 0, 4}), {1, 1, 1}));
    EXPECT_TRUE(Near((Matrix4x4::Scale({2, 2, 2}) * pose).position(), {2, 4, 6}));
    EXPECT_TRUE(Near(pose.scale(), {-2, 3, 1}));
    EXPECT_TRUE(Near(pose.rotation().eulerAngles(), {0, 0, 90}));
    // A flat matrix has no inverse, nor one whose determinant is too small or too large for a float to hold.
    for (const Vector3 scale : {Vector3(1, 0, 1), Vector3(1e-13f, 1e-13f, 1e-13f), Vector3(1e13f, 1e13f, 1e13f),
                                Vector3(1, std::numeric_limits<float>::quiet_NaN(), 1)}) {
        // The determinants of the two uniform scales are about 1e-39 and 1e39, beyond either end
        // of a float's normal range.
        EXPECT_EQ(Inverse(Matrix4x4::Scale(scale)), Matrix4x4::Zero()) << scale.x << " " << scale.y;
    }

    EXPECT_TRUE(Near(Matrix4x4::Ortho(0, 4, 0, 2, 1, 9).MultiplyPoint({4, 0, -9}), {1, -1, 1}));
    // The view looks along negative Z. With 90 degrees and an aspect of 2, the far plane at 9
    // reaches 9 up and 18 sideways, so this point is its corner.
    EXPECT_TRUE(Near(Matrix4x4::Perspective(90, 2, 1, 9).MultiplyPoint({18, 9, -9}), {1, 1, 1}));
}

TEST(Color, ReadsAndWritesText)
{
    EXPECT_EQ(Color::Parse("#f80")->ToHex(), "FF8800FF");
    EXPECT_EQ(Color::Parse("#12345678")->ToHex(), "12345678");
    EXPECT_EQ(Color::Parse("Red"), Color::Red());
    for (const std::string_view bad : {"", "#", "#12", "#12345", "#+1+2+3", "123456"}) {
        EXPECT_EQ(Color::Parse(bad), std::nullopt) << bad;
    }
    // Parts are clamped and NaN counts as zero; 0.5 gives 127.5, which rounds to 128, or 80 in
    // hex.
    EXPECT_EQ(Color(-1, 2, NAN, 0.5f).ToHex(), "00FF0080");
}

TEST(Shapes, DecideTheirEdges)
{
    EXPECT_TRUE(Rect(0, 0, 2, 2).Contains({0, 0}));
    EXPECT_FALSE(Rect(0, 0, 2, 2).Contains({2, 1}));
    // The two overlap from 1 to 2 across but not at all in height, which gives zero and not a
    // negative size.
    EXPECT_EQ(Intersection(Rect(0, 0, 2, 2), Rect(1, 5, 4, 4)).size(), Vector2(1, 0));

    // Given by its centre and full size, so it spans 4 to 6 along X. Unlike a Rect, it includes
    // its upper edges.
    const Bounds box({5, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(box.Contains({6, 1, 1}));
    for (const Vector3 outside : {Vector3(7, 0, 0), Vector3(5, -2, 0), Vector3(5, 0, 1.5f)}) {
        EXPECT_FALSE(box.Contains(outside)) << outside.x << " " << outside.y << " " << outside.z;
    }
    EXPECT_EQ(box.Raycast({{}, Vector3::Right()}), 4);
    EXPECT_EQ(box.Raycast({{}, Vector3::Left()}), std::nullopt);
    EXPECT_EQ(box.Raycast({{0, 2, 0}, Vector3::Right()}), std::nullopt);
    EXPECT_EQ(box.ClosestPoint({0, 0.5f, 9}), Vector3(4, 0.5f, 1));
    EXPECT_EQ(Bounds({}, {2, 2, 0}).Raycast({{0, 0, -10}, Vector3::Forward()}), 10) << "a flat box, as a sprite's";

    const Plane floor(Vector3::Up(), Vector3(0, -3, 0));
    EXPECT_EQ(floor.Raycast({{}, Vector3::Down()}), 3);
    EXPECT_EQ(floor.Raycast({{}, Vector3::Right()}), std::nullopt);
    EXPECT_EQ(floor.Raycast({{}, Vector3::Up()}), std::nullopt) << "behind the ray";
}

TEST(Curve, FollowsTangentsAndWraps)
{
    // These keys and slopes are those of the cube of time.
    Curve cube({{2, 8, 12, 12}, {0, 0, 0, 0}});
    EXPECT_FLOAT_EQ(cube.Evaluate(0.5f), 0.125f);
    EXPECT_EQ(cube.Evaluate(-1), 0);
    EXPECT_EQ(cube.Evaluate(9), 8);
    cube.postWrap = CurveWrap::Loop;
    cube.preWrap = CurveWrap::PingPong;
    // The curve lasts 2, so time 5 loops round to 1; on the line below, -1.5 is mirrored to 1.5,
    // whose cube is 3.375.
    EXPECT_FLOAT_EQ(cube.Evaluate(5), 1);
    EXPECT_FLOAT_EQ(cube.Evaluate(-1.5f), 3.375f);

    // A key already stands at time 2, so this one is refused with -1.
    EXPECT_EQ(cube.AddKey({2, 0}), -1);
    // Returns the index of the new key. Its infinite outgoing slope holds the value 5 right up to
    // the next key.
    EXPECT_EQ(cube.AddKey({1, 5, 0, Math::kInfinity}), 1);
    EXPECT_EQ(cube.Evaluate(1.9f), 5);
    EXPECT_EQ(Curve({{0, 1}, {1, 9, Math::kInfinity, 0}}).Evaluate(0.5f), 1) << "a step into a key holds until it";
    EXPECT_EQ(Curve().Evaluate(1), 0);
    // A key at no time is left out.
    const Curve line({{0, 1}, {std::numeric_limits<float>::quiet_NaN(), 5}, {1, 3, 2, 2}});
    EXPECT_EQ(line.keys().size(), 2);
    EXPECT_EQ(line.Evaluate(1), 3);
}

TEST(Vector4Int, ReadsItsFourPartsByIndexInOrderAndNoOthers)
{
    const Vector4Int v(1, -2, 30, 400);
    for (const auto [index, part] : {std::pair{0, 1}, std::pair{1, -2}, std::pair{2, 30}, std::pair{3, 400}}) {
        EXPECT_EQ(v[index], part) << index;
    }
    for (const int32_t outside : {-1, 4, 5}) {
        EXPECT_THROW(v[outside], std::out_of_range) << outside;
    }
    EXPECT_EQ(v.ToString(), "(1, -2, 30, 400)");
}
