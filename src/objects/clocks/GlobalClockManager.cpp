/*
 * Builds a tree of named clocks, each with a curve modifier on a child object of its own, and
 * writes their local scales on every frame. Each modifier is advanced by hand here, and its
 * result, or a fallback chosen by the reset mode, becomes the clock's scale. Pausing is separate
 * from scaling and is counted, with a second counter on the game clock that blocks pause changes.
 * The late frame passes the scene clock's time on to the shaders. The methods rely on OnInitialize
 * having filled the clock table.
 */
#include "objects/clocks/GlobalClockManager.h"

#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/render/materials/ShaderGlobals.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "objects/clocks/GOU_CurveModifier.h"
#include "objects/utilities/GOU_ComponentShortcut.h"
#include "objects/utilities/GOU_CounterGroup.h"

#include <cmath>

namespace TansyGame {

using namespace GOUtility;
using namespace OrvenKit;
using ResetMode = GlobalClockModifierResetMode;

namespace {

constexpr std::string_view kPauses = "Pause";
constexpr std::string_view kLocks = "LockGameClock";
constexpr float kStandstillScale = 0.0011F;
constexpr float kDeltaSmoothing = 0.2F;

// Apart from Players, each clock hangs under the one numbered just below it. The clock numbered 0
// gets -1, which is no clock.
GlobalClock ParentOf(GlobalClock clock)
{
    return clock == GlobalClock::Players ? GlobalClock::Unit
                                         : static_cast<GlobalClock>(static_cast<int32_t>(clock) - 1);
}

void ApplyModifier(const GlobalClockManager::ClockInfo& info)
{
    const Ref<GOU_CurveModifier> modifier = info.modifier;
    if (modifier && modifier->enabled()) {
        // The parent's time drives the tween, so a clock slowed to 0 can still ease back, while a
        // slower parent slows the tween too.
        modifier->ManualUpdate(info.clock->parent() ? info.clock->parent()->deltaTime() : Time::delta());
    }
    // A result from an enabled modifier wins in every mode. Without one, ResetToNormal gives 1,
    // ResetToBase gives the base value, and any other mode leaves the scale alone. In the first
    // two modes a scale set on the clock from outside therefore lasts only until the next frame.
    if (!modifier || (info.resetMode == ResetMode::ResetToNormal && !(modifier->enabled() && modifier->hasResult()))) {
        info.clock->localTimeScale = 1;
    } else if (modifier->enabled() && modifier->hasResult()) {
        info.clock->localTimeScale = modifier->curResult();
    } else if (info.resetMode == ResetMode::ResetToBase) {
        info.clock->localTimeScale = modifier->baseValue;
    }
}

} // namespace

ENGINE_REGISTER(GlobalClockManager) {}

GlobalClockManager::ClockInfo GlobalClockManager::GetClockInfo(GlobalClock clock) const
{
    // The cast turns -1 into a very large index, so this single comparison refuses values at both
    // ends and gives an empty info.
    const auto index = static_cast<size_t>(clock);
    return index < kClockCount ? m_clocks[index] : ClockInfo();
}

Ref<GOU_CurveModifier> GlobalClockManager::GetClockModifier(GlobalClock clock) const
{
    return GetClockInfo(clock).modifier;
}

std::optional<ResetMode> GlobalClockManager::SetClockModifierResetMode(GlobalClock clock, ResetMode mode)
{
    const auto index = static_cast<size_t>(clock);
    if (index >= kClockCount) {
        return std::nullopt;
    }
    const ResetMode previous = std::exchange(m_clocks[index].resetMode, mode);
    // A real change of mode restarts the scene clock's countdown; setting the same mode again does
    // not.
    if (clock == GlobalClock::Scene && previous != mode) {
        m_secondsToUnstick = resetClockTime;
    }
    return previous;
}

bool GlobalClockManager::isGamePaused() const
{
    const Ref<NamedClock> game = GetClock(GlobalClock::Game);
    return game && game->paused;
}

int32_t GlobalClockManager::Pause(bool pause, GlobalClock clock)
{
    // The lock is held on the game clock but blocks pausing of every clock. A return of 0 can thus
    // mean either that the call was refused or that no pause is left.
    if (isGameClockLocked() || !GetClock(clock) || !GetClockModifier(clock)) {
        return 0;
    }
    // Pauses nest: after two pauses and one release the count is 1 and the clock stays paused.
    const int32_t pauses = pause ? CountersOf(clock)->AddCounter(kPauses) : CountersOf(clock)->ReleaseCounter(kPauses);
    GetClock(clock)->paused = pauses > 0;
    ULogFile::sharedInstance().Log("Pause( {0} )", pauses > 0);
    return pauses;
}

bool GlobalClockManager::SetOnlyPause(bool pause)
{
    if (isGameClockLocked()) {
        return false;
    }
    // Earlier pauses are dropped first, so the argument alone decides and not the count gathered
    // before.
    CountersOf(GlobalClock::Game)->DeleteCounter(kPauses);
    Pause(pause);
    return true;
}

bool GlobalClockManager::isGameClockLocked() const
{
    return CountersOf(GlobalClock::Game)->TryGet(kLocks) > 0;
}

void GlobalClockManager::LockGameClock()
{
    // Locking does not pause: it freezes whichever pause state the clocks are in. Locks are
    // counted as well.
    CountersOf(GlobalClock::Game)->AddCounter(kLocks);
}

bool GlobalClockManager::UnlockGameClock()
{
    // True only when this call removes the last lock: after two locks, the first unlock gives
    // false and the second true. The first test keeps an unlocked clock from being released.
    return isGameClockLocked() && CountersOf(GlobalClock::Game)->ReleaseCounter(kLocks) == 0;
}

bool GlobalClockManager::ForceUnlockGameClock()
{
    return CountersOf(GlobalClock::Game)->DeleteCounter(kLocks);
}

void GlobalClockManager::ForceResumeGame()
{
    ForceUnlockGameClock();
    CountersOf(GlobalClock::Game)->DeleteCounter(kPauses);
    const ClockInfo game = GetClockInfo(GlobalClock::Game);
    game.clock->paused = false;
    game.clock->localTimeScale = 1;
    // Setting the base value as well makes the scale 1 under ResetToBase, and stopping the tweens
    // keeps the next frame from writing another scale.
    game.modifier->baseValue = 1;
    game.modifier->StopAll(false);
}

void GlobalClockManager::ResetAllClocks()
{
    // The pause counts and the queued tweens stay, so a running tween sets its clock's scale again
    // on the next frame.
    for (const ClockInfo& info : m_clocks) {
        info.clock->paused = false;
        info.clock->localTimeScale = 1;
        info.clock->SetParent(info.clockParent);
    }
}

Ref<GOU_CounterGroup> GlobalClockManager::CountersOf(GlobalClock clock) const
{
    // The counters sit on the modifier's child object, so each clock has its own group, which is
    // added on first use. The modifier must exist, which is why Pause checks for it first.
    return GetClockModifier(clock)->sceneObject()->GetOrAddComponent<GOU_CounterGroup>();
}

void GlobalClockManager::OnInitialize()
{
    for (size_t i = 0; i < kClockCount; ++i) {
        const auto id = static_cast<GlobalClock>(i);
        ClockInfo& info = m_clocks[i];
        info.clock = NamedClock::Require(EnumName(id), sceneObject());
        // Going upwards matters here: the parent is looked up in the same table, which so far
        // holds only the clocks before this one.
        info.clockParent = GetClock(ParentOf(id));
        info.clock->SetParent(info.clockParent);

        const Ref<Transform> child = EngineUtils::Reset(EngineUtils::RequireChildTransform(transform(), EnumName(id)));
        info.modifier = child->sceneObject()->GetOrAddComponent<GOU_CurveModifier>();
        info.modifier->baseValue = 1;
        // Without this the modifier would also advance itself in its own frame and count time
        // twice.
        info.modifier->manualUpdate = true;
        const Ref<GOU_ComponentShortcut> shortcut = child->sceneObject()->GetOrAddComponent<GOU_ComponentShortcut>();
        shortcut->m_component = info.clock;
        shortcut->m_editable = false;
    }
    ULogFile::sharedInstance().Log("GlobalClockManager initialized.");
}

void GlobalClockManager::OnFrame()
{
    for (const ClockInfo& info : m_clocks) {
        if (info.clock) {
            ApplyModifier(info);
        }
    }
    // This has to follow the loop, since it judges and may replace the scale that the loop has
    // just written.
    UnstickSceneClock();
}

void GlobalClockManager::UnstickSceneClock()
{
    const Ref<NamedClock> scene = GetClock(GlobalClock::Scene);
    if (!scene || scene->localTimeScale > kStandstillScale) {
        m_secondsToUnstick = resetClockTime;
        return;
    }
    // Counted in engine time, as the scene clock is nearly still at this point. The countdown is
    // not rewound when it runs out, so if a modifier holds the scale at 0, each following frame
    // lifts it to 1 again.
    m_secondsToUnstick -= Time::delta();
    if (m_secondsToUnstick <= 0) {
        scene->localTimeScale = 1;
    }
}

void GlobalClockManager::OnLateFrame()
{
    static const PropertyId kTime = PropertyIdOf("_User_Time");
    static const PropertyId kSinTime = PropertyIdOf("_User_SinTime");
    static const PropertyId kCosTime = PropertyIdOf("_User_CosTime");
    static const PropertyId kDeltaTime = PropertyIdOf("_User_DeltaTime");

    const Ref<NamedClock> scene = GetClock(GlobalClock::Scene);
    if (!SyncToGlobalShaderVariables || !scene) {
        return;
    }
    const float t = scene->time();
    const float delta = scene->deltaTime();
    // A fifth of the new step is mixed with four fifths of the old average: 0.02 followed by a
    // step of 0.03 gives 0.022.
    m_smoothDeltaTime = kDeltaSmoothing * delta + (1 - kDeltaSmoothing) * m_smoothDeltaTime;

    ShaderGlobals& globals = ShaderGlobals::Get();
    // These times come from the scene clock, so shader animation slows down and stops with it.
    globals.SetVector(kTime, {t / 20, t, 2 * t, 3 * t});
    globals.SetVector(kSinTime, {std::sin(t / 8), std::sin(t / 4), std::sin(t / 2), std::sin(t)});
    globals.SetVector(kCosTime, {std::cos(t / 8), std::cos(t / 4), std::cos(t / 2), std::cos(t)});
    globals.SetVector(kDeltaTime, {delta, 1 / delta, m_smoothDeltaTime, 1 / m_smoothDeltaTime});
}

} // namespace TansyGame
