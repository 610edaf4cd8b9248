/*
 * Moves objects by the sum of any number of shake waves. Each request builds a Task and passes it
 * to AddTask, and OnLateFrame calls Tick, which steps every wave, adds up their offsets output by
 * output, limits the sums and writes them to the targets. A wave is either a simple one, shaped by
 * curve, envelope and oscillation along an axis, or an impulse, whose signal fades with the
 * listener's distance from its source. Stopping a wave only moves its clock; Tick alone takes
 * waves off the list, and it puts the targets back to rest when the last is gone. The configured
 * curves and the counter behind the wave ids are shared by all shakers.
 */
#include "objects/motion/GOU_Shaker.h"

#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/lua/UConfig.h"
#include "kit/core/presentation/impulse/MotionImpulseSignals.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace GOUtility {

using namespace Engine;
using namespace OrvenKit;

namespace {

constexpr std::string_view kCurvePrefix = "Camera_Shake_Curve";
constexpr std::string_view kMaxShakeAmount = "Camera_Shake_MaxAmount";
constexpr float kDefaultCurveTime = 0.01F;
constexpr float kTwoPi = 6.2831855F;
/// How far past its cycle a wave that ends is put.
constexpr float kEndStep = 0.001F;
// Nearer than this to the source, an impulse is not turned, as there is hardly a direction to turn
// by.
constexpr float kNear = 0.0001F;
// Random start offsets are drawn from minus this to plus this.
constexpr float kLongestStartOffset = 1000;

Curve FlatCurve()
{
    return Curve({{0, 0}, {kDefaultCurveTime, 0}});
}

struct CurveInfo {
    Curve curve;
    float time = kDefaultCurveTime;
};

// The curves already read from the configuration, by id, and the flat one that stands in for a
// curve that cannot be had.
struct ShakeCurves {
    std::map<int32_t, CurveInfo> cache;
    Curve flat = FlatCurve();
};

// The last id given out. Counting starts at 1, which leaves 0 free to mean that no wave was made.
struct TaskIds {
    int32_t last = 0;
};

Vector3 Scaled(Vector3 axis, float value)
{
    return axis * value;
}

float Ease(Easing::Type type, float from, float to, float ratio)
{
    return Easing::Get(type)(from, to, ratio);
}

} // namespace

ENGINE_REGISTER(GOU_ShakeImpulseSource)
{
    type.Field("m_autoLoad", &GOU_ShakeImpulseSource::m_autoLoad);
    type.Field("m_unloadWhenDisabled", &GOU_ShakeImpulseSource::m_unloadWhenDisabled);
    type.Field("m_amplitudeGain", &GOU_ShakeImpulseSource::m_amplitudeGain);
    type.Field("m_frequencyGain", &GOU_ShakeImpulseSource::m_frequencyGain);
    type.Field("m_RepeatMode", &GOU_ShakeImpulseSource::m_RepeatMode);
    type.Field("m_randomize", &GOU_ShakeImpulseSource::m_randomize);
    type.Field("m_impactRadius", &GOU_ShakeImpulseSource::m_impactRadius);
    type.Field("m_directionMode", &GOU_ShakeImpulseSource::m_directionMode);
    type.Field("m_directionDecay", &GOU_ShakeImpulseSource::m_directionDecay);
    type.Field("m_dissipationMode", &GOU_ShakeImpulseSource::m_dissipationMode);
    type.Field("m_dissipationDistance", &GOU_ShakeImpulseSource::m_dissipationDistance);
    type.Field("m_propagationSpeed", &GOU_ShakeImpulseSource::m_propagationSpeed);
    type.Field("m_signalSourceAsset", &GOU_ShakeImpulseSource::m_signalSourceAsset).Optional();
}

ENGINE_REGISTER(GOU_Shaker)
{
    type.Field("m_shakeCurveId", &GOU_Shaker::m_shakeCurveId);
    type.Field("m_maximumShake", &GOU_Shaker::m_maximumShake);
    type.Field("m_shakeTime", &GOU_Shaker::m_shakeTime);
    type.Field("m_powerScale", &GOU_Shaker::m_powerScale);
    type.Field("m_speedScale", &GOU_Shaker::m_speedScale);
    type.Field("m_outputToTarget", &GOU_Shaker::m_outputToTarget);
    type.Field("m_outputs", &GOU_Shaker::m_outputs).Optional();
    type.Method("Shake_Vertical", &GOU_Shaker::Shake_Vertical);
    type.Method("Shake_Horizontal", &GOU_Shaker::Shake_Horizontal);
    type.Method("Shake_World_Vertical", &GOU_Shaker::Shake_World_Vertical);
    type.Method("Shake_World_Horizontal", &GOU_Shaker::Shake_World_Horizontal);
    type.Method("Shake_Random", &GOU_Shaker::Shake_Random);
    type.Method("StopAll", &GOU_Shaker::StopAll);
    type.Property("isPlaying", &GOU_Shaker::isPlaying);
    type.Property("curResult", &GOU_Shaker::curResult);
}

// The configured curves.

std::pair<const Curve*, float> GOU_Shaker::GetShakeCurve(int32_t id)
{
    ShakeCurves& curves = Service<ShakeCurves>();
    auto cached = curves.cache.find(id);
    if (cached == curves.cache.end() && UConfig::valid()) {
        // Whatever comes back is cached, so a later change in the configuration is not picked up
        // for this id.
        const Curve curve = UConfig::sharedInstance()->GetValue(fmt::format("{}{}", kCurvePrefix, id), curves.flat);
        // The length of a curve is the time of its last key, so the keys have to be in order of
        // time.
        const float time = curve.keys().empty() ? kDefaultCurveTime : curve.keys().back().time;
        cached = curves.cache.emplace(id, CurveInfo{curve, time}).first;
    }
    // Without a configuration the flat curve is given but not cached, so that a later call can
    // still read the real one.
    if (cached == curves.cache.end()) {
        return {&curves.flat, kDefaultCurveTime};
    }
    return {&cached->second.curve, cached->second.time};
}

float GOU_Shaker::maxShakeAmount()
{
    return UConfig::valid() ? UConfig::sharedInstance()->GetValue(kMaxShakeAmount, 1.0F) : 1.0F;
}

// A wave.

GOU_Shaker::Task::Task() : curRandomVector(Random::Global().OnUnitSphere()) {}

// Winds the clock to the end of the last cycle and leaves the wave on the list. The loop count
// goes up as well, since Update would otherwise start the next cycle of a looping wave.
void GOU_Shaker::Task::ToFinish()
{
    if (!HasFinished()) {
        time = totalTime;
        if (loop > 0) {
            curLoop = loop;
        }
    }
}

// Gives the strength at a point of the cycle, from 0 at its start to 1 at its end. With an enter
// ratio of 0.25, the point 0.1 is eased at 0.1 / 0.25 = 0.4 of the way from 0 to 1; later cycles
// skip the entrance.
float GOU_Shaker::Task::TimeEnvelope(float ratio) const
{
    float factor = 1;
    if (curLoop == 0 && enterEase != Easing::Type::None && enterRatio > 0 && ratio <= enterRatio) {
        factor = Ease(enterEase, 0, 1, ratio / enterRatio);
    }
    if (loop >= 1 && curLoop != loop) {
        return factor;
    }
    // With an exit ratio of 0.2 the exit begins at 0.8, and the point 0.9 is halfway through it.
    // An exit ratio of 0 with an easing cuts the wave to 0 at the very end and avoids dividing by
    // zero.
    if (exitRatio >= 0 && ratio >= 1 - exitRatio) {
        const float into = ratio - (1 - exitRatio);
        if (exitEase != Easing::Type::None) {
            return exitRatio > 0 ? factor * Ease(exitEase, 1, 0, into / exitRatio) : 0;
        }
        // An impulse without an exit easing dies away by damping instead; the entrance factor is
        // not applied here.
        if (type == Type::PhysicsImpulse) {
            return 1 - OrvenKit::MotionImpulse::Damper::Damp(1, exitRatio, into);
        }
    }
    return factor;
}

bool GOU_Shaker::Task::UpdateSimple(const GOU_Shaker& owner, std::vector<Vector3>& outputs)
{
    // A wave without length is taken to be at its end.
    const float ratio = totalTime > 0 ? std::clamp(time / totalTime, 0.0F, 1.0F) : 1.0F;
    // The whole curve is stretched over one cycle: halfway through a wave of 2 seconds, a curve
    // 0.5 seconds long is read at 0.25. Without a curve the shape is a constant 1.
    const float shape = curve ? curve->Evaluate(ratio * curveTime) : 1.0F;
    // runTime is not set back when a cycle restarts, so the oscillation carries on across loops
    // instead of jumping to its start.
    const float oscillation = frequency > 0 ? std::cos(frequency * kTwoPi * runTime) : 1.0F;
    const float value = shape * TimeEnvelope(ratio) * oscillation * power;
    // A random wave takes a new direction where its value turns. After 0.2 and 0.5, a value of 0.3
    // gives -0.2 * 0.3, which is below zero, so a new vector is drawn. Two earlier values are
    // needed to tell a turn.
    if (type == Type::Random && frameValueCount >= 2 && (value - frameValues.y) * (frameValues.y - frameValues.x) < 0) {
        curRandomVector = Random::Global().OnUnitSphere();
    }

    // Default and Horizontal follow the axes of the node and give nothing without one; the other
    // types do not look at the node.
    const auto along = [&](const Ref<Transform>& node) -> std::optional<Vector3> {
        if (type == Type::Default || type == Type::Horizontal) {
            if (!node) {
                return std::nullopt;
            }
            return Scaled(type == Type::Default ? node->up() : node->right(), value);
        }
        switch (type) {
        case Type::WorldVertical:
            return Scaled({0, 1, 0}, value);
        case Type::WorldHorizontal:
            return Scaled({1, 0, 0}, value);
        case Type::WorldDirectional:
            return Scaled(direction, value);
        case Type::Random:
            return Scaled(curRandomVector, value);
        default:
            return Vector3();
        }
    };

    bool gone = false;
    outputs.clear();
    if (owner.m_targets) {
        bool everyTargetMissing = true;
        for (const Output& output : *owner.m_targets) {
            const std::optional<Vector3> offset = along(output.target);
            everyTargetMissing = everyTargetMissing && !output.target;
            // A missing target still gets an entry, a zero one, because Tick matches offsets to
            // targets by their index.
            outputs.push_back(offset.value_or(Vector3()));
        }
        // Only the types that need a node's axes end for want of targets. An empty target list
        // counts as all missing.
        gone = (type == Type::Default || type == Type::Horizontal) && everyTargetMissing;
    } else {
        const std::optional<Vector3> offset = along(owner.transform());
        outputs.push_back(offset.value_or(Vector3()));
        gone = !offset;
    }

    // x holds the older value and y the latest; once both are filled, each new value pushes out
    // the oldest.
    if (frameValueCount < 2) {
        frameValues[frameValueCount++] = value;
    } else {
        frameValues = {frameValues.y, value};
    }
    return gone;
}

// Puts out the offsets for the present time and only then moves the clock, so the first step plays
// time 0. Returns true when the wave is to be removed, its last offsets still counting.
bool GOU_Shaker::Task::Update(const GOU_Shaker& owner, float dt, std::vector<Vector3>& outputs)
{
    if (delayTime > 0) {
        // What is left of the step that ends the delay is not passed on to the wave. A delay of
        // 0.05 with steps of 0.02 keeps three steps silent, and the fourth plays time 0.
        delayTime -= dt;
        // Tick reuses one buffer for all waves; left as it was, it would add the previous wave's
        // offsets a second time.
        outputs.clear();
        return false;
    }
    bool gone = false;
    if (type == Type::PhysicsImpulse) {
        UpdateImpulse(owner, outputs);
    } else {
        gone = UpdateSimple(owner, outputs);
    }
    // A step that would pass the end stops on it, so that the end itself is played. A wave of 1
    // second with steps of 0.4 is played at 0, 0.4, 0.8 and 1.
    if (time < totalTime && totalTime < time + dt) {
        time = totalTime;
    } else if (time != totalTime) {
        time += dt;
        runTime += dt;
    } else {
        ++curLoop;
        // A loop count below 1 plays one cycle, just as 1 does. With 3, the first two ends restart
        // the clock and the third ends the wave.
        if (loop < 1 || curLoop >= loop) {
            time += kEndStep;
            return true;
        }
        time = 0;
    }
    return gone;
}

// Impulses.

GOU_Shaker::TimeEnvelope GOU_Shaker::TimeEnvelope::ScaleWithImpact(float magnitude) const
{
    TimeEnvelope scaled = *this;
    if (scaled.decayTime > 0) {
        // The fading grows with the root of the magnitude: an impact of 4 doubles it, from 0.5 to
        // 1 second. Attack and sustain stay as they are.
        scaled.decayTime *= std::sqrt(magnitude);
    }
    return scaled;
}

void GOU_Shaker::TimeEnvelope::SetDurationWithRatioMode(float duration, float attackRatio, float sustainRatio,
                                                        float decayRatio)
{
    // The ratios need not add up to 1. A duration of 2 with ratios 1, 2 and 1 gives 0.5, 1 and 0.5
    // seconds; ratios that add up to 0 give no length at all, and a negative share becomes 0.
    const float sum = attackRatio + sustainRatio + decayRatio;
    const auto share = [&](float ratio) { return sum != 0 ? std::max(ratio / sum * duration, 0.0F) : 0.0F; };
    attackTime = share(attackRatio);
    sustainTime = share(sustainRatio);
    decayTime = share(decayRatio);
    scaleWithImpact = false;
}

float GOU_Shaker::Task::DistanceDecay(float distance) const
{
    return OrvenKit::MotionImpulse::DistanceDecay(impulseDef.dissipationMode, impulseDef.impactRadius,
                                                  impulseDef.dissipationDistance, distance);
}

void GOU_Shaker::Task::GetSignal(float t, Vector3& pos, Quaternion& rot) const
{
    float signalTime = startTimeOffset + impulseDef.frequencyGain * t;
    const float length = impulseDef.rawSignal->SignalDuration();
    if (length > 0) {
        if (impulseDef.repeatMode == ImpulseDefine::RepeatMode::Loop) {
            signalTime = std::fmod(signalTime, length);
        } else if (totalTime > 0) {
            signalTime = signalTime * totalTime / length;
        }
    }
    impulseDef.rawSignal->GetSignal(signalTime, pos, rot);
    // The direction carries the strength in its length, so the gain is that length times the
    // source's own.
    const float gain = Length(direction) * impulseDef.amplitudeGain;
    // The signal is taken as made for a downward push and is turned from there to the impulse's
    // direction.
    pos = Quaternion::FromTo(Vector3::Down(), direction) * pos * gain;
    rot = OrvenKit::MotionImpulse::SlerpFromIdentity(rot, gain);
}

// Returns false with a zero offset and no rotation when nothing is felt: at zero strength, without
// a signal, before the start, or where the distance leaves nothing. The signal is read only once
// the strength is known not to be zero.
bool GOU_Shaker::Task::GetDecayedSignal(float t, Vector3 listener, bool use2D, float scale, Vector3& pos,
                                        Quaternion& rot) const
{
    if (scale != 0 && impulseDef.rawSignal && t >= 0) {
        const float distance = use2D ? Distance(listener.xy(), position.xy()) : Distance(listener, position);
        scale *= DistanceDecay(distance);
        if (scale != 0) {
            GetSignal(t, pos, rot);
            pos = pos * scale;
            rot = OrvenKit::MotionImpulse::SlerpFromIdentity(rot, scale);
            if (distance > kNear && impulseDef.directionMode == ImpulseDefine::DirectionMode::RotateTowardSource) {
                pos = OrvenKit::MotionImpulse::TurnFromSource(listener, position, distance, impulseDef.directionDecay,
                                                              impulseDef.impactRadius) *
                      pos;
            }
            return true;
        }
    }
    pos = {};
    rot = Quaternion::Identity();
    return false;
}

void GOU_Shaker::Task::UpdateImpulse(const GOU_Shaker& owner, std::vector<Vector3>& outputs)
{
    outputs.clear();
    const float ratio = totalTime > 0 ? std::clamp(time / totalTime, 0.0F, 1.0F) : 1.0F;
    const float strength = TimeEnvelope(ratio);
    // An impulse needs a listener's position, so without targets it puts out nothing.
    if (!owner.m_targets) {
        return;
    }
    std::optional<Vector3> cameraPlace;
    for (const Output& output : *owner.m_targets) {
        Vector3 listener;
        if (output.camera) {
            // All camera outputs listen from the place of the first one that has a target, so
            // cameras in different places feel the impulse alike. Until one is found, a camera
            // listens from the origin.
            if (!cameraPlace && output.target) {
                cameraPlace = output.target->position();
            }
            listener = cameraPlace.value_or(Vector3());
        } else if (output.target) {
            listener = output.target->position();
        }
        Vector3 pos;
        Quaternion rot;
        GetDecayedSignal(time, listener, impulseDef.use2DDistance, strength, pos, rot);
        // The offset is added even when it is zero, to keep the entries in step with the targets.
        outputs.push_back(pos);
    }
}

// Copies the source's settings into a wave of its own and returns the wave's id, or 0 without a
// source. A directional impulse pushes against the source's forward axis and fades more slowly the
// stronger it is; any other pushes down.
int32_t GOU_Shaker::Impulse(const Ref<GOU_ShakeImpulseSource>& source, bool directional, float magnitude)
{
    if (!source) {
        return 0;
    }
    auto task = std::make_unique<Task>();
    task->type = Type::PhysicsImpulse;
    ImpulseDefine& def = task->impulseDef;
    def.rawSignal = source->Prewarm();
    def.use2DDistance = false;
    def.amplitudeGain = source->m_amplitudeGain;
    def.frequencyGain = source->m_frequencyGain;
    def.repeatMode = source->m_RepeatMode;
    def.randomize = source->m_randomize;
    def.impactRadius = source->m_impactRadius;
    def.directionMode = source->m_directionMode;
    def.directionDecay = source->m_directionDecay;
    def.dissipationMode = source->m_dissipationMode;
    def.dissipationDistance = source->m_dissipationDistance;
    def.propagationSpeed = source->m_propagationSpeed;
    GOU_Shaker::TimeEnvelope envelope = source->m_timeEnvelope;
    Vector3 along = Vector3::Down();
    if (directional) {
        along = -source->transform()->forward();
        envelope = envelope.ScaleWithImpact(magnitude);
    }
    task->direction = along * magnitude;
    task->totalTime = envelope.duration();
    // The envelope's times become shares of the whole: an attack of 0.5 seconds in 2 gives 0.25.
    // They have to be worked out after the envelope has been scaled, as that changes its duration.
    task->enterRatio = task->totalTime > 0 ? envelope.attackTime / task->totalTime : 0;
    task->exitRatio = task->totalTime > 0 ? envelope.decayTime / task->totalTime : 0;
    task->enterEase = envelope.attackCurve;
    task->exitEase = envelope.decayCurve;
    task->position = source->transform()->position();
    // Only a signal without a length of its own starts at a random point, so that two impulses of
    // the same noise differ.
    if (def.randomize && (!def.rawSignal || def.rawSignal->SignalDuration() <= 0)) {
        task->startTimeOffset = Random::Global().Range(-kLongestStartOffset, kLongestStartOffset);
    }
    return AddTask(std::move(task));
}

// The shaker.

void GOU_Shaker::OnCreate()
{
    // One full swing in a second: up to 1, through 0, down to -1 and back.
    m_defaultShakeCurve = Curve({{0, 0}, {0.25F, 1}, {0.5F, 0}, {0.75F, -1}, {1, 0}});
    m_timeline = TimelineWrapper(sceneObject());
    // Targets set before this are kept. Empty entries of m_outputs are listed too, so that places
    // in the two lists agree.
    if (!m_outputs.empty() && !m_targets) {
        m_targets = std::make_shared<std::vector<Output>>();
        for (const Ref<Transform>& target : m_outputs) {
            m_targets->push_back({target ? target->GetComponent<Camera>() : nullptr, target, nullptr, {}, {}});
        }
    }
    Reset();
}

int32_t GOU_Shaker::AddSimple(Type type, std::optional<Vector3> direction, float delay)
{
    auto task = std::make_unique<Task>();
    task->type = type;
    const auto [curve, curveTime] = GetShakeCurve(m_shakeCurveId);
    task->curve = *curve;
    task->curveTime = curveTime;
    task->totalTime = m_shakeTime;
    task->delayTime = delay;
    task->power = m_powerScale;
    if (direction) {
        task->direction = *direction;
    }
    return AddTask(std::move(task));
}

// The enter, hold and exit ratios are weights: 1, 2 and 1 make the entrance and the exit a quarter
// each. If all are 0, the wave has neither.
int32_t GOU_Shaker::Shake_Custom(const CustomShake& shake)
{
    auto task = std::make_unique<Task>();
    task->type = shake.type;
    const float enter = std::abs(shake.enterRatio);
    const float exit = std::abs(shake.exitRatio);
    const float sum = std::abs(shake.holdRatio) + enter + exit;
    task->enterRatio = sum > 0 ? enter / sum : enter;
    task->exitRatio = sum > 0 ? exit / sum : exit;
    task->enterEase = shake.enterEase;
    task->exitEase = shake.exitEase;
    // The upper bound is kept from going below 0, because std::clamp needs its bounds in order.
    task->time = std::clamp(shake.timeOffset, 0.0F, std::max(shake.duration, 0.0F));
    task->loop = shake.loop;
    // A curve with fewer than two keys has no course to follow and is left out, which gives the
    // wave a constant shape.
    if (shake.curve && shake.curve->keys().size() >= 2) {
        task->curve = shake.curve;
        task->curveTime = shake.curve->keys().back().time;
    }
    task->frequency = std::abs(shake.frequency);
    task->totalTime = shake.duration;
    task->power = shake.power > 0 ? shake.power : m_powerScale;
    task->delayTime = shake.delay;
    if (shake.direction) {
        task->direction = *shake.direction;
    }
    return AddTask(std::move(task));
}

int32_t GOU_Shaker::AddTask(std::unique_ptr<Task> task)
{
    if (task->instId == 0) {
        task->instId = ++Service<TaskIds>().last;
    }
    // The id is read before the move, after which the pointer is empty.
    const int32_t id = task->instId;
    m_shakeTaskList.push_back(std::move(task));
    // The limit is read anew from the configuration whenever a wave joins an empty list, replacing
    // what m_maximumShake held.
    if (m_shakeTaskList.size() == 1) {
        m_maximumShake = std::abs(maxShakeAmount());
    }
    return id;
}

bool GOU_Shaker::Finish(int32_t id)
{
    for (const std::unique_ptr<Task>& task : m_shakeTaskList) {
        if (task->instId == id && !task->HasFinished()) {
            task->time = task->totalTime + std::numeric_limits<float>::denorm_min();
            return true;
        }
    }
    return false;
}

// Times beyond 1 wrap round: in a wave of 2 seconds, 1.25 sets runTime to 2.5 and the place in the
// cycle to 0.5, while 1 itself lands on the start. Negative times become 0. The loop count and any
// delay stay as they are.
bool GOU_Shaker::SeekToTime(int32_t id, float normalizedTime)
{
    for (const std::unique_ptr<Task>& task : m_shakeTaskList) {
        if (task->instId == id) {
            const float time = std::max(task->totalTime * normalizedTime, 0.0F);
            task->runTime = time;
            // A wave without length has no cycle to seek in.
            task->time = task->totalTime > 0 ? std::fmod(time, task->totalTime) : 0;
            return true;
        }
    }
    return false;
}

// Returns how many waves were still going. It takes none off the list, so a wave may call it from
// within its own step.
int32_t GOU_Shaker::StopAll()
{
    int32_t stopped = 0;
    for (const std::unique_ptr<Task>& task : m_shakeTaskList) {
        if (!task->HasFinished()) {
            task->ToFinish();
            ++stopped;
        }
    }
    return stopped;
}

float GOU_Shaker::defaultCurveTime()
{
    return m_defaultShakeCurve.keys().empty() ? defaultShakeTime() : m_defaultShakeCurve.keys().back().time;
}

float GOU_Shaker::defaultShakeTime()
{
    // A negative time means that none was set; the default is then written to the field, not just
    // returned. The power below works alike.
    if (m_shakeTime < 0) {
        m_shakeTime = DefaultShakeTime;
    }
    return m_shakeTime;
}

float GOU_Shaker::defaultShakePower()
{
    if (m_powerScale < 0) {
        m_powerScale = DefaultShakePower;
    }
    return m_powerScale;
}

void GOU_Shaker::Reset()
{
    m_curResult = {};
    if (m_targets && m_outputToTarget) {
        for (const Output& output : *m_targets) {
            if (output.target) {
                // Rest is the parent's origin at scale 1, so a target must not carry a placement
                // of its own: it would be lost here. To shake something placed elsewhere, put it
                // under a parent that holds the placement.
                output.target->SetLocalPlacement({}, {}, {1, 1, 1});
            }
        }
    }
}

void GOU_Shaker::OnLateFrame()
{
    // The speed scale stretches time for waves and delays alike: at 2, a wave lasts half as long.
    Tick(m_speedScale * m_timeline.deltaTime());
}

void GOU_Shaker::Tick(float dt)
{
    if (m_shakeTaskList.empty()) {
        return;
    }
    std::vector<Vector3> sums;
    std::vector<Vector3> produced;
    // A wave's step may add or stop waves of this shaker, so the list is walked by index.
    for (size_t i = 0; i < m_shakeTaskList.size();) {
        // The list holds pointers, so this reference stays good when a step adds a wave and the
        // list grows. The added wave comes at the end and gets its first step in this same pass.
        Task& task = *m_shakeTaskList[i];
        bool remove = task.HasFinished();
        if (!remove) {
            remove = task.Update(*this, dt, produced) || task.HasFinished();
            for (size_t k = 0; k < produced.size(); ++k) {
                // Waves may put out different numbers of offsets, and a delayed one none, so the
                // sums grow as needed.
                if (k < sums.size()) {
                    sums[k] = sums[k] + produced[k];
                } else {
                    sums.push_back(produced[k]);
                }
            }
        }
        if (remove) {
            m_shakeTaskList.erase(m_shakeTaskList.begin() + static_cast<ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Nothing was put out: either the waves left are all waiting, and the last result stays, or
    // none are left.
    if (sums.empty()) {
        if (m_shakeTaskList.empty()) {
            Reset();
        }
        return;
    }
    // The limit works on each axis by itself: with 1, (2, 0.5, -3) becomes (1, 0.5, -1). A limit
    // of 0 means none.
    if (m_maximumShake > 0) {
        for (Vector3& sum : sums) {
            sum = {std::clamp(sum.x, -m_maximumShake, m_maximumShake),
                   std::clamp(sum.y, -m_maximumShake, m_maximumShake),
                   std::clamp(sum.z, -m_maximumShake, m_maximumShake)};
        }
    }
    if (m_targets) {
        // Targets beyond the number of sums keep their last position.
        const size_t count = std::min(m_targets->size(), sums.size());
        for (size_t i = 0; i < count; ++i) {
            Output& output = (*m_targets)[i];
            output.value = SValue::Ctor(sums[i]);
            if (m_outputToTarget && output.target) {
                output.target->SetLocalPosition(sums[i]);
            }
        }
    }
    m_curResult = sums.front();
    // The end of the last wave is followed by rest within the same tick, so no offset is left
    // standing once the list is empty.
    if (m_shakeTaskList.empty()) {
        Reset();
    }
}

} // namespace GOUtility
