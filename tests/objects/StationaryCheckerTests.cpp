/*
 * Checks when an object counts as resting, both with a component that watches its own transform
 * and with a plain checker that is handed a pose. Each compares poses at intervals and reports
 * rest only after enough quiet time, so a single quiet check is not enough. Time passes only
 * through the frames the tests run, which is why poses are set between the waits.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/motion/GOU_StationaryChecker.h"
#include "support/kit/KitTest.h"

using namespace Engine;
using namespace GOUtility;

namespace {

class StationaryCheckers : public Testing::KitTest {
protected:
    /// Just past the next check, for a dozen checks: they come every 12 or 13 frames of 1/60 s.
    void NextCheck() { RunFrames(13); }

    Ref<GOU_StationaryChecker> checker = SceneObject::Create("crate")->AddComponent<GOU_StationaryChecker>();
};

TEST_F(StationaryCheckers, RestsAtTheSecondQuietCheck)
{
    RunFrames();
    EXPECT_NE(checker->state(), StationaryState::Stationary) << "0.2 s is not more than 0.2 s";
    // 13 frames of 1/60 s are about 0.217 s, just past the limit of 0.2 s that the first check did
    // not exceed.
    NextCheck();
    EXPECT_EQ(checker->state(), StationaryState::Stationary);

    // 6 degrees are about 0.105 radians, barely over the limit of 0.1, while the position stays
    // the same.
    checker->transform()->SetRotation(Quaternion::Euler({0, 6, 0}));
    NextCheck();
    EXPECT_EQ(checker->state(), StationaryState::Moving) << "more than 0.1 radians, without moving";
}

TEST_F(StationaryCheckers, ASwingAboutOnePlaceRestsWhenMovesAreSummed)
{
    checker->m_mode = GOU_StationaryChecker::Mode::AccumulateDistance;
    // Larger than the number of checks below, so no move drops out of the sum. Moves of +0.3, -0.6
    // and +0.6 cancel out, and the sum is never more than 0.3 from the start.
    checker->m_maxAccumulateCount = 100;
    RunFrames();
    for (int32_t i = 0; i < 8; ++i) {
        NextCheck();
        checker->transform()->SetPosition({i % 2 == 0 ? 0.3F : -0.3F, 0, 0});
    }
    EXPECT_EQ(checker->state(), StationaryState::Stationary);

    checker->m_mode = GOU_StationaryChecker::Mode::Simple;
    RunFrames();
    for (int32_t i = 0; i < 4; ++i) {
        NextCheck();
        // Set after a check so that the next one sees the jump, 0.6 from one side to the other.
        // That is why one more check follows the loop.
        checker->transform()->SetPosition({i % 2 == 0 ? 0.3F : -0.3F, 0, 0});
    }
    NextCheck();
    EXPECT_EQ(checker->state(), StationaryState::Moving) << "each check sees it move";
}

TEST_F(StationaryCheckers, AMoveOrAPauseStartsTheQuietCountAgainInEitherMode)
{
    for (const auto mode : {GOU_StationaryChecker::Mode::Simple, GOU_StationaryChecker::Mode::AccumulateDistance}) {
        SCOPED_TRACE(static_cast<int32_t>(mode));
        checker->m_mode = mode;
        // The moves of the last two checks are summed.
        checker->m_maxAccumulateCount = 2;
        checker->transform()->SetPosition({});
        RunFrames();
        NextCheck();
        ASSERT_EQ(checker->state(), StationaryState::Stationary);
        // In the summing mode the move of 1 stays among the last two for two checks, so the sums
        // are 1, 1 and 0. Rest thus returns at the third check, the same as in the simple mode.
        checker->transform()->SetPosition({1, 0, 0});
        NextCheck();
        EXPECT_EQ(checker->state(), StationaryState::Moving);
        NextCheck();
        EXPECT_EQ(checker->state(), StationaryState::Moving) << "one quiet check after a move is not a rest";
        NextCheck();
        EXPECT_EQ(checker->state(), StationaryState::Stationary);

        // The crate doesn't move here, so losing the rest comes from the restart alone.
        checker->SetEnabled(false);
        checker->SetEnabled(true);
        RunFrames();
        EXPECT_NE(checker->state(), StationaryState::Stationary) << "the count starts again with the checker";
        NextCheck();
        EXPECT_EQ(checker->state(), StationaryState::Stationary);
    }
}

TEST_F(StationaryCheckers, APlainCheckerRestsAtItsSecondQuietCheckAndAMoveStartsItsCountAgain)
{
    struct Check {
        float x;
        bool resting;
    };
    SimpleStationaryChecker plain;
    // The first pose is only a base to compare with, so it doesn't count as a quiet check.
    plain.Update({}, {});
    int32_t index = 0;
    // At x = 0 the second quiet check brings rest. The jump to 1 ends it, the next check is the
    // first quiet one, and the last is the second.
    for (const Check c : {Check{0, false}, Check{0, true}, Check{1, false}, Check{1, false}, Check{1, true}}) {
        SCOPED_TRACE(index++);
        // Update is given no time, so frames must run between the calls for quiet time to build
        // up.
        RunSeconds(0.25);
        plain.Update({c.x, 0, 0}, {});
        EXPECT_EQ(plain.state() == StationaryState::Stationary, c.resting);
    }
}

TEST_F(StationaryCheckers, APlainCheckerIsFedItsPose)
{
    SimpleStationaryChecker plain;
    plain.Update({}, {});
    EXPECT_EQ(plain.state(), StationaryState::Unknown);
    for (int32_t i = 0; i < 3; ++i) {
        RunSeconds(0.2);
        plain.Update({0.05F, 0, 0}, {});
    }
    EXPECT_EQ(plain.state(), StationaryState::Stationary);
    RunSeconds(0.2);
    // The pose last fed was 0.05, so this is a move of 0.45, and one such update is enough to end
    // the rest.
    plain.Update({0.5F, 0, 0}, {});
    EXPECT_EQ(plain.state(), StationaryState::Moving);
}

} // namespace
