/*
 * Changes clock scales over time and sways objects. The first component hands its tweens to the
 * modifier of a global clock and only times when they start, so the scale itself is written
 * elsewhere. The second writes the scale of a named clock directly on each frame and uses its
 * enabled state as the sign that it is playing. The jitter keeps a rest pose and two noise times,
 * and sets the pose anew from them on each frame.
 */
#include "objects/clocks/GOA_ClockActions.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/scene/Transform.h"
#include "kit/base/runtime/math/Perlin.h"
#include "objects/clocks/GOU_CurveModifier.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace GOUtility {

using namespace Engine;
using TansyGame::GlobalClockManager;

ENGINE_REGISTER(GOA_GlobalClockModifier)
{
    type.Field("m_clock", &GOA_GlobalClockModifier::m_clock);
    type.Field("m_delayTime", &GOA_GlobalClockModifier::m_delayTime);
    type.Field("m_targetValue", &GOA_GlobalClockModifier::m_targetValue);
    type.Field("m_inTime", &GOA_GlobalClockModifier::m_inTime);
    type.Field("m_inEaseType", &GOA_GlobalClockModifier::m_inEaseType);
    type.Field("m_outTime", &GOA_GlobalClockModifier::m_outTime);
    type.Field("m_outEaseType", &GOA_GlobalClockModifier::m_outEaseType);
    type.Property("curTime", &GOA_GlobalClockModifier::curTime);
    type.Property("modifyState", &GOA_GlobalClockModifier::modifyState);
    type.Method("OnSpawned", &GOA_GlobalClockModifier::OnSpawned);
    type.Method("OnDespawned", &GOA_GlobalClockModifier::OnDespawned);
}

ENGINE_REGISTER(GOA_GlobalClockCurveModifier)
{
    type.Field("m_clockName", &GOA_GlobalClockCurveModifier::m_clockName);
    type.Field("m_curveId", &GOA_GlobalClockCurveModifier::m_curveId);
    type.Field("m_curveScale", &GOA_GlobalClockCurveModifier::m_curveScale);
    type.Field("m_timeScaleMin", &GOA_GlobalClockCurveModifier::m_timeScaleMin);
    type.Field("m_timeScaleMax", &GOA_GlobalClockCurveModifier::m_timeScaleMax);
    type.Field("m_totalTime", &GOA_GlobalClockCurveModifier::m_totalTime);
    type.Method("Play", &GOA_GlobalClockCurveModifier::Play);
    type.Method("Stop", &GOA_GlobalClockCurveModifier::Stop);
    type.Method("IsValid", &GOA_GlobalClockCurveModifier::IsValid);
    type.Method("IsPlayable", &GOA_GlobalClockCurveModifier::IsPlayable);
}

ENGINE_REGISTER(GOA_JitterMotion)
{
    type.Field("positionFrequency", &GOA_JitterMotion::positionFrequency);
    type.Field("rotationFrequency", &GOA_JitterMotion::rotationFrequency);
    type.Field("positionAmount", &GOA_JitterMotion::positionAmount);
    type.Field("rotationAmount", &GOA_JitterMotion::rotationAmount);
    type.Field("positionComponents", &GOA_JitterMotion::positionComponents);
    type.Field("rotationComponents", &GOA_JitterMotion::rotationComponents);
    type.Field("positionOctave", &GOA_JitterMotion::positionOctave);
    type.Field("rotationOctave", &GOA_JitterMotion::rotationOctave);
    type.Property("weight", &GOA_JitterMotion::weight, &GOA_JitterMotion::SetWeight);
    type.Method("ResetPose", &GOA_JitterMotion::ResetPose);
}

ENGINE_REGISTER(GOA_AttachLocalClock) {}

// The clock modifier.

void GOA_GlobalClockModifier::OnSpawned()
{
    SetEnabled(true);
    m_curTime = 0;
    m_modifyState = ModifyState::None;
    // Despawning clears both references, so each later spawn looks the clock up again and follows
    // a changed m_clock. The component's own clock is kept once it is found.
    if ((!m_curClock || !m_curClockModify) && GlobalClockManager::valid()) {
        const GlobalClockManager::ClockInfo info = GlobalClockManager::sharedInstance()->GetClockInfo(m_clock);
        m_curClock = info.clock;
        m_curClockModify = info.modifier;
    }
    if (!m_selfClock) {
        m_selfClock = GetComponentInParent<LocalClock>(Inactive::Include);
    }
}

void GOA_GlobalClockModifier::OnDespawned()
{
    // Only the In state needs this: in None no tween was started, and in Out the ease back is
    // already queued. It has to come before the references are cleared, since EaseTo does nothing
    // without them.
    if (m_modifyState == ModifyState::In) {
        EaseTo(m_outEaseType, 1, m_outTime);
    }
    m_curTime = 0;
    m_curClock = nullptr;
    m_curClockModify = nullptr;
    m_modifyState = ModifyState::None;
}

void GOA_GlobalClockModifier::EaseTo(EaseType easeType, float target, float time)
{
    if (m_curClock && m_curClockModify) {
        // The ease in may still be on its last step when the ease out starts from where the clock got to.
        if (m_channel) {
            // Without this stop both tweens would be multiplied into the result: an ease in
            // resting at 0.1 and an ease out starting at 0.1 would give 0.01. An id whose channel
            // has already ended is simply not found.
            m_curClockModify->StopChannel(*m_channel, false);
        }
        m_channel = m_curClockModify->AddTweenCurve(easeType, m_curClock->localTimeScale, target, time);
    }
}

void GOA_GlobalClockModifier::OnFrame()
{
    if (m_modifyState == ModifyState::None) {
        // With a delay of 1 and an ease-in time of 1, the ease in starts on the first frame at or
        // after 1 s and the ease out on the first frame past 2 s. The two states are never passed
        // in one frame, even with times of 0.
        if (m_curTime >= m_delayTime) {
            EaseTo(m_inEaseType, m_targetValue, m_inTime);
            m_modifyState = ModifyState::In;
        }
    } else if (m_modifyState == ModifyState::In && m_curTime > m_delayTime + m_inTime) {
        EaseTo(m_outEaseType, 1, m_outTime);
        m_modifyState = ModifyState::Out;
        // The ease out runs on in the clock's modifier and needs no more frames from this
        // component. The state stays Out until the next despawn or spawn.
        SetEnabled(false);
    }
    // Its own time is not slowed by the clock it slows.
    m_curTime += m_selfClock ? m_selfClock->deltaTime() : Time::unscaledDelta();
}

// The curve modifier of a named clock.

bool GOA_GlobalClockCurveModifier::SetCurve(const std::string& id)
{
    // Once a curve is bound, this returns false for any id, so callers look at the bound members
    // rather than at the result.
    if ((m_curCurve && !m_curCurveId.empty()) || id.empty() || id == m_curCurveId) {
        return false;
    }
    const Curve* curve = GOU_CurveModifier::FindConfiguredCurve(id);
    // A curve without keys is refused because Play reads the last key.
    if (curve == nullptr || curve->keys().empty()) {
        return false;
    }
    // The curve is copied, so playing does not depend on the configuration's own object staying in
    // place.
    m_curCurve = *curve;
    m_curCurveId = id;
    m_curveId = id;
    return true;
}

bool GOA_GlobalClockCurveModifier::SetClock(const std::string& name)
{
    if ((m_curClock && !m_curClockName.empty()) || name.empty() || name == m_curClockName) {
        return false;
    }
    const Ref<NamedClock> clock = NamedClock::Find(name);
    if (!clock) {
        return false;
    }
    m_curClock = clock;
    m_curClockName = name;
    m_clockName = name;
    return true;
}

bool GOA_GlobalClockCurveModifier::IsValid()
{
    // Asking also binds the clock if that has not happened yet, which is why this method is not
    // const.
    SetClock(m_clockName);
    return static_cast<bool>(m_curClock);
}

bool GOA_GlobalClockCurveModifier::Play(std::string curveId, float length, float curveScale)
{
    const std::string id = curveId.empty() ? m_curveId : curveId;
    SetCurve(id);
    SetClock(m_clockName);
    // A bound curve cannot be swapped: after "a" has been bound, playing "b" fails here and
    // disables the component.
    if (!m_curClock || !m_curCurve || m_curCurveId.empty() || m_curCurveId != id) {
        SetEnabled(false);
        return false;
    }
    m_totalTime = length > 0 ? length : m_curCurve->keys().back().time;
    m_curTime = 0;
    m_curveScale = curveScale;
    // A play begun while another is running keeps the scale saved earlier. Saving again would take
    // the curve's momentary scale for the one to give back.
    if (std::isnan(m_localTimeScaleSaved)) {
        m_localTimeScaleSaved = m_curClock->localTimeScale;
    }
    SetEnabled(true);
    return true;
}

void GOA_GlobalClockCurveModifier::RestoreScale()
{
    if (!std::isnan(m_localTimeScaleSaved)) {
        if (m_curClock) {
            m_curClock->localTimeScale = m_localTimeScaleSaved;
        }
        // NaN marks the scale as given back, so a second call changes nothing. It must be tested
        // with isnan, since NaN does not equal even itself.
        m_localTimeScaleSaved = std::numeric_limits<float>::quiet_NaN();
    }
}

void GOA_GlobalClockCurveModifier::Stop()
{
    if (!enabled()) {
        return;
    }
    m_curTime = 0;
    RestoreScale();
    SetEnabled(false);
}

void GOA_GlobalClockCurveModifier::OnFrame()
{
    // A component that was enabled without Play binds its curve and clock here from its fields.
    // Later frames return from both calls at once.
    SetCurve(m_curveId);
    if (!m_curCurve) {
        SetEnabled(false);
        return;
    }
    SetClock(m_clockName);
    if (!m_curClock) {
        SetEnabled(false);
        return;
    }
    // A total time of 0 would divide by zero, so it counts as complete; the play then also ends
    // within this frame.
    const float progress = m_totalTime > 0 ? m_curTime / m_totalTime : 1;
    const float scale = m_curCurve->Evaluate(progress) * m_curveScale;
    // With the default limits of 0 and 1, a curve value of 0.5 and a curve scale of 3 give 1.5,
    // which is written as 1. The lower limit must not exceed the upper one, as std::clamp
    // requires.
    m_curClock->localTimeScale = std::clamp(scale, m_timeScaleMin, m_timeScaleMax);
    m_curTime += Time::delta();
    if (m_curTime >= m_totalTime) {
        SetEnabled(false);
        // This replaces the scale written a few lines above, so the last value of the curve does
        // not stay on the clock.
        RestoreScale();
    }
}

// Jitter.

namespace {

// Adds layers of noise, each with half the strength and twice the frequency of the one before.
// Three octaves weigh 0.5, 0.25 and 0.125, 0.875 together; with none the sum is 0.
float Fractal(Vector2 p, int32_t octaves)
{
    float sum = 0;
    float amplitude = 0.5F;
    float frequency = 1;
    for (int32_t i = 0; i < octaves; ++i) {
        sum += amplitude * OrvenKit::Perlin::Noise(p.x * frequency, p.y * frequency);
        amplitude *= 0.5F;
        frequency *= 2;
    }
    return sum;
}

} // namespace

void GOA_JitterMotion::OnCreate()
{
    m_timeline = OrvenKit::TimelineWrapper(sceneObject());
    Random& random = Random::Cosmetic();
    timePosition = random.NextFloat() * 10;
    timeRotation = random.NextFloat() * 10;
    // Each vector is a unit direction along which one axis walks through the noise: the first
    // three serve position, the last three rotation. Random directions and start times keep
    // objects from swaying alike.
    for (Vector2& vector : noiseVectors) {
        const float angle = random.NextFloat() * 2 * std::numbers::pi_v<float>;
        vector = {std::cos(angle), std::sin(angle)};
    }
    initialPosition = transform()->localPosition();
    initialRotation = transform()->localRotation();
}

void GOA_JitterMotion::ResetPose()
{
    // The current pose is taken as it is, including any sway that the last frame added.
    initialPosition = transform()->localPosition();
    initialRotation = transform()->localRotation();
    timePosition = 0;
    timeRotation = 0;
}

void GOA_JitterMotion::SetWeight(float weight)
{
    m_weight = std::clamp(weight, 0.0F, 1.0F);
}

void GOA_JitterMotion::OnFrame()
{
    const float dt = m_timeline.deltaTime();
    // At the default frequency of 0.2, one unit of noise takes 5 s. Both times advance even when
    // an amount is 0.
    timePosition += positionFrequency * dt;
    timeRotation += rotationFrequency * dt;
    if (positionAmount != 0) {
        const Vector3 noise(Fractal(noiseVectors[0] * timePosition, positionOctave),
                            Fractal(noiseVectors[1] * timePosition, positionOctave),
                            Fractal(noiseVectors[2] * timePosition, positionOctave));
        // The offset is added to the rest pose and not to the current one, so it cannot build up.
        // An amount of 0 skips the write and leaves the last pose, whereas a weight of 0 writes
        // the rest pose.
        transform()->SetLocalPosition(initialPosition +
                                      Scale(noise, positionComponents) * (2 * positionAmount * m_weight));
    }
    if (rotationAmount != 0) {
        const Vector3 noise(Fractal(noiseVectors[3] * timeRotation, rotationOctave),
                            Fractal(noiseVectors[4] * timeRotation, rotationOctave),
                            Fractal(noiseVectors[5] * timeRotation, rotationOctave));
        const Vector3 angles = Scale(noise, rotationComponents) * (2 * rotationAmount * m_weight);
        // The noise stands on the left, so it turns the object about its parent's axes after the
        // rest rotation.
        transform()->SetLocalRotation(Quaternion::Euler(angles) * initialRotation);
    }
}

} // namespace GOUtility
