/*
 * Checks the frame rates, time budget, target rate and time scales that the kit derives from the
 * engine's clock. Work is simulated by advancing that clock inside frame callbacks, so a frame
 * lasts its driven length plus whatever the callbacks add. The statistics are also tested alone,
 * with hand-made intervals and times in place of frames. Changes to the application's profile are
 * followed by a restart, before the rates are read.
 */
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Frame.h"
#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "kit/core/services/FrameRateStatistics.h"
#include "kit/core/services/FrameTimeStat.h"
#include "kit/core/services/GamePlayerLoop.h"
#include "kit/core/services/TimeSettings.h"
#include "kit/core/services/TimelineWrapper.h"
#include "support/kit/KitTest.h"

#include <utility>

namespace OrvenKit {
namespace {

using FrameClock = Testing::KitTest;

TEST_F(FrameClock, MeasuresWorkAndDrawingAndGradesASlowdown)
{
    RunFrames();
    GamePlayerLoop::Setup();
    EXPECT_TRUE(log.Contains("<b>__PlayerLoop_EndFrame</b>"));
    RunFrames(700);
    EXPECT_NEAR(GamePlayerLoop::longTermFPS(), 60, 0.5);
    EXPECT_EQ(GamePlayerLoop::shortTerm_PerformanceFPS_Level(), 3);

    // A frame now lasts 1/60 + 0.03 + 0.02 seconds, about 0.0667, which makes 15 a second. The
    // elapsed time below counts only the 0.05 of work, drawing included.
    Frame::On(Phase::Update).Add([] { Clock::Advance(0.03); });
    SceneObject::Create("Camera")->AddComponent<Camera>()->onPreRender.Add([] { Clock::Advance(0.02); });
    RunFrames(6);
    EXPECT_NEAR(GamePlayerLoop::lastFrameElapsedTime(), 0.05, 1e-4);
    EXPECT_NEAR(GamePlayerLoop::lastFrameRenderTime(), 0.02, 1e-4);
    EXPECT_NEAR(GamePlayerLoop::momentaryFPS(), 15, 0.1);
    // Six slow frames last only 0.4 seconds, too short for the grade to fall; the 25 after them
    // add about 1.7.
    EXPECT_EQ(GamePlayerLoop::shortTerm_PerformanceFPS_Level(), 3);
    RunFrames(25);
    EXPECT_EQ(GamePlayerLoop::shortTerm_PerformanceFPS_Level(), 1);

    // The first window after a resync still holds the frames from before it.
    for (int i = 0; i < 2; ++i) {
        GamePlayerLoop::PostSyncLongTermFPS();
        RunFrames();
    }
    EXPECT_NEAR(GamePlayerLoop::longTermFPS(), 15, 0.1);

    // A hitch of five seconds counts as one in the frame rates.
    bool hitched = false;
    // The exchange lets only the first call add five seconds; later ones add nothing.
    Frame::On(Phase::Update).Add([&hitched] { Clock::Advance(std::exchange(hitched, true) ? 0 : 5); });
    RunFrames(2);
    EXPECT_LT(GamePlayerLoop::momentaryFrameInterval(), 1000);
}

TEST_F(FrameClock, AFrameClockSetUpInsideAFrameMeasuresNoneUntilItSawOneBegin)
{
    RunFrames();
    bool setUp = false;
    Frame::On(Phase::Update).Add([&setUp] {
        // The exchange keeps the second frame from setting the clock up again.
        if (!std::exchange(setUp, true)) {
            GamePlayerLoop::Setup();
        }
    });
    RunFrames(2);
    ASSERT_TRUE(setUp);
    EXPECT_NEAR(GamePlayerLoop::lastFrameElapsedTime(), 1.0 / 60, 1e-3);
}

TEST_F(FrameClock, VerticalSyncSetsTheTargetRateOverTheApplicationsOwn)
{
    struct Case {
        int32_t vSyncCount;
        int32_t targetFrameRate;
        int32_t expected;
    };
    options.application.profile.isMobile = false;
    Restart();
    // At 60 a second, a sync count of 1 gives 60 and a count of 2 gives 60 / 2 = 30, whatever the
    // application asked for. At 3 the application's 45 stands, not 60 / 3 = 20. Without sync, -1
    // means the usual 60.
    for (const Case& c : {Case{0, 30, 30}, {0, -1, 60}, {1, 30, 60}, {2, -1, 30}, {3, 45, 45}}) {
        Screen::SetVSyncCount(c.vSyncCount);
        Application::SetTargetFrameRate(c.targetFrameRate);
        EXPECT_EQ(GamePlayerLoop::GetTargetFPS(), c.expected) << c.vSyncCount << ", " << c.targetFrameRate;
    }
    // A screen that gives no rate of its own is taken for the usual one.
    options.application.profile.refreshRate = 0;
    Restart();
    Screen::SetVSyncCount(1);
    EXPECT_EQ(GamePlayerLoop::GetTargetFPS(), 60);
}

TEST_F(FrameClock, OnAPhoneTheTargetRateIsTheApplicationsOwnFromZeroUp)
{
    options.application.profile.isMobile = true;
    options.application.profile.refreshRate = 90;
    Restart();
    Screen::SetVSyncCount(1);
    // The sync count of 1 plays no part here. Zero is passed on as it is, and only the negative
    // target gives the screen's 90.
    for (const auto& [target, expected] : {std::pair{30, 30}, {0, 0}, {-1, 90}}) {
        Application::SetTargetFrameRate(target);
        EXPECT_EQ(GamePlayerLoop::GetTargetFPS(), expected) << target;
    }
}

TEST(FrameRateStatistics, AWindowDropsItsOldestAndAGradeMustHold)
{
    FrameIntervalWindow window;
    // With room for two, the 99 is dropped. The mean of 10 and 30 is 20 milliseconds, so 1000 / 20
    // = 50 frames a second, and the deviation divides by the full count of two: the root of (100 +
    // 100) / 2 is 10.
    for (const float interval : {99.0f, 10.0f, 30.0f}) {
        window.Add(interval, 2);
    }
    EXPECT_EQ(window.fps(), 50);
    EXPECT_EQ(window.standardDeviation(), 10);

    PerformanceLevel grade;
    std::string levels;
    // The first differing update starts the count at 0 and later ones add 0.6. The 80 is back in
    // the old grade and clears the count, so the last three updates reach 0, 0.6 and 1.2, and only
    // the last is over the second required.
    for (const float fps : {70.0f, 70.0f, 80.0f, 70.0f, 70.0f, 70.0f}) {
        grade.Update(fps, 100, 0.6f);
        levels += std::to_string(grade.level());
    }
    EXPECT_EQ(levels, "333332");

    // A grade that differs for exactly the second it must hold still waits one more update.
    PerformanceLevel held;
    levels.clear();
    for (int update = 0; update < 4; ++update) {
        held.Update(40, 100, 0.5f);
        levels += std::to_string(held.level());
    }
    EXPECT_EQ(levels, "3331");
}

TEST(FrameRateStatistics, AResyncTakesTheNextWindowWholeAndThenSmoothsAgain)
{
    LongTermFrameRate rate(0, 0.1f);
    float now = 0;
    const auto frames = [&](int count, float seconds) {
        for (int i = 0; i < count; ++i) {
            rate.CountFrame(now += seconds);
        }
    };
    rate.Resync();
    frames(1, 0.05f);
    EXPECT_NEAR(rate.fps(), 20, 0.01);
    // The next window is two frames long, at 40 a second, and counts for three quarters.
    frames(2, 0.025f);
    // A quarter of the old 20 and three quarters of the new 40 make 5 + 30 = 35.
    EXPECT_NEAR(rate.fps(), 35, 0.01);
}

TEST(FrameRateStatistics, TheLongTermWindowDoublesUpToFiveSeconds)
{
    // At ten frames a second, the windows of 0.5, 1, 2 and 4 seconds end 7.5 seconds in.
    LongTermFrameRate rate(0, 0.1f);
    for (int frame = 1; frame <= 75; ++frame) {
        rate.CountFrame(static_cast<float>(frame) * 0.1f);
    }
    EXPECT_NEAR(rate.fps(), 10, 0.01);
    // Then twenty a second for the next window, of five seconds, which counts for three quarters.
    float now = 7.5f;
    // Doubling 4 would give 8 seconds, but the window stops at 5, which is these 100 frames. The
    // result is 10 / 4 + 20 * 3 / 4 = 17.5.
    for (int i = 0; i < 100; ++i) {
        rate.CountFrame(now += 0.05f);
    }
    EXPECT_NEAR(rate.fps(), 17.5, 0.05);
}

TEST_F(FrameClock, TheBudgetsFrameRateWaitsForAFifthOfASecondEvenAfterFiveFrames)
{
    const FrameTimeStat* stat = FrameTimeStat::Create();
    const float before = stat->avgFps();
    RunFrames(8);
    EXPECT_EQ(stat->avgFps(), before) << "eight frames at 60 a second are not yet a fifth of a second";
    RunFrames(8);
    EXPECT_NE(stat->avgFps(), before);
}

TEST_F(FrameClock, TheTimeScaleSnapsToSixteenths)
{
    // Ties go to the even sixteenth: 0.09375 is 1.5 sixteenths and rises to 2, while 0.03125 is
    // half of one and falls to 0. The 0.1 is 1.6 sixteenths and also gives 2, or 0.125.
    for (const auto& [asked, snapped] : {std::pair{0.1f, 0.125f}, {0.09375f, 0.125f}, {0.03125f, 0}, {1.03f, 1}}) {
        TimeSettings::SetTimeScale(asked);
        EXPECT_EQ(TimeSettings::timeScale(), snapped);
    }
    EXPECT_EQ(TimeSettings::RoundFloat(1.3f, 0, 0), 1.3f) << "without steps there is nothing to snap to";
    EXPECT_EQ(TimeSettings::RoundFloat(1.3f, 1, 4), 1.25f) << "quarters counted from the default";
}

TEST_F(FrameClock, AnObjectFollowsItsTimelineAndAClockFollowsAnother)
{
    const Ref<SceneObject> parent = SceneObject::Create("Parent");
    const Ref<LocalClock> target = parent->AddComponent<LocalClock>();
    const Ref<Timeline> timeline = parent->AddComponent<Timeline>();
    const Ref<SceneObject> child = SceneObject::Create("Child", parent->transform());
    child->AddComponent<TimelineChild>();
    const TimelineWrapper time(child);

    const Ref<LocalClock> source = SceneObject::Create("Source")->AddComponent<LocalClock>();
    const auto synchronizer = parent->AddComponent<LocalClockAutoSynchronizer>();
    synchronizer->Bind(source, target);
    // The scale passes from the source clock to the target on the parent, through the parent's
    // timeline, and so to the child that the wrapper reads.
    source->localTimeScale = 0.25f;
    RunFrames();
    EXPECT_EQ(time.timeScale(), 0.25f);

    DestroyNow(timeline);
    DestroyNow(source);
    RunFrames();
    EXPECT_EQ(time.timeScale(), 1);
    EXPECT_FALSE(synchronizer->enabled());
    synchronizer->Bind(target, target);
    EXPECT_FALSE(synchronizer->enabled()) << "a clock does not follow itself";
}

} // namespace
} // namespace OrvenKit
