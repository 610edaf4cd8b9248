/*
 * Carries shakes from the moment they are fired until listeners feel them. A source asks its
 * definition for an event, which the manager stamps with its clock and adds to the active list. In
 * the late frame a listener adds up what the active events give at its place and moves its object,
 * and in its next OnFrame it takes that offset back. The manager has no update of its own: ended
 * events move to the reuse pool during GetImpulseAt, so they stay active until some listener asks.
 */
#include "kit/core/presentation/impulse/MotionImpulseManager.h"

#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace OrvenKit::MotionImpulse {

ENGINE_REGISTER(MotionImpulseListener)
{
    type.Field("m_ChannelMask", &MotionImpulseListener::m_ChannelMask);
    type.Field("m_Gain", &MotionImpulseListener::m_Gain);
    type.Field("m_Use2DDistance", &MotionImpulseListener::m_Use2DDistance);
}

ENGINE_REGISTER(MotionImpulseSource) {}

namespace {

constexpr float kEpsilon = MotionImpulseManager::Epsilon;

float Envelope(const EnvelopeDefinition& envelope)
{
    return envelope.m_AttackTime + envelope.m_SustainTime + envelope.m_DecayTime;
}

/// Lives as long as the run, so that a test starts with no shakes.
struct ManagerService {
    MotionImpulseManager manager;
};

} // namespace

// Events.

bool ImpulseEvent::Expired() const
{
    const float duration = m_Envelope.Duration();
    // A duration of zero or less is taken as having no end, so such an event stays until it is
    // cancelled or cleared.
    if (duration <= 0) {
        return false;
    }
    // The time the shake needs to reach the edge of its range. With radius 100, dissipation
    // distance 50 and speed 343 it is about 0.44 seconds, so a one-second shake started at 10
    // expires at about 11.44. Dropping it at 11 would cut it short for distant listeners.
    const float farthest = (m_Radius + m_DissipationDistance) / std::max(m_PropagationSpeed, 1.0F);
    return m_StartTime + duration <= MotionImpulseManager::Instance().CurrentTime() - farthest;
}

void ImpulseEvent::Cancel(float time, bool forceNoDecay)
{
    m_Envelope.m_HoldForever = false;
    // The stop time counts from the event's start, not from the clock's zero. A `time` before the
    // start is clamped to 0.
    m_Envelope.ChangeStopTime(std::max(time - m_StartTime, 0.0F), forceNoDecay);
}

float ImpulseEvent::DistanceDecay(float distance) const
{
    return MotionImpulse::DistanceDecay(m_DissipationMode, m_Radius, m_DissipationDistance, distance);
}

bool ImpulseEvent::GetDecayedSignal(Vector3 listenerPosition, bool use2D, Vector3& position, Quaternion& rotation) const
{
    position = {};
    rotation = Quaternion::Identity();
    if (!m_SignalSource) {
        return false;
    }
    const float distance =
        use2D ? Distance(m_Position.xy(), listenerPosition.xy()) : Distance(m_Position, listenerPosition);
    // The signal's age as felt at this distance. At 343 units and speed 343 the listener runs one
    // second behind the source, and the age is negative until the shake arrives. The lower bound
    // of 1 keeps a zero speed from dividing by zero.
    const float time =
        MotionImpulseManager::Instance().CurrentTime() - m_StartTime - distance / std::max(m_PropagationSpeed, 1.0F);
    const float value = m_Envelope.GetValueAt(time) * DistanceDecay(distance);
    if (value == 0) {
        return false;
    }
    m_SignalSource->GetSignal(time, position, rotation);
    position *= value;
    rotation = SlerpFromIdentity(rotation, value);
    // At the source itself there is no direction to turn toward, so very small distances keep the
    // signal's own direction.
    if (distance > kEpsilon && m_DirectionMode == DirectionMode::RotateTowardSource) {
        position = TurnFromSource(listenerPosition, m_Position, distance, m_DirectionDecay, m_Radius) * position;
    }
    return true;
}

// Empties the event for reuse and releases its signal source, which holds a reference to the
// definition. Direction settings and propagation speed keep their old values, so whoever takes an
// event from NewImpulseEvent must set them, as CreateAndReturnEvent does.
void ImpulseEvent::Clear()
{
    m_Envelope.m_AttackShape.reset();
    m_Envelope.m_DecayShape.reset();
    m_SignalSource.reset();
    m_StartTime = 0;
    m_Envelope.m_AttackTime = 0;
    m_Envelope.m_SustainTime = 0;
    m_Envelope.m_DecayTime = 0;
    m_Position = {};
    m_Channel = 0;
    m_Radius = 0;
    m_DissipationDistance = 100;
    m_DissipationMode = DissipationMode::ExponentialDecay;
}

// The manager.

MotionImpulseManager& MotionImpulseManager::Instance()
{
    return Service<ManagerService>().manager;
}

void MotionImpulseManager::InitializeModule()
{
    if (FindService<ManagerService>() != nullptr) {
        Instance().Clear(-1);
    }
}

// Events are stamped and aged with this same clock. Changing the time scale setting while shakes
// are under way makes their ages jump, because the start times came from the other clock.
float MotionImpulseManager::CurrentTime() const
{
    return m_ignoreTimeScale ? Time::unscaledNow() : MotionImpulseCore::CurrentTime();
}

std::shared_ptr<ImpulseEvent> MotionImpulseManager::NewImpulseEvent()
{
    if (m_ExpiredEvents.empty()) {
        return std::make_shared<ImpulseEvent>();
    }
    std::shared_ptr<ImpulseEvent> reused = std::move(m_ExpiredEvents.back());
    m_ExpiredEvents.pop_back();
    return reused;
}

void MotionImpulseManager::AddImpulseEvent(std::shared_ptr<ImpulseEvent> e)
{
    if (!e) {
        return;
    }
    e->m_StartTime = CurrentTime();
    m_ActiveEvents.push_back(std::move(e));
}

// Runs from the newest event to the oldest, so an erase does not disturb the entries still to
// come. Turns are multiplied in that order, and the order affects the combined rotation.
bool MotionImpulseManager::GetImpulseAt(Vector3 listenerLocation, bool distance2D, int32_t channelMask,
                                        Vector3& position, Quaternion& rotation)
{
    position = {};
    rotation = Quaternion::Identity();
    bool felt = false;
    for (size_t i = m_ActiveEvents.size(); i-- > 0;) {
        std::shared_ptr<ImpulseEvent> e = m_ActiveEvents[i];
        if (!e) {
            m_ActiveEvents.erase(m_ActiveEvents.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (e->Expired()) {
            m_ActiveEvents.erase(m_ActiveEvents.begin() + static_cast<std::ptrdiff_t>(i));
            e->Clear();
            m_ExpiredEvents.push_back(std::move(e));
        } else if ((channelMask & e->m_Channel) != 0) {
            Vector3 offset;
            Quaternion turn;
            if (e->GetDecayedSignal(listenerLocation, distance2D, offset, turn)) {
                position += offset;
                rotation = rotation * turn;
                felt = true;
            }
        }
    }
    return felt;
}

void MotionImpulseManager::Clear(int32_t channelMask)
{
    // A separate case because an event on channel 0 shares no bit with any mask, not even -1.
    // Events removed here or below do not go to the reuse pool.
    if (channelMask == -1) {
        for (const std::shared_ptr<ImpulseEvent>& e : m_ActiveEvents) {
            if (e) {
                e->Clear();
            }
        }
        m_ActiveEvents.clear();
        return;
    }
    std::erase_if(m_ActiveEvents, [channelMask](const auto& e) { return e && (e->m_Channel & channelMask) != 0; });
}

// Definitions.

MotionImpulseDefinition::SignalSource::SignalSource(std::shared_ptr<const MotionImpulseDefinition> definition,
                                                    Vector3 velocity)
    : m_Def(std::move(definition)), m_Velocity(velocity)
{
    // Only a signal without a length gets a random start, so that repeated shakes do not look
    // alike. A signal with a length starts at its beginning.
    if (m_Def->m_Randomize && m_Def->m_RawSignal && m_Def->m_RawSignal->SignalDuration() <= 0) {
        m_StartTimeOffset = Random::Cosmetic().Range(-1000.0F, 1000.0F);
    }
}

float MotionImpulseDefinition::SignalSource::SignalDuration() const
{
    return m_Def->m_RawSignal ? m_Def->m_RawSignal->SignalDuration() : 0;
}

// The gains are read from the definition on each call, so changing them also affects shakes
// already under way. Radius, channel and speed were copied into the event when it was made.
void MotionImpulseDefinition::SignalSource::GetSignal(float timeSinceSignalStart, Vector3& position,
                                                      Quaternion& rotation) const
{
    position = {};
    rotation = Quaternion::Identity();
    if (!m_Def->m_RawSignal) {
        return;
    }
    float time = m_StartTimeOffset + m_Def->m_FrequencyGain * timeSinceSignalStart;
    const float length = m_Def->m_RawSignal->SignalDuration();
    if (length > 0) {
        const EnvelopeDefinition& envelope = m_Def->m_TimeEnvelope;
        if (m_Def->m_RepeatMode == RepeatMode::Loop) {
            // With a signal of length 2, a time of 5 wraps to 1.
            time = std::fmod(time, length);
        } else if (!envelope.m_HoldForever && Envelope(envelope) > kEpsilon) {
            time *= Envelope(envelope) / length;
        }
    }
    m_Def->m_RawSignal->GetSignal(time, position, rotation);
    const float gain = Length(m_Velocity) * m_Def->m_AmplitudeGain;
    // Signals are authored for a downward impact, and the offset is turned from down to the
    // direction of the velocity. A velocity of (0, -2, 0) with amplitude gain 1 leaves the
    // direction alone and doubles the offset. The rotation is scaled but not turned.
    position = Quaternion::FromTo(Vector3::Down(), m_Velocity) * (position * gain);
    rotation = SlerpFromIdentity(rotation, gain);
}

void MotionImpulseDefinition::OnValidate()
{
    m_ImpactRadius = std::max(m_ImpactRadius, 0.0F);
    m_DissipationDistance = std::max(m_DissipationDistance, 0.0F);
    m_PropagationSpeed = std::max(m_PropagationSpeed, 1.0F);
    m_TimeEnvelope.Validate();
}

// The definition must be owned by a shared_ptr, as with New(), because the signal source keeps it
// alive through shared_from_this. The returned pointer stays valid, but once the event has been
// retired the same object may be handed out for another shake.
std::shared_ptr<ImpulseEvent> MotionImpulseDefinition::CreateAndReturnEvent(Vector3 position, Vector3 velocity)
{
    // The absolute value lets a negative duration through, which Expired treats as endless; only a
    // length close to zero is refused.
    if (!m_RawSignal || std::abs(m_TimeEnvelope.Duration()) < kEpsilon) {
        return nullptr;
    }
    MotionImpulseManager& manager = MotionImpulseManager::Instance();
    std::shared_ptr<ImpulseEvent> e = manager.NewImpulseEvent();
    e->m_Envelope = m_TimeEnvelope;
    if (m_TimeEnvelope.m_ScaleWithImpact) {
        // Changes the event's decay, not the definition's. An impact speed of 4 doubles the decay
        // time, and 0.25 halves it.
        e->m_Envelope.m_DecayTime *= std::sqrt(Length(velocity));
    }
    e->m_SignalSource = std::make_shared<SignalSource>(shared_from_this(), velocity);
    e->m_Position = position;
    e->m_Channel = m_ImpulseChannel;
    e->m_Radius = m_ImpactRadius;
    e->m_DirectionMode = m_DirectionMode;
    e->m_DirectionDecay = m_DirectionDecay;
    e->m_DissipationMode = m_DissipationMode;
    e->m_DissipationDistance = m_DissipationDistance;
    e->m_PropagationSpeed = m_PropagationSpeed;
    manager.AddImpulseEvent(e);
    return e;
}

// Components.

void MotionImpulseListener::Clear()
{
    MotionImpulseManager::Instance().Clear(m_ChannelMask);
}

void MotionImpulseListener::OnEnabled()
{
    // Without this reset, the first OnFrame after enabling would take back an offset left from
    // before.
    impulsePosLastFrame = {};
    impulseRotLastFrame = Quaternion::Identity();
}

// Undoes the late frame's shake, so that code running between the two sees the unshaken transform
// and offsets do not pile up. The inverse is multiplied on the same side as the turn was.
void MotionImpulseListener::OnFrame()
{
    const Ref<Transform> t = transform();
    t->SetPosition(t->position() - impulsePosLastFrame);
    t->SetRotation(t->rotation() * Inverse(impulseRotLastFrame));
}

void MotionImpulseListener::OnLateFrame()
{
    const Ref<Transform> t = transform();
    // When nothing is felt, the call has already reset both stored values to no offset and no
    // turn, so the next OnFrame takes nothing back.
    if (!MotionImpulseManager::Instance().GetImpulseAt(t->position(), m_Use2DDistance, m_ChannelMask,
                                                       impulsePosLastFrame, impulseRotLastFrame)) {
        return;
    }
    // The stored values must be the ones applied, gain included, since OnFrame subtracts exactly
    // these.
    impulsePosLastFrame *= m_Gain;
    impulseRotLastFrame = SlerpFromIdentity(impulseRotLastFrame, -m_Gain);
    t->SetPosition(t->position() + impulsePosLastFrame);
    t->SetRotation(t->rotation() * impulseRotLastFrame);
}

void MotionImpulseSource::GenerateImpulseAt(Vector3 position, Vector3 velocity)
{
    if (m_ImpulseDefinition) {
        m_ImpulseDefinition->CreateAndReturnEvent(position, velocity);
    }
}

void MotionImpulseSource::GenerateImpulse(Vector3 velocity)
{
    GenerateImpulseAt(transform()->position(), velocity);
}

// A downward velocity matches the signal's authored direction, so the force acts purely as
// strength: 3 gives three times the offset of 1. A negative force points the impact upwards.
void MotionImpulseSource::GenerateImpulse(float force)
{
    GenerateImpulse(Vector3(0, -force, 0));
}

// Works by channel, not by source: shakes that other sources fired on the same channel end as
// well.
void MotionImpulseSource::Clear()
{
    if (m_ImpulseDefinition) {
        MotionImpulseManager::Instance().Clear(m_ImpulseDefinition->m_ImpulseChannel);
    }
}

} // namespace OrvenKit::MotionImpulse
