#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/values/AnyObject.h"
#include "kit/base/values/SValue.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/paths/AssetReferencePath.h"
#include "kit/core/presentation/impulse/MotionImpulseSignals.h"
#include "kit/core/services/TagCounter.h"
#include "kit/core/services/TimelineWrapper.h"
#include "objects/assets/GOU_AutoLoading.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Camera;
class Transform;
} // namespace Engine

namespace GOUtility {

/// What one shake is: its signal, how strong and fast it plays, its envelope, and how it weakens with distance.
struct ImpulseDefine {
    enum class RepeatMode : int32_t { Stretch, Loop };
    enum class DirectionMode : int32_t { Fixed, RotateTowardSource };
    using DissipationMode = OrvenKit::MotionImpulse::DissipationMode;

    enum class SignalPreset : int32_t { Default = 0, _Y = 0, _X = 1, _3D = 2, _6D = 3, _Custom = 4 };

    static constexpr std::string_view DefaultSignalAssetName = "Y Shake";
    static constexpr std::string_view DefaultSignalAssetRoot =
        "Assets/Resources/ScriptableObjects/MotionImpulse/Presets/Noise";
    static constexpr std::string_view DefaultSignalAssetPath =
        "Assets/Resources/ScriptableObjects/MotionImpulse/Presets/Noise/Y Shake.asset";
    /// Name and path of each preset signal, by preset.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> SignalPresets{{
        {"Y Shake", "Assets/Resources/ScriptableObjects/MotionImpulse/Presets/Noise/Y Shake.asset"},
        {"X Shake", "Assets/Resources/ScriptableObjects/MotionImpulse/Presets/Noise/X Shake.asset"},
        {"3D Shake", "Assets/Resources/ScriptableObjects/MotionImpulse/Presets/Noise/3D Shake.asset"},
        {"6D Shake", "Assets/Resources/ScriptableObjects/MotionImpulse/Presets/Noise/6D Shake.asset"},
    }};

    /// A preset's signal, or for another preset the named signal under the preset folder, with the defaults of a new
    /// shake. Without a signal when it cannot be loaded.
    static ImpulseDefine Default(SignalPreset preset = SignalPreset::Default, std::string_view signalAssetName = {},
                                 std::string_view alias = {});

    /// Back to the defaults of a new shake; `tag` and `cutoutDuration` stay.
    void Reset();

    Engine::Ref<OrvenKit::MotionImpulse::SignalSourceAsset> rawSignal;
    /// Shakes of one group replace each other; negative for none.
    int32_t tag = -1;
    /// How long an older shake of the group must have played before a new one may stop it; negative for never.
    float cutoutDuration = 0;
    int32_t impulseChannel = 1;
    float amplitudeGain = 1;
    float frequencyGain = 1;
    /// Kept only: the listener's own setting decides.
    bool use2DDistance = false;
    RepeatMode repeatMode = RepeatMode::Stretch;
    /// An endless signal starts at a random time.
    bool randomize = true;
    OrvenKit::MotionImpulse::EnvelopeDefinition timeEnvelope = OrvenKit::MotionImpulse::EnvelopeDefinition::Default();
    float impactRadius = 100;
    DirectionMode directionMode = DirectionMode::Fixed;
    bool directionDecay = false;
    DissipationMode dissipationMode = DissipationMode::ExponentialDecay;
    float dissipationDistance = 50;
    /// Units a second; 0 or less reaches everywhere at once and at full strength.
    float propagationSpeed = 343;
};

/// A definition with the direction and strength of one impact.
struct SignalSource {
    SignalSource() = default;
    SignalSource(ImpulseDefine def, Engine::Vector3 velocity) : m_def(std::move(def)), m_velocity(velocity) {}

    /// 0 or less for an endless signal, or none.
    float SignalDuration() const;
    /// The raw signal at the shake's time `t`, repeated or stretched over its envelope.
    void GetSignalUnscaled(float t, Engine::Vector3& pos, Engine::Quaternion& rot) const;
    /// Scaled by the impact and its gain, and turned along the impact; no envelope, no distance.
    void GetSignal(float t, Engine::Vector3& pos, Engine::Quaternion& rot) const;

    ImpulseDefine m_def;
    Engine::Vector3 m_velocity;
    float m_startTimeOffset = 0;
};

class GOU_MotionImpulseListener;
class GOU_MotionImpulseSource;

/// One shake playing on one listener.
class Task {
public:
    enum class State : int32_t { None, Ready, Playing, Paused, Stoped };

    static constexpr float Epsilon = 0.0001F;

    void Init(float delay = 0, bool useLocalTimer = false, int32_t tag = 0);
    int32_t GenId();
    float GetCurrentTime() const;
    float remainTime() const;
    bool expired() const { return remainTime() <= 0; }
    bool HasFinished() const;
    void ToFinish() { m_state = State::Stoped; }
    /// Ends the hold at `time`, so that the shake falls from there.
    void Cancel(float time, bool forceNoDecay);
    float DistanceDecay(float distance) const;
    /// False, with no offset, where the shake is not felt now.
    bool GetDecayedSignal(Engine::Vector3 listenerPosition, Engine::Vector3 sourcePosition, bool use2D,
                          Engine::Vector3& pos, Engine::Quaternion& rot) const;
    /// Everything but the caller's tag and the id.
    void Clear();

    static inline int32_t s_instIdGen = 0;

    int32_t m_instanceId = 0;
    GOU_MotionImpulseListener* m_owner = nullptr;
    float m_localTime = 0;
    int32_t m_startFrame = 0;
    float m_delay = 0;
    bool m_useLocalTimer = false;
    State m_state = State::None;
    int32_t m_tag = 0;
    float m_startTime = 0;
    SignalSource m_signalSource;
    Engine::Vector3 m_position;
    bool m_localSpace = false;
};

/// Moves its object by the shakes it receives, or hands the offsets to output records, one frame at a time: last
/// frame's offset is taken back early in the next frame.
class GOU_MotionImpulseListener : public Engine::Behaviour {
    ENGINE_TYPE(GOU_MotionImpulseListener, Engine::Behaviour);

public:
    /// Where the offsets go instead of the own transform.
    struct Output {
        Engine::Ref<Engine::Camera> camera;
        Engine::Ref<Engine::Transform> target;
        OrvenKit::AnyObject userData;
        /// The position offset and the rotation offset.
        OrvenKit::SValue value;
        OrvenKit::SValue value1;
        /// The consumer's own.
        OrvenKit::SValue temp;
        OrvenKit::SValue temp1;
    };

    static constexpr int32_t MaxImpulseCount = 20;

    GOU_MotionImpulseListener();

    /// The task's id, or 0 when refused. Without a direction the shake goes down.
    int32_t Impulse(const ImpulseDefine& def, Engine::Vector3 position, float magnitude = 1,
                    std::optional<Engine::Vector3> direction = std::nullopt, float delay = 0,
                    bool useLocalTimer = false, bool localSpace = false, int32_t tag = 0);
    /// False when no task has the id.
    bool Finish(int32_t id);
    /// The default preset's shake at a transform's position; directional shakes go against its forward axis.
    int32_t ImpulseAt(const Engine::Ref<Engine::Transform>& position, bool directional = false, float magnitude = 1,
                      int32_t tag = 0);
    /// From a source component, at its position; directional shakes go against its forward axis.
    int32_t Impulse(const Engine::Ref<GOU_MotionImpulseSource>& source, bool directional = false, float magnitude = 1,
                    bool useLocalTimer = false, int32_t tag = 0);
    /// For a task on its own timer: jumps to a share of its envelope.
    bool SeekToTime(int32_t id, float normalizedTime, bool pause = false);
    /// How many were stopped.
    int32_t StopAll();

    bool isPlaying() const { return !m_shakeTaskList.empty(); }
    int32_t count() const { return static_cast<int32_t>(m_shakeTaskList.size()); }
    Engine::Vector3 curPositionResult() const { return m_curPositionResult; }
    /// Euler angles in degrees.
    Engine::Vector3 curRotationResult() const { return m_curRotationResult.eulerAngles(); }
    Engine::Ref<Engine::Transform> transform() const { return m_transform; }
    float time() const { return m_timeline.time(); }

    void RebindTimer();
    void Reset();
    bool OnStart() { return true; }
    void OnFinish() { Reset(); }

    bool CheckTagCount(int32_t tag) const;
    void UpdateTag(int32_t tag, bool toRemove);
    int32_t AddTask(std::unique_ptr<Task> task);

    /// Null applies the offsets to the own transform.
    std::shared_ptr<std::vector<Output>> m_targets;
    int32_t m_channelMask = -1;
    float m_gain = 1;
    float m_speedScale = 1;
    bool m_use2DDistance = false;
    /// The most tasks at once per caller tag from 1 to 31; 0 for no limit.
    std::array<int32_t, 32> m_maxTagCount{};

protected:
    virtual void EditorTick() {}

    void OnCreate() override;
    void OnEnabled() override;
    void OnTeardown() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    std::unique_ptr<Task> NewTask(const ImpulseDefine& def, Engine::Vector3 position, Engine::Vector3 velocity);
    void _Tick(float dt);
    bool _TickTask(Task& task, float dt, const Engine::Ref<Engine::Transform>& reference,
                   std::vector<Engine::Vector3>& offsets, std::vector<Engine::Quaternion>& rotations,
                   std::vector<bool>& localSpace);

    Engine::Vector3 m_curPositionResult;
    Engine::Quaternion m_curRotationResult = Engine::Quaternion::Identity();
    Engine::Ref<Engine::Transform> m_transform;
    OrvenKit::TimelineWrapper m_timeline;
    std::vector<std::unique_ptr<Task>> m_shakeTaskList;
    OrvenKit::TagCounter m_tagCounter;
};

/// A behaviour that holds a shake's signal asset, loaded by path; it loads on its first enable unless told not to.
class GOU_SignalSourceHolder : public GOU_AutoLoading {
    ENGINE_TYPE(GOU_SignalSourceHolder, GOU_AutoLoading);

public:
    GOU_SignalSourceHolder() : GOU_AutoLoading(true) {}

    /// Loads the signal when it is not loaded; the one held when there is no path.
    Engine::Ref<OrvenKit::MotionImpulse::SignalSourceAsset> Prewarm();
    Engine::Ref<OrvenKit::MotionImpulse::SignalSourceAsset> signalSourceAsset() { return Prewarm(); }
    void Unload() override;

    OrvenKit::AssetReferencePath m_rawSignalAsset;
    Engine::Ref<OrvenKit::MotionImpulse::SignalSourceAsset> m_signalSourceAsset;

protected:
    void AutoLoad() override { Prewarm(); }

private:
    OrvenKit::GlobalAssetHandle m_signalSourceHandle;
};

/// A designer's shake: a signal asset loaded by path and the shake's settings, fired at the first listener on the
/// objects with a custom tag.
class GOU_MotionImpulseSource final : public GOU_SignalSourceHolder {
    ENGINE_TYPE(GOU_MotionImpulseSource, GOU_SignalSourceHolder);

public:
    ImpulseDefine ToDefine();
    /// Nothing without a target tag.
    void Impulse();

    std::string m_targetTag;
    int32_t m_impulseChannel = 1;
    float m_amplitudeGain = 1;
    float m_frequencyGain = 1;
    ImpulseDefine::RepeatMode m_repeatMode = ImpulseDefine::RepeatMode::Stretch;
    bool m_randomize = true;
    OrvenKit::MotionImpulse::EnvelopeDefinition m_timeEnvelope = OrvenKit::MotionImpulse::EnvelopeDefinition::Default();
    float m_impactRadius = 100;
    ImpulseDefine::DirectionMode m_directionMode = ImpulseDefine::DirectionMode::Fixed;
    bool m_directionDecay = false;
    ImpulseDefine::DissipationMode m_dissipationMode = ImpulseDefine::DissipationMode::ExponentialDecay;
    float m_dissipationDistance = 50;
    float m_propagationSpeed = 343;
};

} // namespace GOUtility
