#pragma once

#include "engine/animation/Clocks.h"
#include "engine/core/types/Enum.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"

#include <array>
#include <optional>

namespace GOUtility {
class GOU_CounterGroup;
class GOU_CurveModifier;
} // namespace GOUtility

namespace TansyGame {

/// Each follows the one before it, except that `Players` follows `Unit`, as `Enemies` does. A `Timeline` names its
/// clock by the enumerator's name.
enum class GlobalClock : int32_t { Root, Game, Scene, Unit, Enemies, Players };
ENGINE_ENUM(GlobalClock, Root, Game, Scene, Unit, Enemies, Players);

/// What a clock's own scale becomes while its modifier has no result.
enum class GlobalClockModifierResetMode : int32_t { ResetToBase, ResetToNormal, Keep };
ENGINE_ENUM(GlobalClockModifierResetMode, ResetToBase, ResetToNormal, Keep);

/// Owns the game's tree of clocks. A curve modifier drives each clock's own scale, pauses are counted, and shaders get
/// the scene clock's time as "_User_Time", "_User_SinTime", "_User_CosTime" and "_User_DeltaTime".
class GlobalClockManager final : public OrvenKit::BehaviourSingleton<GlobalClockManager> {
    ENGINE_TYPE(GlobalClockManager, OrvenKit::BehaviourSingleton<GlobalClockManager>);

public:
    /// A scene clock that has all but stood still for so many seconds is set going again.
    static constexpr float resetClockTime = 8;

    struct ClockInfo {
        Engine::Ref<GOUtility::GOU_CurveModifier> modifier;
        Engine::Ref<Engine::NamedClock> clock;
        Engine::Ref<Engine::LocalClock> clockParent;
        GlobalClockModifierResetMode resetMode = GlobalClockModifierResetMode::Keep;
    };

    /// These are empty for a number that is no clock.
    ClockInfo GetClockInfo(GlobalClock clock) const;
    Engine::Ref<Engine::NamedClock> GetClock(GlobalClock clock) const { return GetClockInfo(clock).clock; }
    Engine::Ref<GOUtility::GOU_CurveModifier> GetClockModifier(GlobalClock clock) const;
    /// Gives the previous mode.
    std::optional<GlobalClockModifierResetMode> SetClockModifierResetMode(GlobalClock clock,
                                                                          GlobalClockModifierResetMode mode);

    bool isGamePaused() const;
    bool isGameRunning() const { return !isGamePaused(); }
    /// Pauses nest. Gives the number in force, or 0 and does nothing while the game clock is locked.
    int32_t Pause(bool pause, GlobalClock clock = GlobalClock::Game);
    /// For windows: the game clock's pauses become exactly one, or none. False while it is locked.
    bool PauseGameGUI() { return SetOnlyPause(true); }
    bool ResumeGameGUI() { return SetOnlyPause(false); }

    /// Locks nest too.
    bool isGameClockLocked() const;
    void LockGameClock();
    /// True when that was the last lock.
    bool UnlockGameClock();
    /// False when there was none.
    bool ForceUnlockGameClock();

    /// Drops the game clock's locks, pauses and curves.
    void ForceResumeGame();
    /// Every clock runs at scale 1 under its own parent.
    void ResetAllClocks();

    bool SyncToGlobalShaderVariables = true;

private:
    static constexpr size_t kClockCount = 6;

    void OnInitialize() override;
    void OnFrame() override;
    void OnLateFrame() override;

    Engine::Ref<GOUtility::GOU_CounterGroup> CountersOf(GlobalClock clock) const;
    bool SetOnlyPause(bool pause);
    void UnstickSceneClock();

    std::array<ClockInfo, kClockCount> m_clocks;
    float m_secondsToUnstick = resetClockTime;
    float m_smoothDeltaTime = 0;
};

} // namespace TansyGame
