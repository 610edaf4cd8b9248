/*
 * Checks how pauses and time scales travel down the tree of global clocks, and how curve modifiers
 * drive a clock's scale through queued tasks. What a clock shows is its own local scale under the
 * influence of the clocks above it, so the tests change one clock and read others. A change made
 * directly to localTimeScale is taken up by the clock's modifier when frames run, which may keep
 * it, reset it or end a standstill. Some modifiers are stepped with ManualUpdate instead, to get
 * exact times.
 */
#include "engine/scene/SceneObject.h"
#include "kit/core/lua/UConfig.h"
#include "objects/clocks/GOU_CurveModifier.h"
#include "objects/clocks/GlobalClockManager.h"
#include "support/kit/KitTest.h"

#include <algorithm>
#include <array>
#include <vector>

namespace TansyGame {
namespace {

using namespace GOUtility;
using namespace OrvenKit;
using TaskState = GOU_CurveModifier::TaskState;

constexpr auto kLinear = Interpolate::EaseType::Linear;

class GlobalClocks : public Testing::KitTest {
protected:
    // Reads the scale in effect, with the clocks above counted in; localTimeScale holds just the
    // clock's own part.
    float ScaleOf(GlobalClock clock) const { return clocks->GetClock(clock)->timeScale(); }

    Ref<GlobalClockManager> clocks = GlobalClockManager::sharedInstance();
};

TEST_F(GlobalClocks, PausesNestAndReachTheClocksBelow)
{
    EXPECT_EQ(clocks->Pause(true), 1);
    EXPECT_EQ(clocks->Pause(true), 2);
    EXPECT_EQ(clocks->Pause(false), 1);
    // Two pauses and one release leave a depth of 1, so the players' clock still stands. Root lies
    // above the paused clock and is not touched.
    EXPECT_EQ(ScaleOf(GlobalClock::Players), 0);
    EXPECT_EQ(ScaleOf(GlobalClock::Root), 1);

    clocks->Pause(true);
    // The depth is 2 at this point, yet one release after PauseGameGUI brings it to 0. The GUI's
    // pause does not add a level to the nested ones.
    EXPECT_TRUE(clocks->PauseGameGUI());
    EXPECT_EQ(clocks->Pause(false), 0);
    // A release too many stays at 0. A negative depth would swallow the next pause.
    EXPECT_EQ(clocks->Pause(false), 0);
    EXPECT_TRUE(clocks->isGameRunning());

    clocks->Pause(true, GlobalClock::Enemies);
    EXPECT_EQ(ScaleOf(GlobalClock::Enemies), 0);
    EXPECT_EQ(ScaleOf(GlobalClock::Players), 1);
}

TEST_F(GlobalClocks, APauseStopsItsClockAndEveryClockBelowIt)
{
    // Root above Game above Scene above Unit, which holds the enemies' and the players' clocks.
    constexpr std::array kAll{GlobalClock::Root, GlobalClock::Game,    GlobalClock::Scene,
                              GlobalClock::Unit, GlobalClock::Enemies, GlobalClock::Players};
    struct Case {
        GlobalClock paused;
        std::vector<GlobalClock> stopped;
    };
    for (const Case& c :
         {Case{GlobalClock::Scene, {GlobalClock::Scene, GlobalClock::Unit, GlobalClock::Enemies, GlobalClock::Players}},
          Case{GlobalClock::Unit, {GlobalClock::Unit, GlobalClock::Enemies, GlobalClock::Players}},
          Case{GlobalClock::Players, {GlobalClock::Players}}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.paused));
        clocks->Pause(true, c.paused);
        for (const GlobalClock clock : kAll) {
            const bool stopped = std::ranges::find(c.stopped, clock) != c.stopped.end();
            EXPECT_EQ(ScaleOf(clock), stopped ? 0 : 1) << static_cast<int32_t>(clock);
        }
        // Releases the same clock that was paused, so that the next case starts with the whole
        // tree running.
        clocks->Pause(false, c.paused);
    }
}

TEST_F(GlobalClocks, WithoutACurveAClocksOwnScaleIsKeptOrGoesBackToOneOrToItsBase)
{
    using Mode = GlobalClockModifierResetMode;
    struct Case {
        Mode mode;
        float scale;
    };
    for (const Case& c : {Case{Mode::Keep, 0.3F}, Case{Mode::ResetToNormal, 1}, Case{Mode::ResetToBase, 0.6F}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.mode));
        clocks->SetClockModifierResetMode(GlobalClock::Unit, c.mode);
        // Base 0.6, scale 0.3 and the normal 1 all differ, so the value found after a frame tells
        // which mode was applied.
        clocks->GetClockModifier(GlobalClock::Unit)->baseValue = 0.6F;
        clocks->GetClock(GlobalClock::Unit)->localTimeScale = 0.3F;
        RunFrames();
        EXPECT_FLOAT_EQ(clocks->GetClock(GlobalClock::Unit)->localTimeScale, c.scale);
    }
}

TEST_F(GlobalClocks, ALockHoldsAgainstAllButForce)
{
    // Two locks are taken below, so a single unlock answers false and the clock stays held. The
    // resume and the release that follow then leave the game paused.
    clocks->Pause(true);
    clocks->LockGameClock();
    clocks->LockGameClock();
    EXPECT_FALSE(clocks->UnlockGameClock());
    EXPECT_FALSE(clocks->ResumeGameGUI());
    clocks->Pause(false);
    EXPECT_TRUE(clocks->isGamePaused());

    const Ref<GOU_CurveModifier> slowing = clocks->GetClockModifier(GlobalClock::Game);
    std::vector<TaskState> heard;
    GOU_CurveModifier::TaskOptions options;
    options.onEvent = [&](TaskState state) { heard.push_back(state); };
    // A level curve of 10 seconds makes sure that a slowing is still under way when the game is
    // forced to resume.
    slowing->AddTweenCurve(kLinear, 0.5F, 0.5F, 10, options);

    clocks->ForceResumeGame();
    EXPECT_TRUE(clocks->isGameRunning());
    EXPECT_FALSE(clocks->UnlockGameClock());
    EXPECT_FALSE(slowing->hasResult()) << "its slowing ends with it";
    // A channel stopped by StopChannel with true reports Canceled before Destroied; here the
    // listener hears the second alone, so code that waits for Canceled would miss this ending.
    EXPECT_EQ(heard, std::vector{TaskState::Destroied}) << "unannounced as a cancel";
}

TEST_F(GlobalClocks, ACurveSlowsTheSceneAndAStandstillEndsByItself)
{
    clocks->GetClockModifier(GlobalClock::Scene)->AddTweenCurve(kLinear, 1, 0, 1);
    // Half of the curve's second has passed, so a scale falling from 1 to 0 stands near 0.5.
    RunFrames(31);
    EXPECT_NEAR(ScaleOf(GlobalClock::Enemies), 0.5, 0.02);
    // The scale reaches 0 about 60 frames after the start and 511 have run by the end of this
    // line, a standstill of some 450. That is short of the 480 frames in eight seconds; the 60
    // frames after the check take it past them.
    RunFrames(8 * 60);
    EXPECT_EQ(ScaleOf(GlobalClock::Enemies), 0);
    RunFrames(60);
    EXPECT_EQ(ScaleOf(GlobalClock::Enemies), 1);
}

TEST_F(GlobalClocks, AStandstillOfTheSceneEndsEightSecondsAfterItBeganCountedAfreshWhenItMoves)
{
    const Ref<NamedClock> scene = clocks->GetClock(GlobalClock::Scene);
    scene->localTimeScale = 0;
    RunSeconds(5);
    EXPECT_EQ(scene->localTimeScale, 0);
    // The scale has to be seen moving for a frame. Set back to 0 without one, it would look like a
    // single unbroken standstill.
    scene->localTimeScale = 1;
    RunFrames();
    scene->localTimeScale = 0;
    RunSeconds(5);
    // Its own mode given again is no change of mode.
    clocks->SetClockModifierResetMode(GlobalClock::Scene, GlobalClockModifierResetMode::Keep);
    // Five seconds are 300 frames, and 178 more make 478, two short of eight seconds. The four
    // after the check make 482.
    RunFrames(178);
    EXPECT_EQ(scene->localTimeScale, 0) << "the count began again when it moved";
    RunFrames(4);
    EXPECT_EQ(scene->localTimeScale, 1) << "eight seconds, at 60 frames a second";
}

TEST_F(GlobalClocks, ChannelsRunAtOnceAndTheirTasksInTurn)
{
    const Ref<GOU_CurveModifier> modifier = clocks->GetClockModifier(GlobalClock::Unit);
    std::vector<TaskState> heard;
    GOU_CurveModifier::TaskOptions options;
    // Tasks given the same channel wait for one another. The third tween below is added without
    // options and runs beside these two.
    options.channel = GOU_CurveModifier::AllocChannelId();
    options.onEvent = [&](TaskState state) { heard.push_back(state); };
    modifier->AddTweenCurve(kLinear, 2, 4, 1, options);
    modifier->AddTweenCurve(kLinear, 10, 10, 5, options);
    modifier->AddTweenCurve(kLinear, 3, 3, 1);

    // By the third step the first task and the tween beside it, one second long each, are over, so
    // 10 is the second task on its own.
    for (const float expected : {6.0F, 12.0F, 10.0F}) {
        modifier->ManualUpdate(0.5F);
        EXPECT_EQ(modifier->curResult(), expected);
    }
    EXPECT_TRUE(modifier->StopChannel(*options.channel, true));
    // The first pair comes from the task that ran out, the second from the one of 5 seconds that
    // was still running when its channel was stopped.
    EXPECT_EQ(heard,
              (std::vector{TaskState::Finished, TaskState::Destroied, TaskState::Canceled, TaskState::Destroied}));
    modifier->ManualUpdate(0.5F);
    EXPECT_FALSE(modifier->hasResult());
    EXPECT_FALSE(modifier->AddCustomCurve("Missing", 1, 1));
}

TEST_F(GlobalClocks, AModifierTakesTheFirstConfiguredCurveAndFollowsItsId)
{
    UConfig& config = *UConfig::sharedInstance();
    // A_Speed sorts first but holds a number, so the choice falls on B_Curve, whose last key at 2
    // gives the curve's time. Taking C_Curve by mistake would show as 0.5.
    config.SetValue("B_Curve", Curve({{0, 0}, {2, 1}}));
    config.SetValue("A_Speed", 3.0F);
    config.SetValue("C_Curve", Curve({{0, 1}, {0.5F, 0}}));

    const Ref<SceneObject> object = SceneObject::Create("modifier");
    const Ref<GOU_CurveModifier> modifier = object->AddComponent<GOU_CurveModifier>();
    EXPECT_EQ(modifier->curCurveTime(), 2) << "the first value that holds a curve";
    modifier->manualUpdate = true;
    EXPECT_TRUE(modifier->AddCustomCurve("", 1, 0)) << "an empty id takes the current curve";
    modifier->ManualUpdate(1);
    modifier->ManualUpdate(0.5F);
    EXPECT_FLOAT_EQ(modifier->curResult(), 0.5F) << "halfway through the curve";

    const Ref<GOU_CurveModifier> byFrames = SceneObject::Create("frames")->AddComponent<GOU_CurveModifier>();
    EXPECT_TRUE(byFrames->AddCustomCurve("", 1, 0));
    // One second into a curve of two seconds is its middle; the tolerance leaves room for the
    // frame at either end.
    RunSeconds(1);
    EXPECT_NEAR(byFrames->curResult(), 0.5F, 0.05F) << "one not set to be stepped by hand keeps the frames' pace";

    // Has to come before the last modifier is made, so that it finds no curve: it is left with a
    // null curve and a time of 0, and an empty id has nothing to fall back on.
    config.Clear();
    const Ref<GOU_CurveModifier> empty = SceneObject::Create("empty")->AddComponent<GOU_CurveModifier>();
    EXPECT_EQ(empty->curCurve(), nullptr);
    EXPECT_EQ(empty->curCurveTime(), 0);
    EXPECT_FALSE(empty->AddCustomCurve("", 1, 0));
}

} // namespace
} // namespace TansyGame
