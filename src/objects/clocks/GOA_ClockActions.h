#pragma once

#include "engine/animation/Clocks.h"
#include "engine/core/math/Curve.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "kit/base/runtime/math/Easing.h"
#include "kit/base/runtime/scene/CachedBehaviour.h"
#include "kit/base/values/ID.h"
#include "kit/core/assets/spawning/ISpawnable.h"
#include "kit/core/services/TimelineWrapper.h"
#include "objects/clocks/GlobalClockManager.h"

#include <array>
#include <limits>
#include <optional>
#include <string>

namespace GOUtility {

class GOU_CurveModifier;

/// Slows or speeds one of the game's clocks for a while: after a delay it eases the clock to a target scale through
/// the clock's curve modifier, holds it there for the ease-in time, and eases it back to 1. Only a spawn binds the
/// clock, so one that was placed without its pool counts its states and touches no clock.
class GOA_GlobalClockModifier final : public OrvenKit::CachedBehaviour, public OrvenKit::ISpawnable {
    ENGINE_TYPE(GOA_GlobalClockModifier, OrvenKit::CachedBehaviour);

public:
    enum class ModifyState : int32_t { None, In, Out };
    using EaseType = OrvenKit::Interpolate::EaseType;

    void OnSpawned();
    /// One that holds its clock eases it back first.
    void OnDespawned() override;

    ModifyState modifyState() const { return m_modifyState; }
    float curTime() const { return m_curTime; }

    TansyGame::GlobalClock m_clock = TansyGame::GlobalClock::Scene;
    float m_delayTime = 1;
    float m_targetValue = 0.1F;
    float m_inTime = 1;
    EaseType m_inEaseType = EaseType::Linear;
    float m_outTime = 1;
    EaseType m_outEaseType = EaseType::Linear;

protected:
    void OnFrame() override;

private:
    /// Ends the tween that this component started before, so that two of its tweens never multiply.
    void EaseTo(EaseType easeType, float target, float time);

    float m_curTime = 0;
    std::optional<OrvenKit::ID32> m_channel;
    ModifyState m_modifyState = ModifyState::None;
    Engine::Ref<Engine::LocalClock> m_selfClock;
    Engine::Ref<Engine::NamedClock> m_curClock;
    Engine::Ref<GOU_CurveModifier> m_curClockModify;
};

/// Drives a named clock's own scale along a configured curve, and gives the clock back the scale it had.
class GOA_GlobalClockCurveModifier final : public Engine::Behaviour {
    ENGINE_TYPE(GOA_GlobalClockCurveModifier, Engine::Behaviour);

public:
    /// An empty id plays the configured one; a length of at most 0 plays the curve's own length.
    bool Play(std::string curveId, float length = -1, float curveScale = 1);
    void Stop();
    bool IsValid();
    bool IsPlayable() { return IsValid() && !enabled(); }

    float curTime() const { return m_curTime; }
    float totalTime() const { return m_totalTime; }

    std::string m_clockName = "Scene";
    std::string m_curveId;
    float m_curveScale = 1;
    float m_timeScaleMin = 0;
    float m_timeScaleMax = 1;
    float m_totalTime = 1;

protected:
    void OnFrame() override;

private:
    /// Each binds once in the component's life.
    bool SetCurve(const std::string& id);
    bool SetClock(const std::string& name);
    void RestoreScale();

    std::optional<Engine::Curve> m_curCurve;
    std::string m_curCurveId;
    Engine::Ref<Engine::NamedClock> m_curClock;
    std::string m_curClockName;
    float m_curTime = 0;
    /// NaN: nothing to give back.
    float m_localTimeScaleSaved = 1;
};

/// Sways and turns its object about its rest pose by smooth noise on its own clock: a hand-held camera, an idle wobble.
class GOA_JitterMotion final : public Engine::Behaviour {
    ENGINE_TYPE(GOA_JitterMotion, Engine::Behaviour);

public:
    /// The pose now becomes the rest pose, and the noise starts over.
    void ResetPose();

    float weight() const { return m_weight; }
    void SetWeight(float weight);

    float positionFrequency = 0.2F;
    float rotationFrequency = 0.2F;
    float positionAmount = 1;
    /// Degrees.
    float rotationAmount = 30;
    Engine::Vector3 positionComponents{1, 1, 1};
    Engine::Vector3 rotationComponents{1, 1, 1};
    int32_t positionOctave = 3;
    int32_t rotationOctave = 3;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    float timePosition = 0;
    float timeRotation = 0;
    std::array<Engine::Vector2, 6> noiseVectors;
    Engine::Vector3 initialPosition;
    Engine::Quaternion initialRotation;
    float m_weight = 1;
    OrvenKit::TimelineWrapper m_timeline;
};

/// Marks an object that needs a local clock.
class GOA_AttachLocalClock final : public Engine::Behaviour {
    ENGINE_TYPE(GOA_AttachLocalClock, Engine::Behaviour);
};

} // namespace GOUtility
