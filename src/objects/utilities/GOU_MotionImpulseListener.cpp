/*
 * Plays shakes on a listener. Each impulse becomes a task with a copy of its definition, and the
 * late frame samples the running tasks, adds up their offsets and rotations, and applies the sum
 * to the listener's transform or hands it to its outputs. OnFrame takes the previous sum off the
 * transform again, so the shake doesn't build up from frame to frame. Impulse calls return the
 * task's id for Finish and SeekToTime, or 0 when refused. Source components hold authored
 * definitions, load their signal on demand and reach a listener by custom tag.
 */
#include "objects/utilities/GOU_MotionImpulseListener.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/records/AssetReference.h"
#include "objects/utilities/GOU_CustomTag.h"

#include <algorithm>
#include <cmath>

using namespace Engine;
using OrvenKit::MotionImpulse::SlerpFromIdentity;

namespace GOUtility {

ENGINE_REGISTER(GOU_SignalSourceHolder) {}

ENGINE_REGISTER(GOU_MotionImpulseSource)
{
    type.Field("m_rawSignalAsset", &GOU_MotionImpulseSource::m_rawSignalAsset);
    type.Field("m_signalSourceAsset", &GOU_MotionImpulseSource::m_signalSourceAsset).Optional();
    type.Field("m_autoLoad", &GOU_MotionImpulseSource::m_autoLoad);
    type.Field("m_unloadWhenDisabled", &GOU_MotionImpulseSource::m_unloadWhenDisabled);
    type.Field("m_targetTag", &GOU_MotionImpulseSource::m_targetTag);
    type.Field("m_impulseChannel", &GOU_MotionImpulseSource::m_impulseChannel);
    type.Field("m_amplitudeGain", &GOU_MotionImpulseSource::m_amplitudeGain);
    type.Field("m_frequencyGain", &GOU_MotionImpulseSource::m_frequencyGain);
    type.Field("m_repeatMode", &GOU_MotionImpulseSource::m_repeatMode);
    type.Field("m_randomize", &GOU_MotionImpulseSource::m_randomize);
    type.Field("m_impactRadius", &GOU_MotionImpulseSource::m_impactRadius);
    type.Field("m_directionMode", &GOU_MotionImpulseSource::m_directionMode);
    type.Field("m_directionDecay", &GOU_MotionImpulseSource::m_directionDecay);
    type.Field("m_dissipationMode", &GOU_MotionImpulseSource::m_dissipationMode);
    type.Field("m_dissipationDistance", &GOU_MotionImpulseSource::m_dissipationDistance);
    type.Field("m_propagationSpeed", &GOU_MotionImpulseSource::m_propagationSpeed);
    type.Method("Impulse", &GOU_MotionImpulseSource::Impulse);
}

ENGINE_REGISTER(GOU_MotionImpulseListener)
{
    type.Field("m_channelMask", &GOU_MotionImpulseListener::m_channelMask);
    type.Field("m_gain", &GOU_MotionImpulseListener::m_gain);
    type.Field("m_speedScale", &GOU_MotionImpulseListener::m_speedScale);
    type.Field("m_use2DDistance", &GOU_MotionImpulseListener::m_use2DDistance);
    type.Property("curPositionResult", &GOU_MotionImpulseListener::curPositionResult);
}

namespace {

constexpr float kEpsilon = Task::Epsilon;
/// Tags from 1 to 31 are counted and may be limited.
bool IsCountedTag(int32_t tag)
{
    return tag > 0 && tag < 32;
}

} // namespace

// Definitions.

ImpulseDefine ImpulseDefine::Default(SignalPreset preset, std::string_view signalAssetName, std::string_view alias)
{
    const auto index = static_cast<size_t>(preset);
    std::string path;
    OrvenKit::GlobalAssetHandle handle;
    {
        OrvenKit::AssetReference::DisableStrongRef weak;
        // A preset within the table supplies both path and alias, replacing the caller's alias.
        // Any other value builds the path from the asset name under the default root.
        if (index < SignalPresets.size()) {
            path = SignalPresets[index].second;
            alias = SignalPresets[index].first;
        } else {
            path = std::string(DefaultSignalAssetRoot) + "/" + std::string(signalAssetName) + ".asset";
        }
        handle = OrvenKit::AssetLoader::LoadGlobalAsset(path, &TypeOf<OrvenKit::MotionImpulse::SignalSourceAsset>(), {},
                                                        alias);
    }
    ImpulseDefine def;
    if (handle.assetRef && handle.asset) {
        def.rawSignal = handle.asset.As<OrvenKit::MotionImpulse::SignalSourceAsset>();
    }
    // A failed load is logged and the definition is still returned, without a signal. Callers must
    // check rawSignal, as Impulse and ImpulseAt do before they make a task.
    if (!def.rawSignal) {
        OrvenKit::ULogFile::sharedInstance().LogError("Load signal source asset failed: {0}", path);
    }
    return def;
}

void ImpulseDefine::Reset()
{
    rawSignal = {};
    impulseChannel = -1;
    use2DDistance = false;
    repeatMode = RepeatMode::Stretch;
    amplitudeGain = 1;
    frequencyGain = 1;
    randomize = true;
    timeEnvelope = OrvenKit::MotionImpulse::EnvelopeDefinition::Default();
    dissipationMode = DissipationMode::ExponentialDecay;
    directionDecay = false;
    impactRadius = 100;
    directionMode = DirectionMode::Fixed;
    dissipationDistance = 50;
    propagationSpeed = 343;
}

float SignalSource::SignalDuration() const
{
    return m_def.rawSignal ? m_def.rawSignal->SignalDuration() : 0;
}

void SignalSource::GetSignalUnscaled(float t, Vector3& pos, Quaternion& rot) const
{
    pos = {};
    rot = Quaternion::Identity();
    if (!m_def.rawSignal) {
        return;
    }
    // The frequency gain speeds up the signal's clock but not the envelope's, which the task reads
    // with unscaled time.
    float s = m_startTimeOffset + m_def.frequencyGain * t;
    const float length = m_def.rawSignal->SignalDuration();
    if (length > 0) {
        const float envelope = m_def.timeEnvelope.Duration();
        if (m_def.repeatMode == ImpulseDefine::RepeatMode::Loop) {
            // With a 2 s signal and a frequency gain of 1.5, time 3 gives 4.5, which wraps to 0.5.
            s = std::fmod(s, length);
        } else if (envelope > kEpsilon) {
            s = s * envelope / length;
        }
    }
    m_def.rawSignal->GetSignal(s, pos, rot);
}

// The signal at the strength and direction of the hit, without the envelope or distance decay that
// GetDecayedSignal adds.
void SignalSource::GetSignal(float t, Vector3& pos, Quaternion& rot) const
{
    GetSignalUnscaled(t, pos, rot);
    const float gain = Length(m_velocity) * m_def.amplitudeGain;
    // A signal is taken as made for a downward hit, so the turn from down to the velocity points
    // it along the actual one.
    pos = Quaternion::FromTo(Vector3::Down(), m_velocity) * (pos * gain);
    rot = SlerpFromIdentity(rot, gain);
}

// Tasks.

void Task::Init(float delay, bool useLocalTimer, int32_t tag)
{
    m_delay = delay;
    m_useLocalTimer = useLocalTimer;
    m_tag = tag;
    m_localTime = 0;
    m_startTime = 0;
    // The start time is a placeholder until _TickTask has run down the delay and moves the task to
    // Playing.
    m_state = State::Ready;
}

// The id is made on the first call and kept from then on.
int32_t Task::GenId()
{
    if (m_instanceId == 0) {
        m_instanceId = ++s_instIdGen;
    }
    return m_instanceId;
}

// The clock is the task's own or the listener's timeline. Start times must be on the same clock,
// so _TickTask sets 0 for the former and the timeline's time for the latter.
float Task::GetCurrentTime() const
{
    if (m_useLocalTimer) {
        return m_localTime;
    }
    return m_owner != nullptr ? m_owner->time() : 0;
}

float Task::remainTime() const
{
    const ImpulseDefine& def = m_signalSource.m_def;
    const float duration = def.timeEnvelope.Duration();
    // An envelope without a positive duration doesn't run out, so a constant positive remainder
    // keeps the task going until it is stopped.
    if (!(duration > 0)) {
        return 1;
    }
    float now = GetCurrentTime();
    if (def.propagationSpeed > 0) {
        // The task must outlive the envelope until the wave has passed the outer edge. With radius
        // 100, dissipation 50 and speed 343, that adds about 0.44 s.
        now -= (def.impactRadius + def.dissipationDistance) / std::max(def.propagationSpeed, 1.0F);
    }
    return duration + m_startTime - now;
}

bool Task::HasFinished() const
{
    // A task still waiting out its delay has no start time yet, so its time cannot have run out.
    return !m_signalSource.m_def.rawSignal || m_state == State::Stoped ||
           (m_state != State::Ready && remainTime() <= 0);
}

void Task::Cancel(float time, bool forceNoDecay)
{
    OrvenKit::MotionImpulse::EnvelopeDefinition& envelope = m_signalSource.m_def.timeEnvelope;
    // An envelope held forever has no end to move, so the hold goes first. The stop time is then
    // counted from the task's start, like the envelope's own times.
    envelope.m_HoldForever = false;
    envelope.ChangeStopTime(time - m_startTime, forceNoDecay);
}

float Task::DistanceDecay(float distance) const
{
    const ImpulseDefine& def = m_signalSource.m_def;
    // A listener feels a shake at full strength on its radius too, where the events and the shaker hold it only
    // strictly inside; it tells only where nothing lies beyond the radius.
    if (distance <= std::max(def.impactRadius, 0.0F)) {
        return 1;
    }
    return OrvenKit::MotionImpulse::DistanceDecay(def.dissipationMode, def.impactRadius, def.dissipationDistance,
                                                  distance);
}

bool Task::GetDecayedSignal(Vector3 listenerPosition, Vector3 sourcePosition, bool use2D, Vector3& pos,
                            Quaternion& rot) const
{
    const ImpulseDefine& def = m_signalSource.m_def;
    float t = GetCurrentTime() - m_startTime;
    float distance = 0;
    // The distance is measured only for a shake that travels. With no propagation speed it stays
    // 0: the shake arrives at once, at full strength, and isn't turned toward its source.
    if (def.propagationSpeed > 0) {
        distance =
            use2D ? Distance(listenerPosition.xy(), sourcePosition.xy()) : Distance(listenerPosition, sourcePosition);
        // A listener 171.5 units away from a shake travelling at 343 feels it 0.5 s late. Speeds
        // below 1 count as 1, which bounds the delay.
        t -= distance / std::max(def.propagationSpeed, 1.0F);
    }
    const float strength = def.timeEnvelope.GetValueAt(t) * DistanceDecay(distance);
    // False tells _TickTask to collect nothing for this frame; the task itself lives on.
    if (strength == 0) {
        pos = {};
        rot = Quaternion::Identity();
        return false;
    }
    m_signalSource.GetSignalUnscaled(t, pos, rot);
    const float gain = strength * Length(m_signalSource.m_velocity) * def.amplitudeGain;
    pos = Quaternion::FromTo(Vector3::Down(), m_signalSource.m_velocity) * pos * gain;
    rot = SlerpFromIdentity(rot, gain);
    // At the source itself there is no direction to turn toward.
    if (distance > kEpsilon && def.directionMode == ImpulseDefine::DirectionMode::RotateTowardSource) {
        pos = OrvenKit::MotionImpulse::TurnFromSource(listenerPosition, sourcePosition, distance, def.directionDecay,
                                                      def.impactRadius) *
              pos;
    }
    return true;
}

// The tag and the id are left in place. _Tick reads the tag after this call to lower its count, so
// clearing it here would leave the count too high.
void Task::Clear()
{
    m_owner = nullptr;
    m_localTime = 0;
    m_startFrame = 0;
    m_delay = 0;
    m_useLocalTimer = false;
    m_state = State::None;
    m_startTime = 0;
    m_signalSource = {};
    m_position = {};
    m_localSpace = false;
}

// The listener.

GOU_MotionImpulseListener::GOU_MotionImpulseListener() = default;

void GOU_MotionImpulseListener::OnCreate()
{
    m_transform = sceneObject()->transform();
    m_timeline = OrvenKit::TimelineWrapper(sceneObject());
    Reset();
}

void GOU_MotionImpulseListener::OnEnabled()
{
    // Forgets the last offset, so the next OnFrame doesn't subtract it from a transform that may
    // have been moved meanwhile.
    Reset();
}

void GOU_MotionImpulseListener::OnTeardown()
{
    m_timeline = {};
}

void GOU_MotionImpulseListener::RebindTimer()
{
    m_timeline = OrvenKit::TimelineWrapper(sceneObject());
}

void GOU_MotionImpulseListener::Reset()
{
    m_curPositionResult = {};
    m_curRotationResult = Quaternion::Identity();
}

bool GOU_MotionImpulseListener::CheckTagCount(int32_t tag) const
{
    if (!IsCountedTag(tag)) {
        return true;
    }
    const int32_t limit = m_maxTagCount[static_cast<size_t>(tag)];
    // A limit of 0 or less means no limit. With a limit of 2, a third task of the same tag is
    // refused until one of the two is removed.
    return limit <= 0 || m_tagCounter.Get(tag) < limit;
}

void GOU_MotionImpulseListener::UpdateTag(int32_t tag, bool toRemove)
{
    if (!IsCountedTag(tag)) {
        return;
    }
    if (toRemove) {
        m_tagCounter.Remove(tag);
    } else {
        m_tagCounter.Add(tag);
    }
}

std::unique_ptr<Task> GOU_MotionImpulseListener::NewTask(const ImpulseDefine& def, Vector3 position, Vector3 velocity)
{
    auto task = std::make_unique<Task>();
    task->m_position = position;
    task->m_signalSource = SignalSource(def, velocity);
    // A signal without a length can start anywhere, so a random offset keeps repeated shakes from
    // looking the same. One with a length starts at its beginning.
    if (def.randomize && task->m_signalSource.SignalDuration() <= 0) {
        task->m_signalSource.m_startTimeOffset = Random::Cosmetic().Range(-1000.0F, 1000.0F);
    }
    return task;
}

int32_t GOU_MotionImpulseListener::Impulse(const ImpulseDefine& def, Vector3 position, float magnitude,
                                           std::optional<Vector3> direction, float delay, bool useLocalTimer,
                                           bool localSpace, int32_t tag)
{
    if (!CheckTagCount(tag) || def.amplitudeGain <= 0 || !def.rawSignal) {
        return 0;
    }
    // The direction isn't normalized, so its length multiplies the magnitude: length 2 with
    // magnitude 0.5 gives a velocity of 1. With no direction given, down is used, which leaves the
    // signal unturned.
    std::unique_ptr<Task> task = NewTask(def, position, direction.value_or(Vector3::Down()) * magnitude);
    task->Init(delay, useLocalTimer, tag);
    task->m_localSpace = localSpace;
    return AddTask(std::move(task));
}

int32_t GOU_MotionImpulseListener::ImpulseAt(const Ref<Transform>& position, bool directional, float magnitude,
                                             int32_t tag)
{
    if (!CheckTagCount(tag) || !position) {
        return 0;
    }
    const ImpulseDefine def = ImpulseDefine::Default();
    if (!def.rawSignal) {
        return 0;
    }
    // A directional hit pushes against the way the transform faces.
    const Vector3 direction = directional ? -position->forward() : Vector3::Down();
    std::unique_ptr<Task> task = NewTask(def, position->position(), direction * magnitude);
    task->Init(0, false, tag);
    return AddTask(std::move(task));
}

int32_t GOU_MotionImpulseListener::Impulse(const Ref<GOU_MotionImpulseSource>& source, bool directional,
                                           float magnitude, bool useLocalTimer, int32_t tag)
{
    if (!CheckTagCount(tag) || !source) {
        return 0;
    }
    const Ref<Transform> place = source->sceneObject()->transform();
    const Vector3 direction = directional ? -place->forward() : Vector3::Down();
    // ToDefine may load the signal asset here. If there is none, the task still gets an id, and
    // HasFinished removes it at the first tick.
    std::unique_ptr<Task> task = NewTask(source->ToDefine(), place->position(), direction * magnitude);
    task->Init(0, useLocalTimer, tag);
    return AddTask(std::move(task));
}

int32_t GOU_MotionImpulseListener::AddTask(std::unique_ptr<Task> task)
{
    // A full list refuses the new task rather than dropping an old one.
    if (!task || m_shakeTaskList.size() >= static_cast<size_t>(MaxImpulseCount)) {
        return 0;
    }
    const int32_t id = task->GenId();
    task->m_owner = this;
    const ImpulseDefine& def = task->m_signalSource.m_def;
    // This is the definition's tag, which groups shakes that replace each other, not the task's
    // tag, which is counted against a limit. A negative one replaces nothing.
    if (def.tag >= 0) {
        const float length = task->m_signalSource.SignalDuration();
        const float now = m_timeline.time();
        for (const std::unique_ptr<Task>& older : m_shakeTaskList) {
            const ImpulseDefine& olderDef = older->m_signalSource.m_def;
            // An older shake is a candidate if it is playing, in the same group, no stronger in
            // gain and within 3 units of the new one.
            if (older->m_state != Task::State::Playing || olderDef.tag != def.tag ||
                olderDef.amplitudeGain > def.amplitudeGain || LengthSquared(older->m_position - task->m_position) > 9) {
                continue;
            }
            const float played = older->m_useLocalTimer ? older->m_localTime : now - older->m_startTime;
            // It ends if the new signal lasts at least as long as its remaining time, or if it has
            // played for the cutout duration. A cutout of 0 therefore ends it at once, and a
            // negative one turns that test off.
            if (older->remainTime() <= length || (def.cutoutDuration >= 0 && played >= def.cutoutDuration)) {
                older->ToFinish();
            }
        }
    }
    // Counted after the refusal above, so each count matches a task in the list; _Tick takes it
    // off again on removal.
    UpdateTag(task->m_tag, false);
    m_shakeTaskList.push_back(std::move(task));
    return id;
}

// True means that the task is in the list. It is taken out in _Tick, not here, so its tag still
// counts until then.
bool GOU_MotionImpulseListener::Finish(int32_t id)
{
    for (const std::unique_ptr<Task>& task : m_shakeTaskList) {
        if (task->m_instanceId == id) {
            task->ToFinish();
            return true;
        }
    }
    return false;
}

bool GOU_MotionImpulseListener::SeekToTime(int32_t id, float normalizedTime, bool /*pause*/)
{
    for (const std::unique_ptr<Task>& task : m_shakeTaskList) {
        // Tasks on the listener's timeline can't be moved on their own and give false. For the
        // others, 0.25 of a 2 s envelope sets the local clock to 0.5.
        if (task->m_instanceId == id && task->m_useLocalTimer) {
            task->m_localTime =
                std::clamp(normalizedTime, 0.0F, 1.0F) * task->m_signalSource.m_def.timeEnvelope.Duration();
            return true;
        }
    }
    return false;
}

int32_t GOU_MotionImpulseListener::StopAll()
{
    int32_t stopped = 0;
    for (const std::unique_ptr<Task>& task : m_shakeTaskList) {
        // Tasks that have already run out but await removal aren't counted.
        if (!task->HasFinished()) {
            task->ToFinish();
            ++stopped;
        }
    }
    return stopped;
}

void GOU_MotionImpulseListener::OnFrame()
{
    // With outputs set, _Tick doesn't touch the transform, so there is nothing to take off.
    if (m_targets || !m_transform) {
        return;
    }
    m_transform->SetPosition(m_transform->position() - m_curPositionResult);
    // The inverse goes on the right because _Tick multiplied the shake on the right; on the other
    // side it wouldn't cancel. The Reset that follows keeps the same shake from being taken off
    // twice.
    m_transform->SetRotation(m_transform->rotation() * Inverse(m_curRotationResult));
    Reset();
}

void GOU_MotionImpulseListener::OnLateFrame()
{
    _Tick(m_timeline.deltaTime());
}

void GOU_MotionImpulseListener::_Tick(float dt)
{
    if (m_shakeTaskList.empty()) {
        return;
    }
    Ref<Transform> reference = m_transform;
    if (m_targets) {
        // The first output with both a camera and a target stands in for the listener's position;
        // otherwise its own transform does.
        for (const Output& output : *m_targets) {
            if (output.camera && output.target) {
                reference = output.target;
                break;
            }
        }
    }
    std::vector<Vector3> offsets;
    std::vector<Quaternion> rotations;
    std::vector<bool> localSpace;
    std::vector<int32_t> released;
    std::erase_if(m_shakeTaskList, [&](std::unique_ptr<Task>& task) {
        if (!_TickTask(*task, dt, reference, offsets, rotations, localSpace)) {
            return false;
        }
        released.push_back(task->m_tag);
        return true;
    });
    for (int32_t tag : released) {
        UpdateTag(tag, true);
    }
    // With no tasks left, wiping the counters keeps a stray count from blocking a tag for good.
    if (m_shakeTaskList.empty()) {
        m_tagCounter.ClearAll();
    }

    if (!offsets.empty()) {
        Vector3 position;
        Quaternion rotation = Quaternion::Identity();
        const Vector3 origin = reference ? reference->position() : Vector3();
        for (size_t i = 0; i < offsets.size(); ++i) {
            // Subtracting the origin leaves just the turned and scaled offset of a local shake,
            // without the reference's position. Other offsets are added as they are.
            position += localSpace[i] && reference ? reference->TransformPoint(offsets[i]) - origin : offsets[i];
            rotation = rotation * rotations[i];
        }
        // The listener's gain is applied once, to the sum of all shakes.
        position *= m_gain;
        rotation = SlerpFromIdentity(rotation, -m_gain);
        // OnFrame subtracts exactly these values, so they must be what is applied below.
        m_curPositionResult = position;
        m_curRotationResult = rotation;
        if (!m_targets) {
            if (m_transform) {
                m_transform->SetPosition(m_transform->position() + position);
                m_transform->SetRotation(m_transform->rotation() * rotation);
            }
        } else {
            for (Output& output : *m_targets) {
                output.value.Set(position);
                output.value1.Set(rotation);
            }
        }
    }
    // No shake is left to undo, so the stored result must not linger.
    if (m_shakeTaskList.empty()) {
        Reset();
    }
}

// Advances one task and adds its contribution to the three parallel lists. True means that the
// task is done and may be erased.
bool GOU_MotionImpulseListener::_TickTask(Task& task, float dt, const Ref<Transform>& reference,
                                          std::vector<Vector3>& offsets, std::vector<Quaternion>& rotations,
                                          std::vector<bool>& localSpace)
{
    if (task.m_state == Task::State::Ready) {
        // With a delay of 0.1 and ticks of 0.04, the remainder goes 0.06, 0.02, -0.02, and the
        // shake starts in the third tick.
        task.m_delay -= dt;
        if (task.m_delay > 0) {
            return false;
        }
        task.m_state = Task::State::Playing;
        task.m_startFrame = Time::frameCount();
        task.m_startTime = task.m_useLocalTimer ? 0 : m_timeline.time();
    }
    // Checked before sampling, so a finished task adds nothing in its last tick.
    if (task.HasFinished()) {
        task.Clear();
        return true;
    }
    // One shared channel bit is enough. A task on other channels stays silent but keeps ageing and
    // is removed in time.
    if ((task.m_signalSource.m_def.impulseChannel & m_channelMask) != 0) {
        // The position is brought into the reference's space, where the listener is the origin;
        // that is why GetDecayedSignal gets an empty listener position. A local-space task's
        // position is already relative.
        const Vector3 origin =
            task.m_localSpace || !reference ? task.m_position : reference->InverseTransformPoint(task.m_position);
        Vector3 offset;
        Quaternion rotation;
        if (task.GetDecayedSignal({}, origin, m_use2DDistance, offset, rotation)) {
            offsets.push_back(offset);
            rotations.push_back(rotation);
            localSpace.push_back(task.m_localSpace);
        }
    }
    // The local clock moves after sampling, so the first sample is at time 0. A paused task stands
    // still.
    if (task.m_useLocalTimer && task.m_state != Task::State::Paused) {
        task.m_localTime += dt;
    }
    return false;
}

// Sources.

ImpulseDefine GOU_MotionImpulseSource::ToDefine()
{
    ImpulseDefine def;
    def.rawSignal = Prewarm();
    // Tag 0 puts the shakes of all sources in one group, and with a cutout of 0 a new one ends an
    // older, no stronger one nearby as soon as it is added.
    def.tag = 0;
    def.cutoutDuration = 0;
    def.impulseChannel = m_impulseChannel;
    def.amplitudeGain = m_amplitudeGain;
    def.frequencyGain = m_frequencyGain;
    def.use2DDistance = false;
    def.repeatMode = m_repeatMode;
    def.randomize = m_randomize;
    def.timeEnvelope = m_timeEnvelope;
    def.impactRadius = m_impactRadius;
    def.directionMode = m_directionMode;
    def.directionDecay = m_directionDecay;
    def.dissipationMode = m_dissipationMode;
    def.dissipationDistance = m_dissipationDistance;
    def.propagationSpeed = m_propagationSpeed;
    return def;
}

void GOU_MotionImpulseSource::Impulse()
{
    if (m_targetTag.empty()) {
        return;
    }
    std::vector<Ref<SceneObject>> objects;
    GOU_CustomTag::FindSceneObjectsWithCustomTag(m_targetTag, &objects, false, false);
    for (const Ref<SceneObject>& object : objects) {
        if (const Ref<GOU_MotionImpulseListener> listener = object->GetComponent<GOU_MotionImpulseListener>()) {
            // Only the first listener found gets the shake, pointing down with magnitude 1, on the
            // listener's timeline and with a tag that isn't counted.
            listener->Impulse(Ref<GOU_MotionImpulseSource>(this), false, 1, false, 0);
            return;
        }
    }
}

// The signal's holder.

Ref<OrvenKit::MotionImpulse::SignalSourceAsset> GOU_SignalSourceHolder::Prewarm()
{
    // The asset is reused only while its load handle is held. One assigned directly has no handle,
    // so a path, if set, is loaded in its place.
    if (m_signalSourceAsset && m_signalSourceHandle.assetRef) {
        return m_signalSourceAsset;
    }
    OrvenKit::AssetLoader::ReleaseGlobalAsset(m_signalSourceHandle);
    // Without a path there is nothing to load, and the directly assigned asset, possibly null, is
    // the answer.
    if (m_rawSignalAsset.fullPath.empty()) {
        return m_signalSourceAsset;
    }
    {
        OrvenKit::AssetReference::DisableStrongRef weak;
        m_signalSourceHandle = OrvenKit::AssetLoader::LoadGlobalAsset(
            m_rawSignalAsset.fullPath, &TypeOf<OrvenKit::MotionImpulse::SignalSourceAsset>());
    }
    // A failed load leaves the earlier asset in place, so it still serves as a fallback.
    if (m_signalSourceHandle.assetRef) {
        m_signalSourceAsset = m_signalSourceHandle.asset.As<OrvenKit::MotionImpulse::SignalSourceAsset>();
    }
    return m_signalSourceAsset;
}

// Drops the handle and the asset together, so the next Prewarm loads again from the path. A
// directly assigned asset is forgotten too.
void GOU_SignalSourceHolder::Unload()
{
    OrvenKit::AssetLoader::ReleaseGlobalAsset(m_signalSourceHandle);
    m_signalSourceHandle = {};
    m_signalSourceAsset = {};
}

} // namespace GOUtility
