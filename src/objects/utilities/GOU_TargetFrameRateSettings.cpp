/*
 * Applies a target frame rate and vertical sync count when created, and draws a frames-per-second
 * counter through a GUI callback component on the same object. OnCreate also makes sure that the
 * update proxies and frame statistics exist, and gives the overlay service a function that finds a
 * settings component and switches its counter. Whether the counter is wanted is shared by all
 * instances, while the drawing handler is bound per instance, and only once OnCreate has run.
 * OnTeardown unbinds it again.
 */
#include "objects/utilities/GOU_TargetFrameRateSettings.h"

#include "engine/core/Application.h"
#include "engine/core/Arithmetic.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/Screen.h"
#include "engine/render/cameras/CameraRendering.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "engine/ui/debug/DebugLabels.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/frame/UpdateProxies.h"
#include "kit/base/runtime/scene/BehaviourCallbacks.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/core/services/FrameRateOverlay.h"
#include "kit/core/services/FrameTimeStat.h"
#include "objects/utilities/GOU_FrameActionSmoother.h"

namespace GOUtility {

using namespace Engine;
using namespace OrvenKit;

namespace {

constexpr float kCounterLeft = 4;
constexpr float kCounterHeight = 36;
constexpr float kCounterWidth = 320;
constexpr float kCounterFontSize = 32;

/// Whether the counter was last asked for, for the whole run.
struct CounterFlag {
    bool s_showFPS = true;
};

} // namespace

// Used on mobile when targetFrameRate is zero or less: a positive value is the rate itself, 0
// takes the screen's refresh rate, and a negative value turns the replacement off.
int32_t GOU_TargetFrameRateSettings::DefaultFrameRateOverwrite = 60;

ENGINE_REGISTER(GOU_TargetFrameRateSettings)
{
    type.Field("targetFrameRate", &GOU_TargetFrameRateSettings::targetFrameRate);
    type.Field("vSyncCount", &GOU_TargetFrameRateSettings::vSyncCount);
    type.Field("shortFrameIntervalSD_Threshold", &GOU_TargetFrameRateSettings::shortFrameIntervalSD_Threshold);
    type.Field("momentaryFrameIntervalSD_Threshold", &GOU_TargetFrameRateSettings::momentaryFrameIntervalSD_Threshold);
    type.Property("showFPS", &GOU_TargetFrameRateSettings::showFPS, &GOU_TargetFrameRateSettings::SetShowFPS);
    type.Property("curTargetFrameRate", &GOU_TargetFrameRateSettings::curTargetFrameRate);
}

bool GOU_TargetFrameRateSettings::showFPS()
{
    return Service<CounterFlag>().s_showFPS;
}

void GOU_TargetFrameRateSettings::SetShowFPS(bool show)
{
    // Before OnCreate only the shared flag is stored and no callback component is touched.
    if (m_awaked) {
        Ref<BehaviourCallback_OnGUI> relay = GetComponent<BehaviourCallback_OnGUI>();
        if (show) {
            relay = relay ? relay : sceneObject()->AddComponent<BehaviourCallback_OnGUI>();
            // Removing first keeps a single handler when the counter is switched on twice in a
            // row; otherwise it would be drawn twice a pass.
            relay->onGUI.Remove(this, &GOU_TargetFrameRateSettings::DrawCounter);
            relay->onGUI.Add(this, &GOU_TargetFrameRateSettings::DrawCounter);
        } else if (relay) {
            relay->onGUI.Remove(this, &GOU_TargetFrameRateSettings::DrawCounter);
        }
        if (relay) {
            // The relay may serve other handlers on this object, so it is disabled only when none
            // are left.
            relay->SetEnabled(relay->onGUI.count() > 0);
        }
    }
    Service<CounterFlag>().s_showFPS = show;
}

// Has a side effect: a vSyncCount of -1 is replaced by the screen's present count before the rate
// is returned.
int32_t GOU_TargetFrameRateSettings::refreshRate()
{
    if (vSyncCount == -1) {
        vSyncCount = Screen::vSyncCount();
    }
    return Screen::refreshRate();
}

int32_t GOU_TargetFrameRateSettings::curTargetFrameRate()
{
    // The rate in force in the application, which can differ from the targetFrameRate field if
    // something else set it later.
    return Application::targetFrameRate();
}

Ref<Object> GOU_TargetFrameRateSettings::renderPipelineGlobalSettings()
{
    return CameraRendering::pipeline();
}

// The smoother's object comes first and the root's is tried only when that has no settings. A
// component on any other object is not found, and the result may be null.
Ref<GOU_TargetFrameRateSettings> GOU_TargetFrameRateSettings::Find()
{
    Ref<GOU_TargetFrameRateSettings> settings;
    if (const Ref<GOU_FrameActionSmoother> smoother = GOU_FrameActionSmoother::Ensure()) {
        settings = smoother->GetComponent<GOU_TargetFrameRateSettings>();
    }
    if (!settings && Root::root()) {
        settings = Root::root()->GetComponent<GOU_TargetFrameRateSettings>();
    }
    return settings;
}

void GOU_TargetFrameRateSettings::OnCreate()
{
    // Must precede the SetShowFPS call at the end, which would otherwise bind no handler.
    m_awaked = true;
    // Captures nothing and looks the settings up on each call, so it does not hold on to this
    // instance after its teardown.
    FrameRateOverlay::Get().show = [](bool show) {
        if (const Ref<GOU_TargetFrameRateSettings> settings = Find()) {
            settings->SetShowFPS(show);
        }
    };
    if (UDebug::enabled() && Scenes::FindComponents<GOU_TargetFrameRateSettings>(Inactive::Include).size() >= 2) {
        UDebug::LogWarning("There are multiple TargetFrameRateSettings object created, please ensure only one.");
    }
    int32_t frameRate = targetFrameRate;
    // Mobile always turns vertical sync off. With the default of 60, a targetFrameRate of 0
    // becomes 60 in both the field and the application, while 30 stays 30.
    if (Application::profile().isMobile) {
        Screen::SetVSyncCount(0);
        if (targetFrameRate <= 0 && DefaultFrameRateOverwrite >= 0) {
            frameRate = DefaultFrameRateOverwrite == 0 ? Screen::refreshRate() : DefaultFrameRateOverwrite;
            targetFrameRate = frameRate;
        }
    } else if (targetFrameRate < 1) {
        // Elsewhere a rate below 1 is normalized to -1 and the configured vertical sync count is
        // applied. A positive rate does the reverse and sets the count to 0.
        targetFrameRate = -1;
        frameRate = -1;
        Screen::SetVSyncCount(vSyncCount);
    } else {
        vSyncCount = 0;
        Screen::SetVSyncCount(0);
    }
    Application::SetTargetFrameRate(frameRate);
    // Both are created only when absent, so a second settings component reuses what the first one
    // set up.
    if (!UpdateProxy::valid()) {
        PublishUpdateProxies();
    }
    if (!FrameTimeStat::valid()) {
        FrameTimeStat::Create();
    }
    if (UDebug::enabled()) {
        Service<CounterFlag>().s_showFPS = true;
        SetShowFPS(true);
    }
}

void GOU_TargetFrameRateSettings::OnTeardown()
{
    // Without OnCreate no handler was ever bound, so there is nothing to undo.
    if (!m_awaked) {
        return;
    }
    if (const Ref<BehaviourCallback_OnGUI> relay = GetComponent<BehaviourCallback_OnGUI>()) {
        // Taken off so that a relay which outlives this component does not call into it; it stays
        // enabled while others still listen.
        relay->onGUI.Remove(this, &GOU_TargetFrameRateSettings::DrawCounter);
        if (relay->onGUI.count() == 0) {
            relay->SetEnabled(false);
        }
    }
}

void GOU_TargetFrameRateSettings::DrawCounter(Ref<SceneObject> /*object*/)
{
    const float fps = FrameTimeStat::valid() ? FrameTimeStat::sharedInstance().avgFps() : 0;
    // The statistics measure in whole milliseconds, so that a steady 60 reads 60.2 or 59.9 by turns: rounded, not
    // raised to the next integer, it reads as what it is.
    const int32_t shown = RoundToInt(fps);
    // The text is rebuilt only when the rounded number changes. Readings of 59.9 and 60.2 both
    // round to 60 and reuse the same string.
    if (shown != m_lastFPS) {
        m_lastFPS = shown;
        m_lastFPSText = fmt::format("FPS: {}", shown);
    }
    // A strip along the bottom edge: on a screen 1080 high it starts at 1080 - 36 = 1044.
    const Rect place{kCounterLeft, static_cast<float>(Screen::height()) - kCounterHeight, kCounterWidth,
                     kCounterHeight};
    DebugLabels::Draw(place, m_lastFPSText, {Color::White(), kCounterFontSize, Alignment::TopLeft});
}

} // namespace GOUtility
