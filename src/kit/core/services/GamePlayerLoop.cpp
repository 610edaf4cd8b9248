/*
 * Measures frames through four hooks: the first and last phases of the frame, and the points
 * before and after a camera draws. Setup starts the one shared clock. From then on BeginFrame
 * settles the figures of the last frame and feeds the three rates and the grade, EndCamera adds up
 * the drawing time, and EndFrame stamps the end of the work. Most of the free functions just read
 * that clock, so their figures change mainly at a frame's beginning.
 */
#include "kit/core/services/GamePlayerLoop.h"

#include "engine/core/Application.h"
#include "engine/core/Frame.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/types/Enum.h"
#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/text/ColorHelper.h"
#include "kit/core/lua/state/NativeLuaState.h"
#include "kit/core/services/FrameRateStatistics.h"

#include <algorithm>
#include <array>
#include <optional>

namespace Engine {
// Dump lists the phases through these entries.
ENGINE_ENUM(Phase, Begin, Input, FixedStep, Update, Routines, Animation, Simulation, LateUpdate, Presentation, Layout,
            Draw, End);
}

namespace OrvenKit::GamePlayerLoop {
namespace {

constexpr int32_t kShortTermMinFrames = 30;
constexpr int32_t kShortTermMaxFrames = 60;
constexpr int32_t kMomentaryFrames = 4;
constexpr float kShortestFirstFrame = 0.001f;
constexpr int32_t kUsualRefreshRate = 60;

/// Cameras draw before the frame's end, so the span from its beginning to its end holds their time too.
struct FrameClock {
    void Start();
    void BeginFrame();
    void EndFrame();
    void EndCamera();
    void AddInterval(float seconds);

    // Negative until a first beginning has been seen, so that BeginFrame does not measure a frame
    // whose end alone was caught.
    float beginTime = -1;
    // Empty from a frame's beginning to its end.
    std::optional<float> endTime;
    float previousBeginTime = 0;
    float deltaTime = 0;
    // Keeps the last complete measurement when a frame passes without an end.
    std::optional<float> lastElapsed;

    std::optional<float> cameraBeginTime;
    float renderTime = 0;
    float lastRenderTime = 0;

    LongTermFrameRate longTerm;
    FrameIntervalWindow shortTerm;
    FrameIntervalWindow momentary;
    PerformanceLevel performance;
    int32_t logicFrameElapsedTimeMS = 0;

    std::optional<FunctionCallStackScope> frameScope;
    // The callbacks capture the clock's address, so it must not move while they are subscribed.
    std::array<Subscription, 4> hooks;
};

void FrameClock::Start()
{
    previousBeginTime = Time::realNow();
    // A delta of zero would make the first rates infinite, so the first frame counts as a
    // millisecond at least.
    deltaTime = std::max(Time::unscaledDelta(), kShortestFirstFrame);
    longTerm = {previousBeginTime, deltaTime};
    AddInterval(deltaTime);
    hooks = {
        Frame::On(Phase::Begin).Subscribe([this] { BeginFrame(); }),
        Camera::onAnyPreCull().Subscribe([this](Camera&) { cameraBeginTime = Time::realNow(); }),
        Camera::onAnyPostRender().Subscribe([this](Camera&) { EndCamera(); }),
        Frame::On(Phase::End).Subscribe([this] { EndFrame(); }),
    };
}

void FrameClock::BeginFrame()
{
    const float now = Time::realNow();
    // A stall counts as one second at most in the short windows and in the grade's waiting time.
    // The long-term rate goes by the clock instead and takes in the whole stall.
    const float interval = std::clamp(Time::unscaledDelta(), 0.0f, 1.0f);
    longTerm.CountFrame(now);
    AddInterval(interval);
    // Comes after both rates have taken in the new interval, since it compares them.
    performance.Update(shortTerm.fps(), longTerm.fps(), interval);

    deltaTime = Application::targetFrameRate() > 0 ? now - previousBeginTime : Time::unscaledDelta();
    // Moves on only after the delta has been taken, which would otherwise be zero.
    previousBeginTime = now;

    // Both times still belong to the last frame here, so this must precede the resets below. A
    // frame from 2.000 to 2.012 gives 0.012 seconds, without the wait that followed it.
    if (endTime && beginTime >= 0) {
        lastElapsed = *endTime - beginTime;
    }
    lastRenderTime = std::exchange(renderTime, 0.0f);
    endTime.reset();
    cameraBeginTime.reset();
    beginTime = now;
    // If the last frame never reached its end, emplace destroys the scope left over from it before
    // making the new one.
    frameScope.emplace();
}

void FrameClock::EndFrame()
{
    // Empty when an end comes before any beginning, as it can when Setup runs in the middle of a
    // frame.
    if (frameScope) {
        frameScope->Remove();
        frameScope.reset();
    }
    endTime = Time::realNow();
}

void FrameClock::EndCamera()
{
    // A post-render whose pre-cull was not seen adds nothing. Cameras that take 3 ms and 4 ms in
    // turn make a render time of 7 ms.
    if (cameraBeginTime) {
        renderTime += Time::realNow() - *cameraBeginTime;
        cameraBeginTime.reset();
    }
}

void FrameClock::AddInterval(float seconds)
{
    // The short-term window spans about a second at targets from 30 to 60: 45 averages over 45
    // frames. A target of 120 is held to 60 frames, or half a second.
    shortTerm.Add(seconds * 1000, std::clamp(GetTargetFPS(), kShortTermMinFrames, kShortTermMaxFrames));
    momentary.Add(seconds * 1000, kMomentaryFrames);
}

FrameClock& frameClock()
{
    return Service<FrameClock>();
}

} // namespace

void Setup()
{
    frameClock().Start();
    Dump();
}

float lastFrameElapsedTime()
{
    return frameClock().lastElapsed.value_or(Time::unscaledDelta());
}

float lastFrameRenderTime()
{
    return frameClock().lastRenderTime;
}

float curFrameElapsed()
{
    return Time::realNow() - frameClock().beginTime;
}

float deltaTime()
{
    return frameClock().deltaTime;
}

float longTermFrameInterval()
{
    return frameClock().longTerm.interval();
}

float longTermFPS()
{
    return frameClock().longTerm.fps();
}

float shortTermFrameInterval()
{
    return frameClock().shortTerm.interval();
}

float shortTermFrameIntervalSD()
{
    return frameClock().shortTerm.standardDeviation();
}

float shortTermFPS()
{
    return frameClock().shortTerm.fps();
}

float momentaryFrameInterval()
{
    return frameClock().momentary.interval();
}

float momentaryFrameIntervalSD()
{
    return frameClock().momentary.standardDeviation();
}

float momentaryFPS()
{
    return frameClock().momentary.fps();
}

int32_t shortTerm_PerformanceFPS_Level()
{
    return frameClock().performance.level();
}

int32_t shortTermLogicFrameElapsedTimeMS()
{
    return frameClock().logicFrameElapsedTimeMS;
}

void SetShortTermLogicFrameElapsedTimeMS(int32_t milliseconds)
{
    frameClock().logicFrameElapsedTimeMS = milliseconds;
}

void PostSyncLongTermFPS()
{
    frameClock().longTerm.Resync();
}

int32_t lastFrameCS2LuaCallCount()
{
    return APICrossCounter::cs2lua_call + APICrossCounter::cs2lua_pcall;
}

int32_t lastFrameLua2CSCallCount()
{
    return APICrossCounter::lua2cs_call;
}

int32_t GetTargetFPS()
{
    const DeviceProfile& device = Application::profile();
    const int32_t target = Application::targetFrameRate();
    // Vertical sync is not consulted on mobile, and a negative target stands for the screen's own
    // rate.
    if (device.isMobile) {
        return target >= 0 ? target : device.refreshRate;
    }
    // With vertical sync on, the monitor sets the pace and the target is not heeded.
    const int32_t refreshRate = device.refreshRate >= 1 ? device.refreshRate : kUsualRefreshRate;
    switch (Screen::vSyncCount()) {
    case 1:
        return refreshRate;
    case 2:
        // One frame to every second refresh: 144 gives 72, and the integer division makes 37 of
        // 75.
        return refreshRate / 2;
    default:
        return target >= 1 ? target : refreshRate;
    }
}

void Dump()
{
    std::string text = "ROOT NODE\n";
    const auto addHook = [&text](std::string_view name) {
        StringUtils::AppendFormatFast(text, "\t\t<color=#{0}><b>{1}</b></color>\n",
                                      ColorHelper::GetColorHEX(ColorIndex::Yellow), name);
    };
    for (const EnumEntry& phase : EnumEntries<Phase>()) {
        StringUtils::AppendFormatFast(text, "\t<color=#{0}>{1}</color>\n", ColorHelper::GetColorHEX(ColorIndex::Cyan),
                                      phase.name);
        // The two marks stand for the phase subscriptions made in Start. The camera callbacks
        // belong to no one phase and are not listed.
        if (static_cast<Phase>(phase.value) == Phase::Begin) {
            addHook("__PlayerLoop_BeginFrame");
        } else if (static_cast<Phase>(phase.value) == Phase::End) {
            addHook("__PlayerLoop_EndFrame");
        }
    }
    UDebug::Print(text);
}

} // namespace OrvenKit::GamePlayerLoop
