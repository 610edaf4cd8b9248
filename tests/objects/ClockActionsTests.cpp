/*
 * Checks how clock modifiers change a global clock's time scale, how they let go of it, and how
 * the jitter motion moves a transform. The modifiers reach the clocks of the shared
 * GlobalClockManager, and the tests read the Scene clock's localTimeScale while they advance by
 * frames or seconds. Releasing matters as much as changing: after an ease out, a stop or a despawn
 * the scale has to return to its earlier value.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/lua/UConfig.h"
#include "objects/clocks/GOA_ClockActions.h"
#include "objects/clocks/GOU_CurveModifier.h"
#include "objects/clocks/GlobalClockManager.h"
#include "objects/utilities/GOU_ComponentShortcut.h"
#include "support/kit/KitTest.h"

#include <algorithm>

namespace GOUtility {
namespace {

using namespace Engine;
using TansyGame::GlobalClock;
using TansyGame::GlobalClockManager;
using ModifyState = GOA_GlobalClockModifier::ModifyState;

class ClockActions : public Testing::KitTest {
protected:
    float SceneScale() const { return clocks->GetClock(GlobalClock::Scene)->localTimeScale; }

    Ref<GlobalClockManager> clocks = GlobalClockManager::sharedInstance();
};

TEST_F(ClockActions, EachGlobalClockHasAShortcutBesideItsModifier)
{
    for (const GlobalClock clock : {GlobalClock::Root, GlobalClock::Scene, GlobalClock::Players}) {
        // The shortcut is found through the modifier because both sit on the same object, and it
        // points at the clock itself.
        const Ref<GOU_ComponentShortcut> shortcut =
            clocks->GetClockModifier(clock)->GetComponent<GOU_ComponentShortcut>();
        ASSERT_TRUE(shortcut);
        EXPECT_EQ(shortcut->m_component, clocks->GetClock(clock));
        EXPECT_FALSE(shortcut->m_editable);
    }
}

TEST_F(ClockActions, ASpawnedModifierEasesTheSceneDownAndBack)
{
    const Ref<GOA_GlobalClockModifier> placed = SceneObject::Create("placed")->AddComponent<GOA_GlobalClockModifier>();
    const Ref<GOA_GlobalClockModifier> slowmo = SceneObject::Create("slowmo")->AddComponent<GOA_GlobalClockModifier>();
    // Only this one is told that it was spawned. The placed one runs through its states without
    // the call.
    slowmo->OnSpawned();
    // Just short of second 1, where the ease in begins, so the scale must be untouched.
    RunSeconds(0.9);
    EXPECT_EQ(SceneScale(), 1);
    float lowest = 1;
    RunUntil([&] {
        // The condition also samples the scale whenever it is asked, which catches the lowest
        // value on the way down.
        lowest = std::min(lowest, SceneScale());
        return slowmo->modifyState() == ModifyState::Out;
    });
    EXPECT_NEAR(slowmo->curTime(), 2, 0.05);
    // The clock's modifier follows its tween a few frames late, and the ease out starts from where it got to.
    EXPECT_NEAR(lowest, 0.1, 0.06) << "eased in between seconds 1 and 2";
    EXPECT_EQ(placed->modifyState(), ModifyState::Out) << "a placed one counts its states all the same";
    // Steps frame by frame through a little more than the one second of easing out, so `lowest`
    // covers the change from in to out. If both ends multiplied, 0.1 times 0.1 would bring it to
    // about 0.01, well below the limit of 0.09.
    for (double run = 0; run < 1.1; run += options.drivenFrameSeconds) {
        RunFrames();
        lowest = std::min(lowest, SceneScale());
    }
    EXPECT_GT(lowest, 0.09) << "the ease out never multiplies with the end of the ease in";
    EXPECT_NEAR(SceneScale(), 1, 0.01) << "eased out over a second";

    slowmo->OnSpawned();
    // Halfway through the ease in, so the despawn has to start the return from a scale that is
    // still falling.
    RunSeconds(1.5);
    EXPECT_LT(SceneScale(), 0.9);
    slowmo->OnDespawned();
    RunSeconds(1.1);
    EXPECT_NEAR(SceneScale(), 1, 0.01) << "put away while slowing, it lets go";
}

TEST_F(ClockActions, ACurveModifierPlaysOneCurveOnOneClockAndGivesTheScaleBack)
{
    OrvenKit::UConfig::sharedInstance()->SetValue("Dip", Curve({{0, 1}, {0.5F, 0.2F}, {1, 1}}));
    OrvenKit::UConfig::sharedInstance()->SetValue("Rise", Curve({{0, 0}, {1.5F, 1}}));
    const Ref<GOA_GlobalClockCurveModifier> curve =
        SceneObject::Create("curve")->AddComponent<GOA_GlobalClockCurveModifier>();
    RunFrames();
    // enabled() also tells whether a curve is running: it is false with nothing to play, and false
    // again once a run has ended.
    EXPECT_FALSE(curve->enabled()) << "nothing configured to play";
    EXPECT_FALSE(curve->Play("Missing"));

    ASSERT_TRUE(curve->Play("Rise", 0));
    EXPECT_EQ(curve->totalTime(), 1.5F) << "the curve's own length";
    RunSeconds(0.75);
    const Curve* rise = GOU_CurveModifier::FindConfiguredCurve("Rise");
    // 0.75 of 1.5 seconds is a progress of 0.5, which is the value passed to Evaluate.
    EXPECT_NEAR(SceneScale(), rise->Evaluate(0.5), 0.02) << "sampled at times from 0 to 1";
    ASSERT_TRUE(RunUntil([&] { return !curve->enabled(); }, 2));
    EXPECT_EQ(SceneScale(), 1) << "the first run gives back 1";

    // Changed between two runs, so the next run finds 0.7 and has to give back 0.7 instead of 1.
    clocks->GetClock(GlobalClock::Scene)->localTimeScale = 0.7F;
    // A refused name leaves the bound curve in place and playable.
    EXPECT_FALSE(curve->Play("Dip")) << "it keeps the curve it bound";
    EXPECT_TRUE(curve->IsPlayable());
    ASSERT_TRUE(curve->Play("", 2));
    RunSeconds(0.5);
    curve->Stop();
    EXPECT_EQ(SceneScale(), 0.7F);
}

TEST_F(ClockActions, ACurvePlayedAgainStartsOverWithinItsBoundsAndStillGivesBackTheScaleFromBefore)
{
    OrvenKit::UConfig::sharedInstance()->SetValue("Rise", Curve({{0, 0}, {1.5F, 1}}));
    const Ref<GOA_GlobalClockCurveModifier> curve =
        SceneObject::Create("curve")->AddComponent<GOA_GlobalClockCurveModifier>();
    // The bounds apply after the factor of 4: a product below 0.5 is raised to 0.5, and the end of
    // the curve, 4 times 1, would be held at 2.
    curve->m_timeScaleMin = 0.5F;
    curve->m_timeScaleMax = 2;
    // Its first run gives back 1; the scale that a later run finds is the one it gives back.
    ASSERT_TRUE(curve->Play("Rise", 0, 4));
    curve->Stop();
    clocks->GetClock(GlobalClock::Scene)->localTimeScale = 0.7F;
    const Curve* rise = GOU_CurveModifier::FindConfiguredCurve("Rise");
    // Four times the curve: 0 at its start, held up to the least scale; a third of the way, 4/3.
    for (int32_t play = 1; play <= 2; ++play) {
        SCOPED_TRACE(play);
        // The second pass starts while the first is still running at a scale near 4/3. As 0.7
        // comes back in the end, a restart does not take the scale of the running curve for the
        // one to give back.
        ASSERT_TRUE(curve->Play("Rise", 0, 4));
        RunFrames();
        EXPECT_EQ(SceneScale(), 0.5F);
        RunSeconds(0.5);
        EXPECT_NEAR(SceneScale(), rise->Evaluate(1.0F / 3) * 4, 0.05F);
    }
    curve->Stop();
    EXPECT_EQ(SceneScale(), 0.7F);
}

TEST_F(ClockActions, JitterWithoutWeightStaysAtRest)
{
    const Ref<SceneObject> camera = SceneObject::Create("camera");
    // A resting place away from the origin shows that the jitter is added to where the object
    // stood.
    camera->transform()->SetLocalPosition({1, 2, 3});
    const Ref<GOA_JitterMotion> jitter = camera->AddComponent<GOA_JitterMotion>();
    // A weight below zero is raised to 0.
    jitter->SetWeight(-3);
    RunSeconds(1);
    EXPECT_EQ(jitter->weight(), 0);
    EXPECT_EQ(camera->transform()->localPosition(), Vector3(1, 2, 3));

    jitter->SetWeight(1);
    RunSeconds(1);
    EXPECT_LT(Distance(camera->transform()->localPosition(), Vector3(1, 2, 3)), 2) << "within twice its amount";
    EXPECT_NE(camera->transform()->localPosition(), Vector3(1, 2, 3));

    // It turns too, by degrees of its own amount of 30, not by a share of one.
    float widest = 0;
    for (int32_t second = 0; second < 5; ++second) {
        RunSeconds(1);
        // Keeps the widest of five samples, since a single one may happen to fall near the resting
        // rotation.
        widest = std::max(widest, Angle(camera->transform()->localRotation(), Quaternion::Identity()));
    }
    EXPECT_GT(widest, 1);
}

} // namespace
} // namespace GOUtility
