/*
 * Moves a crate with a mover component and checks where it ends, how fast it goes and which events
 * it raises. It has two ways to travel: moves, which speed up towards a target speed and can be
 * braked, and tweens, which follow an easing over a time and can repeat. The component disables
 * itself when it has nothing to do, so the tests wait for that as the sign that a motion has
 * ended. Reaching a move's distance does not raise onFinish, whereas a braked stop or a finished
 * tween does.
 */
#include "engine/core/Value.h"
#include "engine/core/types/Member.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/motion/GOU_SimpleMover.h"
#include "support/kit/KitTest.h"

using namespace Engine;
using namespace GOUtility;

namespace {

using EaseType = GOU_SimpleMover::EaseType;

class SimpleMovers : public Testing::KitTest {
protected:
    SimpleMovers()
    {
        // Motion runs along x unless nodes are set, so X() alone tells the distance travelled.
        mover->m_direction = {1, 0, 0};
        mover->onFinish.listeners.Add([this] { ++finished; });
        RunFrames();
        // googletest's fatal ASSERT macros can't be used in a constructor, hence EXPECT.
        EXPECT_FALSE(mover->enabled()) << "with nothing to do it rests";
    }

    float X() const { return mover->transform()->position().x; }

    Ref<GOU_SimpleMover> mover = SceneObject::Create("crate")->AddComponent<GOU_SimpleMover>();
    int32_t finished = 0;
};

TEST_F(SimpleMovers, ABoundedMoveEndsOnItsDistanceWithoutFinishing)
{
    EXPECT_FALSE(mover->Move(0, 2));
    ASSERT_TRUE(mover->Move(3, 2));
    ASSERT_TRUE(RunUntil([&] { return !mover->enabled(); }, 5));
    // The comparison is exact on purpose: the last step must land on the distance and not
    // overshoot by part of a frame.
    EXPECT_EQ(X(), 3);
    EXPECT_EQ(finished, 0);

    // The crate stands at 3, so a distance of -3 leads back to 0. The speed then comes from the
    // length of the distance, 3 units a second, whatever its sign.
    ASSERT_TRUE(mover->Move(-3, -1)) << "no target speed: the distance's length per second";
    RunSeconds(0.5);
    EXPECT_LE(mover->curSpeed(), 3);
    ASSERT_TRUE(RunUntil([&] { return !mover->enabled(); }, 5));
    EXPECT_EQ(X(), 0);
}

TEST_F(SimpleMovers, StopBrakesToAHaltAndFinishesOnce)
{
    mover->m_acceleration = 4;
    ASSERT_TRUE(mover->Move(100, 4));
    // From rest to 4 units/s at 4 units/s² takes 1 s, so after 1.2 s it is at full speed. The
    // braking distance is then 4² / (2 × 4) = 2.
    RunSeconds(1.2);
    mover->Stop();
    const float stoppedAt = X();
    ASSERT_TRUE(RunUntil([&] { return !mover->enabled(); }, 5));
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(X() - stoppedAt, 2, 0.2) << "4 units/s braking at 4 units/s² takes 2 units";
}

TEST_F(SimpleMovers, AMoveWithoutSpeedIsRefusedOrHaltedRatherThanLeftEndless)
{
    EXPECT_FALSE(mover->Move(5, 0)) << "no speed now, none wanted";
    EXPECT_FALSE(mover->enabled());

    mover->m_acceleration = 1;
    ASSERT_TRUE(mover->Move(5, 2));
    // No frame has run since Move, so the speed is still 0 and there is nothing to brake. It halts
    // at once, yet still counts as finished.
    mover->Stop();
    EXPECT_FALSE(mover->enabled()) << "stopped before it had any speed";
    EXPECT_EQ(finished, 1);
    RunSeconds(1);
    EXPECT_EQ(X(), 0);
}

TEST_F(SimpleMovers, TweensRepeatFromTheirStartAndTakeASecondWithoutSpeed)
{
    // With neither a time nor a speed the tween lasts one second, so after half of it a linear
    // tween has covered 1 of its 2 units.
    ASSERT_TRUE(mover->TweenToDistance(2, EaseType::Linear, 0, 0));
    RunSeconds(0.5);
    EXPECT_NEAR(X(), 1, 0.05);
    EXPECT_FALSE(mover->Move(1, 1)) << "a tween runs";
    ASSERT_TRUE(RunUntil([&] { return !mover->enabled(); }, 2));
    EXPECT_NEAR(X(), 2, 1e-5);
    EXPECT_EQ(finished, 1);

    int32_t starts = 0;
    // The last argument counts the repeats after the first play: 2 gives three plays of 0.5 s,
    // about 1.5 s in all.
    ASSERT_TRUE(mover->TweenBetween({0, 0, 0}, {1, 0, 0}, EaseType::Linear, 0.5F, 2));
    float last = X();
    ASSERT_TRUE(RunUntil(
        [&] {
            // x only grows within a play, so a drop marks a jump back to the start. Three plays
            // have two such jumps, and onFinish comes once for the whole run.
            starts += X() < last ? 1 : 0;
            last = X();
            return !mover->enabled();
        },
        3));
    EXPECT_EQ(starts, 2) << "three plays in all";
    EXPECT_EQ(finished, 2);

    mover->m_speedScale = 0;
    ASSERT_TRUE(mover->TweenToDistance(1, EaseType::Linear, 0.5F, -1));
    RunSeconds(2);
    EXPECT_EQ(X(), 1) << "a scale of 0 holds it at its start";
    EXPECT_TRUE(mover->tweenMoving());
}

TEST_F(SimpleMovers, ATweenWithoutATimeRunsItsLengthAtTheSpeedItIsToReachOrElseAtTheSpeedItHas)
{
    for (const bool braking : {false, true}) {
        SCOPED_TRACE(braking ? "braking" : "given a speed");
        mover->transform()->SetPosition({});
        mover->m_targetSpeed = 4;
        if (braking) {
            // Up to 4 at 10 a second, then stopped: it still goes at 4 as the tween begins.
            mover->m_acceleration = 10;
            ASSERT_TRUE(mover->Move(100, 4));
            ASSERT_TRUE(RunUntil([&] { return mover->curSpeed() == 4; }, 2));
            mover->Stop();
            // The move has carried the crate along, so it is put back to measure the tween from 0,
            // while its speed stays.
            mover->transform()->SetPosition({});
        }
        ASSERT_TRUE(mover->TweenToDistance(2, EaseType::Linear, 0, 0));
        RunSeconds(0.25);
        // 2 units at 4 a second take 0.5 s, so half the way is done after 0.25 s. Falling back to
        // one second would give 0.5 here, outside the tolerance.
        EXPECT_NEAR(X(), 1, 0.1);
        ASSERT_TRUE(RunUntil([&] { return !mover->enabled(); }, 1));
        EXPECT_NEAR(X(), 2, 1e-5);
    }
}

TEST_F(SimpleMovers, AMoveGainsItsAccelerationEachSecondAndTheNextSetsOutFromWhereItEnded)
{
    mover->m_acceleration = 2;
    // At 2 units/s² the speed after 1 unit is only √(2 × 2 × 1) = 2, so this move ends before it
    // reaches its target of 4.
    ASSERT_TRUE(mover->Move(1, 4));
    RunSeconds(0.5);
    EXPECT_NEAR(mover->curSpeed(), 1, 0.1) << "2 units/s² for half a second";
    // Scripts read the move by name.
    const auto read = [&](const char* name) { return mover->GetType().FindMember(name)->Get(*mover); };
    EXPECT_EQ(read("curSpeed"), Value(mover->curSpeed()));
    // The cursor equals x only because this move set out from 0 along x.
    EXPECT_EQ(read("cursor"), Value(X()));
    EXPECT_EQ(read("tweenMoving"), Value(false));
    ASSERT_TRUE(RunUntil([&] { return !mover->enabled(); }, 5));
    EXPECT_EQ(X(), 1);

    ASSERT_TRUE(mover->Move(-1, 4));
    RunFrames(3);
    EXPECT_LT(X(), 1) << "back from where it stands, never on past it";
    ASSERT_TRUE(RunUntil([&] { return !mover->enabled(); }, 5));
    EXPECT_EQ(X(), 0);
}

TEST_F(SimpleMovers, AnEndlessTweenNeverFinishes)
{
    ASSERT_TRUE(mover->TweenBetween({0, 0, 0}, {1, 0, 0}, EaseType::Linear, 0.5F, -1));
    int32_t starts = 0;
    float last = X();
    // Adds up the length of each driven frame, as an endless tween offers no end to wait for.
    // Three seconds hold six plays of 0.5 s, and asking for five restarts leaves room for one that
    // falls on the edge.
    for (double run = 0; run < 3; run += options.drivenFrameSeconds) {
        RunFrames();
        starts += X() < last ? 1 : 0;
        last = X();
    }
    EXPECT_GE(starts, 5) << "a play every half second";
    EXPECT_TRUE(mover->enabled());
    EXPECT_EQ(finished, 0);
}

TEST_F(SimpleMovers, TweenBetweenNodesHeadsAwayFromTheNodeItSitsOn)
{
    mover->m_startNode = SceneObject::Create("start")->transform();
    mover->m_endNode = SceneObject::Create("end")->transform();
    mover->m_endNode->SetPosition({0, 4, 0});
    // The crate sits on the end node, so the tween must run to the start node; heading for the end
    // would leave it where it is.
    mover->transform()->SetPosition({0, 4, 0});
    ASSERT_TRUE(mover->TweenBetween(EaseType::EaseInOutQuad, 1, 0));
    ASSERT_TRUE(RunUntil([&] { return !mover->enabled(); }, 2));
    EXPECT_EQ(mover->transform()->position(), Vector3(0, 0, 0));

    mover->m_endNode = mover->m_startNode;
    EXPECT_FALSE(mover->TweenToEnd(EaseType::Linear, 1, 0)) << "one node is no path";

    // A move sets out along the line of its nodes as they stand when it starts.
    mover->m_endNode = SceneObject::Create("moved end")->transform();
    mover->m_endNode->SetPosition({0, 0, 5});
    // The nodes give the direction here, not m_direction, which still points along x. Their line
    // is 5 long but the move covers just 2 units of it.
    ASSERT_TRUE(mover->Move(2, 4));
    ASSERT_TRUE(RunUntil([&] { return !mover->enabled(); }, 5));
    EXPECT_EQ(mover->transform()->position(), Vector3(0, 0, 2));
}

TEST_F(SimpleMovers, PosesComeBackAndTellTheirReset)
{
    int32_t resets = 0;
    mover->onReset.listeners.Add([&] { ++resets; });
    mover->transform()->SetPosition({5, 0, 0});
    // The mover now knows two poses: the origin, where it was made, and this one at x = 5.
    // MoveBack heads for the first and MoveAway for the second.
    mover->SaveBasePose();
    EXPECT_TRUE(mover->MoveBack());
    ASSERT_TRUE(RunUntil([&] { return !mover->enabled(); }, 2));
    EXPECT_NEAR(X(), 0, 1e-5) << "back to where it was made";
    EXPECT_TRUE(mover->MoveAway());
    ASSERT_TRUE(RunUntil([&] { return !mover->enabled(); }, 2));
    EXPECT_NEAR(X(), 5, 1e-5) << "away to the pose it saved";
    EXPECT_TRUE(mover->MoveBack());
    RunSeconds(0.3);
    // The move back is still under way; the reset puts the crate at 0 at once, with no frame in
    // between.
    mover->ResetToInitialStatus();
    EXPECT_EQ(X(), 0);
    EXPECT_EQ(resets, 1);
    mover->ResetToBasePose();
    EXPECT_EQ(X(), 5);
}

} // namespace
