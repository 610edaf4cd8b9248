#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/core/presentation/impulse/MotionImpulseSignals.h"

#include <memory>

namespace OrvenKit::MotionImpulse {

class MotionImpulseDefinition;

/// One shake that spreads from a point: it reaches a listener later the farther it is, and weakens beyond a radius.
class ImpulseEvent {
public:
    enum class DirectionMode : int32_t { Fixed, RotateTowardSource };
    using DissipationMode = MotionImpulse::DissipationMode;

    /// Once its envelope has ended also for the farthest listener that could feel it.
    bool Expired() const;
    /// Lets a held shake fade out with its fall from `time` on.
    void Cancel(float time, bool forceNoDecay);
    /// 1 inside the radius, falling to 0 over the dissipation distance.
    float DistanceDecay(float distance) const;
    /// False, with no offset and no turn, where it is not felt.
    bool GetDecayedSignal(Vector3 listenerPosition, bool use2D, Vector3& position, Quaternion& rotation) const;
    void Clear();

    float m_StartTime = 0;
    EnvelopeDefinition m_Envelope;
    std::shared_ptr<const ISignalSource6D> m_SignalSource;
    Vector3 m_Position;
    float m_Radius = 0;
    DirectionMode m_DirectionMode = DirectionMode::Fixed;
    bool m_DirectionDecay = false;
    int32_t m_Channel = 0;
    DissipationMode m_DissipationMode = DissipationMode::ExponentialDecay;
    float m_DissipationDistance = 100;
    float m_PropagationSpeed = 343;
};

/// The shakes under way. Listeners ask it each frame for the sum at their place; they also retire the ended ones.
class MotionImpulseManager {
public:
    static constexpr float Epsilon = 0.0001F;

    static MotionImpulseManager& Instance();
    /// Ends every shake, when there is a manager.
    static void InitializeModule();

    bool IgnoreTimeScale() const { return m_ignoreTimeScale; }
    void SetIgnoreTimeScale(bool ignore) { m_ignoreTimeScale = ignore; }
    /// Real time when the time scale is ignored, else the scaled time.
    float CurrentTime() const;

    /// A retired event, or a new one.
    std::shared_ptr<ImpulseEvent> NewImpulseEvent();
    void AddImpulseEvent(std::shared_ptr<ImpulseEvent> e);
    /// Sums what the events on these channels give at the place, and retires those that have ended.
    bool GetImpulseAt(Vector3 listenerLocation, bool distance2D, int32_t channelMask, Vector3& position,
                      Quaternion& rotation);
    /// -1 ends them all.
    void Clear(int32_t channelMask);

    int32_t activeCount() const { return static_cast<int32_t>(m_ActiveEvents.size()); }
    int32_t expiredCount() const { return static_cast<int32_t>(m_ExpiredEvents.size()); }

private:
    std::vector<std::shared_ptr<ImpulseEvent>> m_ExpiredEvents;
    std::vector<std::shared_ptr<ImpulseEvent>> m_ActiveEvents;
    bool m_ignoreTimeScale = false;
};

/// What a shake is: its signal, gains, envelope and reach.
class MotionImpulseDefinition : public std::enable_shared_from_this<MotionImpulseDefinition> {
public:
    enum class RepeatMode : int32_t { Stretch, Loop };

    /// The signal of one event: the definition's, scaled and turned by the impact.
    class SignalSource final : public ISignalSource6D {
    public:
        SignalSource(std::shared_ptr<const MotionImpulseDefinition> definition, Vector3 velocity);

        float SignalDuration() const override;
        void GetSignal(float timeSinceSignalStart, Vector3& position, Quaternion& rotation) const override;

        float startTimeOffset() const { return m_StartTimeOffset; }

    private:
        std::shared_ptr<const MotionImpulseDefinition> m_Def;
        Vector3 m_Velocity;
        float m_StartTimeOffset = 0;
    };

    static std::shared_ptr<MotionImpulseDefinition> New() { return std::make_shared<MotionImpulseDefinition>(); }

    void OnValidate();
    /// None without a signal, or with an envelope of no length.
    std::shared_ptr<ImpulseEvent> CreateAndReturnEvent(Vector3 position, Vector3 velocity);
    void CreateEvent(Vector3 position, Vector3 velocity) { CreateAndReturnEvent(position, velocity); }

    int32_t m_ImpulseChannel = 1;
    Ref<SignalSourceAsset> m_RawSignal;
    float m_AmplitudeGain = 1;
    float m_FrequencyGain = 1;
    RepeatMode m_RepeatMode = RepeatMode::Stretch;
    /// An endless signal starts at a random time.
    bool m_Randomize = true;
    EnvelopeDefinition m_TimeEnvelope = EnvelopeDefinition::Default();
    float m_ImpactRadius = 100;
    ImpulseEvent::DirectionMode m_DirectionMode = ImpulseEvent::DirectionMode::Fixed;
    bool m_DirectionDecay = false;
    ImpulseEvent::DissipationMode m_DissipationMode = ImpulseEvent::DissipationMode::ExponentialDecay;
    float m_DissipationDistance = 50;
    float m_PropagationSpeed = 343;
};

/// Moves and turns its object by the shakes it feels, and takes last frame's offset back first.
class MotionImpulseListener final : public Behaviour {
    ENGINE_TYPE(MotionImpulseListener, Behaviour);

public:
    void Clear();

    Vector3 impulsePosLastFrame;
    Quaternion impulseRotLastFrame;
    int32_t m_ChannelMask = 1;
    float m_Gain = 1;
    bool m_Use2DDistance = false;

protected:
    void OnEnabled() override;
    void OnFrame() override;
    void OnLateFrame() override;
};

/// Fires its definition's shake from its object.
class MotionImpulseSource final : public Behaviour {
    ENGINE_TYPE(MotionImpulseSource, Behaviour);

public:
    void GenerateImpulseAt(Vector3 position, Vector3 velocity);
    void GenerateImpulse(Vector3 velocity);
    /// Downwards.
    void GenerateImpulse(float force);
    void GenerateImpulse() { GenerateImpulse(1.0F); }
    void Clear();

    std::shared_ptr<MotionImpulseDefinition> m_ImpulseDefinition = MotionImpulseDefinition::New();
};

} // namespace OrvenKit::MotionImpulse
