#pragma once

#include "engine/core/math/Curve.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/runtime/math/Easing.h"
#include "kit/base/values/SValue.h"
#include "kit/core/services/TimelineWrapper.h"
#include "objects/utilities/GOU_MotionImpulseListener.h"

#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class Camera;
class Transform;
} // namespace Engine

namespace GOUtility {

class GOU_ShakeImpulseSource;

/// Plays shake waves: each makes an offset a frame from a curve, an ease in and out and an optional oscillation, along
/// a direction chosen by its kind. The offsets of all waves are added for each output, held within a limit, and
/// written to the outputs' local positions, or only kept as the result.
class GOU_Shaker final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_Shaker, Engine::Behaviour);

public:
    enum class Type : int32_t {
        Default = 0,
        Vertical = 0,   ///< Along the object's up axis.
        Horizontal = 1, ///< Along its right axis.
        WorldVertical = 2,
        WorldHorizontal = 3,
        WorldDirectional = 4, ///< Along the wave's own direction.
        Random = 5,           ///< A random direction, new at every turn of the wave.
        PhysicsImpulse = 6,   ///< A signal from a place, weaker with distance from it.
    };

    /// How an impulse grows, holds and fades.
    struct TimeEnvelope {
        float duration() const { return attackTime + sustainTime + decayTime; }
        /// The fade lasts longer for a harder impact.
        TimeEnvelope ScaleWithImpact(float magnitude) const;
        /// Each part's share of the duration, and no scaling by impact.
        void SetDurationWithRatioMode(float duration, float attackRatio, float sustainRatio, float decayRatio);

        OrvenKit::Easing::Type attackCurve = OrvenKit::Easing::Type::EaseInExpo;
        OrvenKit::Easing::Type decayCurve = OrvenKit::Easing::Type::EaseOutExpo;
        float attackTime = 0;
        float sustainTime = 0.2F;
        float decayTime = 0.7F;
        bool scaleWithImpact = true;
    };

    /// One wave.
    struct Task {
        Task();

        bool HasFinished() const { return totalTime < time; }
        /// Ends the wave at the next step.
        void ToFinish();

        Type type = Type::Default;
        /// Of one cycle; the wave is over once `time` passes it.
        float totalTime = 0;
        float time = 0;
        /// The phase of the oscillation.
        float runTime = 0;
        float delayTime = 0;
        float enterRatio = 0;
        float exitRatio = 0;
        OrvenKit::Easing::Type enterEase = OrvenKit::Easing::Type::None;
        OrvenKit::Easing::Type exitEase = OrvenKit::Easing::Type::None;
        Engine::Vector3 direction{0, 0, 1};
        /// Cycles a second; 0 for none.
        float frequency = 0;
        std::optional<Engine::Curve> curve;
        float curveTime = 0;
        float power = 1;
        /// Cycles; below 1 one.
        int32_t loop = 0;
        int32_t curLoop = 0;
        Engine::Vector3 curRandomVector;
        /// The two values before this frame's, the older first.
        Engine::Vector2 frameValues;
        int32_t frameValueCount = 0;
        int32_t instId = 0;
        // Of an impulse.
        ImpulseDefine impulseDef;
        /// Where it comes from, in the world.
        Engine::Vector3 position;
        float startTimeOffset = 0;

        /// The impulse's strength at that distance from its place.
        float DistanceDecay(float distance) const;
        /// The signal at time `t`, turned and scaled by the impact; no envelope and no distance.
        void GetSignal(float t, Engine::Vector3& pos, Engine::Quaternion& rot) const;
        /// False, with no offset, where the impulse is not felt.
        bool GetDecayedSignal(float t, Engine::Vector3 listener, bool use2D, float scale, Engine::Vector3& pos,
                              Engine::Quaternion& rot) const;

    private:
        friend class GOU_Shaker;

        float TimeEnvelope(float ratio) const;
        /// True when it is to go.
        bool Update(const GOU_Shaker& owner, float dt, std::vector<Engine::Vector3>& outputs);
        bool UpdateSimple(const GOU_Shaker& owner, std::vector<Engine::Vector3>& outputs);
        void UpdateImpulse(const GOU_Shaker& owner, std::vector<Engine::Vector3>& outputs);
    };

    /// Where the offsets go.
    struct Output {
        Engine::Ref<Engine::Camera> camera;
        Engine::Ref<Engine::Transform> target;
        Engine::Ref<Engine::Object> userData;
        /// The offset, a vector.
        OrvenKit::SValue value;
        /// The consumer's own.
        OrvenKit::SValue temp;
    };

    static constexpr float DefaultShakeTime = 0.2F;
    static constexpr float DefaultShakePower = 1;

    /// A wave of the configured curve, `m_shakeTime` long, without eases.
    int32_t AddSimple(Type type, std::optional<Engine::Vector3> direction = std::nullopt, float delay = 0);
    // For designer events.
    int32_t Shake_Vertical() { return AddSimple(Type::Default); }
    int32_t Shake_Horizontal() { return AddSimple(Type::Horizontal); }
    int32_t Shake_World_Vertical() { return AddSimple(Type::WorldVertical); }
    int32_t Shake_World_Horizontal() { return AddSimple(Type::WorldHorizontal); }
    int32_t Shake_Random() { return AddSimple(Type::Random); }

    struct CustomShake {
        Type type = Type::WorldVertical;
        float duration = 1;
        float frequency = 50;
        float holdRatio = 0.5F;
        OrvenKit::Easing::Type enterEase = OrvenKit::Easing::Type::EaseInExpo;
        float enterRatio = 0.25F;
        OrvenKit::Easing::Type exitEase = OrvenKit::Easing::Type::EaseOutExpo;
        float exitRatio = 0.25F;
        std::optional<Engine::Vector3> direction;
        std::optional<Engine::Curve> curve;
        /// 0 or less: `m_powerScale`.
        float power = 0;
        float delay = 0;
        float timeOffset = 0;
        int32_t loop = 0;
    };
    int32_t Shake_Custom(const CustomShake& shake);
    /// From the source's place: along its back when directional, else downwards. 0 without a source.
    int32_t Impulse(const Engine::Ref<GOU_ShakeImpulseSource>& source, bool directional = false, float magnitude = 1);

    /// The caller fills the wave. Its id, kept when it has one.
    int32_t AddTask(std::unique_ptr<Task> task);
    /// Ends the current cycle of the wave at the next step.
    bool Finish(int32_t id);
    /// Moves the wave to a share of its cycles' length.
    bool SeekToTime(int32_t id, float normalizedTime);
    /// Ends every wave at the next step; how many were running.
    int32_t StopAll();

    bool isPlaying() const { return !m_shakeTaskList.empty(); }
    Engine::Vector3 curResult() const { return m_curResult; }
    const Engine::Curve& defaultShakeCurve() const { return m_defaultShakeCurve; }
    float defaultCurveTime();
    float defaultShakeTime();
    float defaultShakePower();
    void Reset();

    /// The configured shake curve of that id, and the time of its last key; a flat curve when there is none.
    static std::pair<const Engine::Curve*, float> GetShakeCurve(int32_t id);
    static float maxShakeAmount();

    Engine::Curve m_defaultShakeCurve;
    /// Null without outputs: then the offset is only kept as the result.
    std::shared_ptr<std::vector<Output>> m_targets;
    /// What templates give as outputs; they become `m_targets` on creation.
    std::vector<Engine::Ref<Engine::Transform>> m_outputs;
    int32_t m_shakeCurveId = 0;
    float m_maximumShake = 1;
    float m_shakeTime = DefaultShakeTime;
    float m_powerScale = DefaultShakePower;
    float m_speedScale = 1;
    bool m_outputToTarget = true;

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    void Tick(float dt);

    Engine::Vector3 m_curResult;
    std::vector<std::unique_ptr<Task>> m_shakeTaskList;
    OrvenKit::TimelineWrapper m_timeline;
};

/// A designer's impulse for shakers: a signal loaded by path and the impulse's settings.
class GOU_ShakeImpulseSource final : public GOU_SignalSourceHolder {
    ENGINE_TYPE(GOU_ShakeImpulseSource, GOU_SignalSourceHolder);

public:
    float m_amplitudeGain = 1;
    float m_frequencyGain = 1;
    ImpulseDefine::RepeatMode m_RepeatMode = ImpulseDefine::RepeatMode::Stretch;
    bool m_randomize = true;
    float m_impactRadius = 100;
    ImpulseDefine::DirectionMode m_directionMode = ImpulseDefine::DirectionMode::Fixed;
    bool m_directionDecay = false;
    ImpulseDefine::DissipationMode m_dissipationMode = ImpulseDefine::DissipationMode::ExponentialDecay;
    float m_dissipationDistance = 50;
    float m_propagationSpeed = 343;
    GOU_Shaker::TimeEnvelope m_timeEnvelope;
};

} // namespace GOUtility
