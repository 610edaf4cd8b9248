#pragma once

#include "engine/core/math/Vector.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"
#include "objects/utilities/GOU_MotionImpulseListener.h"

#include <array>
#include <optional>

namespace GOUtility {

class GOU_CameraImpulseListener;

enum class GlobalCameraTypeId : int32_t { Default = 0, Main = 0, _Count = 1 };

/// Owns the impulse listener that follows the main camera, and shakes it by signal preset. The battle shakes its camera
/// through Shake.
class GlobalCameraShakerManager final : public OrvenKit::BehaviourSingleton<GlobalCameraShakerManager> {
    ENGINE_TYPE(GlobalCameraShakerManager, OrvenKit::BehaviourSingleton<GlobalCameraShakerManager>);

public:
    using SignalPreset = ImpulseDefine::SignalPreset;

    /// Null for an id outside the list.
    Engine::Ref<GOU_CameraImpulseListener> Get(GlobalCameraTypeId id = GlobalCameraTypeId::Default) const;
    void RefreshAllCameraTargets(bool force = true);

    /// The impulse's id, or 0 without a listener. It holds three quarters of `duration` and fades over the rest.
    int32_t Shake(SignalPreset preset, float duration = 1, float power = 1, std::string_view presetAssetName = {},
                  int32_t tag = 0);
    int32_t Shake3D(float duration = 1, float power = 1) { return Shake(SignalPreset::_3D, duration, power); }
    int32_t Shake6D(float duration = 1, float power = 1) { return Shake(SignalPreset::_6D, duration, power); }

protected:
    void OnInitialize() override;

private:
    std::array<Engine::Ref<GOU_CameraImpulseListener>, static_cast<size_t>(GlobalCameraTypeId::_Count)> m_cameraShakers;
};

/// Posts one camera shake of a configured kind from its own place, when enabled or when asked.
class GlobalCameraImpulseEventSender final : public Engine::Behaviour {
    ENGINE_TYPE(GlobalCameraImpulseEventSender, Engine::Behaviour);

public:
    enum class Type : int32_t { Random, Random6D, Vertical, Horizontal, WorldVertical, Directional };

    static constexpr float GlobalAmplitudeGain = 1.5F;
    static constexpr float GlobalFrequencyGain = 4.0F;

    struct Args {
        Type type = Type::Random;
        Engine::Vector3 position;
        float delay = 0;
        std::optional<Engine::Vector3> direction;
        int32_t tag = 0;
        float cutoutDuration = 0;
        float amplitudeGain = 1;
        float frequencyGain = 1;
        bool randomize = true;
        OrvenKit::MotionImpulse::EnvelopeDefinition timeEnvelope;
        float impactRadius = 100;
        ImpulseDefine::DirectionMode directionMode = ImpulseDefine::DirectionMode::Fixed;
        bool directionDecay = false;
        ImpulseDefine::DissipationMode dissipationMode = ImpulseDefine::DissipationMode::ExponentialDecay;
        float dissipationDistance = 50;
        float propagationSpeed = 343;
        bool localTimer = false;
    };

    Args GetArgs() const;
    /// 0 unless it is active and enabled.
    int32_t Post();
    /// 0 without gain, or without the manager's listener.
    static int32_t Post(const Args& args);

    Type m_type = Type::Random;
    int32_t m_tag = 0;
    float m_delay = 0;
    float m_cutoutDuration = 0;
    float m_amplitudeGain = 1;
    float m_frequencyGain = 1;
    bool m_randomize = true;
    OrvenKit::MotionImpulse::EnvelopeDefinition m_timeEnvelope = OrvenKit::MotionImpulse::EnvelopeDefinition::Default();
    float m_impactRadius = 100;
    ImpulseDefine::DirectionMode m_directionMode = ImpulseDefine::DirectionMode::Fixed;
    bool m_directionDecay = false;
    ImpulseDefine::DissipationMode m_dissipationMode = ImpulseDefine::DissipationMode::ExponentialDecay;
    float m_dissipationDistance = 50;
    float m_propagationSpeed = 343;
    bool m_playAutomatically = false;
    bool m_stopWhenDisabled = false;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    int32_t m_shakeId = 0;
};

} // namespace GOUtility
