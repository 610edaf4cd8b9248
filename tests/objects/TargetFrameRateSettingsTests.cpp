/*
 * Checks how a component picks the application's frame rate and the screen's sync count on a phone
 * or a desktop, and how it shows the measured rate as a debug label. Settings go onto an inactive
 * object and take effect once it is activated. Results are read from engine-wide state, and the
 * fallback rate is a static of the component, so a test that changes it has to put it back.
 */
#include "engine/core/Application.h"
#include "engine/core/Frame.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/debug/DebugLabels.h"
#include "engine/ui/text/Label.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/scene/BehaviourCallbacks.h"
#include "objects/utilities/GOU_TargetFrameRateSettings.h"
#include "support/kit/KitTest.h"

#include <string>

using namespace Engine;
using namespace GOUtility;

namespace {

class FrameRateSettings : public Testing::KitTest {
protected:
    /// Wakes with these settings on a phone or not.
    Ref<GOU_TargetFrameRateSettings> Wake(bool mobile, int32_t targetFrameRate, int32_t vSyncCount)
    {
        options.application.profile.isMobile = mobile;
        Restart();
        OrvenKit::UDebug::SetEnable(false, false);
        const Ref<SceneObject> entry = SceneObject::Create("Entry");
        // The object stays inactive until both fields are set, because the component chooses the
        // rate as it wakes.
        entry->SetActive(false);
        const Ref<GOU_TargetFrameRateSettings> settings = entry->AddComponent<GOU_TargetFrameRateSettings>();
        settings->targetFrameRate = targetFrameRate;
        settings->vSyncCount = vSyncCount;
        entry->SetActive(true);
        return settings;
    }
};

TEST_F(FrameRateSettings, ChoosesTheRateForThePlatform)
{
    struct Case {
        bool mobile;
        int32_t target, vSync, overwrite;
        int32_t wantedRate, wantedVSync, ownVSync;
    };
    const int32_t screen = Screen::refreshRate();
    // On a phone a target of -1 takes the overwrite, 60, or the screen's own rate when the
    // overwrite is 0, while a target of 45 beats the overwrite. The screen's sync ends at 0 there,
    // yet the component keeps its 3. On a desktop a target of 0 gives -1 and keeps the sync of 1,
    // while 30 drops a sync of 2 to 0 in both places.
    for (const Case& c :
         {Case{true, -1, 3, 60, 60, 0, 3}, Case{true, -1, 0, 0, screen, 0, 0}, Case{true, 45, 0, 60, 45, 0, 0},
          Case{false, 0, 1, 60, -1, 1, 1}, Case{false, 30, 2, 60, 30, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.mobile << " " << c.target << " " << c.overwrite);
        GOU_TargetFrameRateSettings::DefaultFrameRateOverwrite = c.overwrite;
        const Ref<GOU_TargetFrameRateSettings> settings = Wake(c.mobile, c.target, c.vSync);
        EXPECT_EQ(Application::targetFrameRate(), c.wantedRate);
        EXPECT_EQ(Screen::vSyncCount(), c.wantedVSync);
        EXPECT_EQ(settings->vSyncCount, c.ownVSync) << "a desktop rate of its own gives up the sync";
    }
    // The overwrite is static and outlives the component, so the loop's last value must not be
    // left to chance for later tests.
    GOU_TargetFrameRateSettings::DefaultFrameRateOverwrite = 60;
}

TEST_F(FrameRateSettings, ShowsTheCounterOnlyOnceAwake)
{
    const Ref<SceneObject> entry = SceneObject::Create("Entry");
    entry->SetActive(false);
    const Ref<GOU_TargetFrameRateSettings> settings = entry->AddComponent<GOU_TargetFrameRateSettings>();
    settings->SetShowFPS(false);
    EXPECT_FALSE(GOU_TargetFrameRateSettings::showFPS());
    EXPECT_FALSE(entry->GetComponent<OrvenKit::BehaviourCallback_OnGUI>()) << "only the flag, before waking";

    OrvenKit::UDebug::SetEnable(true, false);
    entry->SetActive(true);
    EXPECT_TRUE(GOU_TargetFrameRateSettings::showFPS()) << "a debug run shows it";
    RunSeconds(1.5);
    int32_t drawn = 0;
    // The labels are counted inside the frame, during layout, and not after RunFrames has
    // returned.
    const Subscription counting = Frame::On(Phase::Layout).Subscribe([&] { drawn = DebugLabels::count(); });
    RunFrames(1);
    EXPECT_EQ(drawn, 1);
    const Ref<SceneObject> label = Scenes::Find("[DebugLabels]/Label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetComponent<Label>()->text(), "FPS: 60") << "the driven clock's rate";

    settings->SetShowFPS(false);
    RunFrames(1);
    EXPECT_EQ(drawn, 0);
    // Hiding the counter disables the drawing callback but leaves it on the object.
    EXPECT_FALSE(entry->GetComponent<OrvenKit::BehaviourCallback_OnGUI>()->enabled());
}

TEST_F(FrameRateSettings, TheCounterRoundsTheRateAndFollowsItWhenItChanges)
{
    OrvenKit::UDebug::SetEnable(true, false);
    const Ref<SceneObject> entry = SceneObject::Create("Entry");
    entry->AddComponent<GOU_TargetFrameRateSettings>();
    const auto shown = [] {
        const Ref<SceneObject> label = Scenes::Find("[DebugLabels]/Label");
        return label ? std::string(label->GetComponent<Label>()->text()) : std::string();
    };
    RunSeconds(1.5);
    EXPECT_EQ(shown(), "FPS: 60");
    // 600 frames of 17 ms are 10.2 seconds, long enough for the earlier 60 to give way. 1 / 0.017
    // is 58.8, so cutting off the fraction would show 58 where rounding shows 59.
    for (int i = 0; i < 600; ++i) {
        runtime->RunFrame(0.017);
    }
    EXPECT_EQ(shown(), "FPS: 59") << "frames of 17 ms are 58.8 a second";
}

} // namespace
