/*
 * Turns a time or a distance into the numbers behind a shake: a strength, a position offset and a
 * rotation. Damper::Damp supplies the exponential curve for both the envelope and the distance
 * fall-off, while the noise builds up from one axis to three and then to a sum over a list. The
 * state shared here is the pair of static clock overrides.
 */
#include "kit/core/presentation/impulse/MotionImpulseSignals.h"

#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "kit/base/runtime/math/Perlin.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace OrvenKit::MotionImpulse {

ENGINE_REGISTER(NoiseParams)
{
    type.Field("Frequency", &NoiseParams::Frequency);
    type.Field("Amplitude", &NoiseParams::Amplitude);
    type.Field("Constant", &NoiseParams::Constant);
}

ENGINE_REGISTER(TransformNoiseParams)
{
    type.Field("X", &TransformNoiseParams::X);
    type.Field("Y", &TransformNoiseParams::Y);
    type.Field("Z", &TransformNoiseParams::Z);
}

ENGINE_REGISTER(SignalSourceAsset) {}

ENGINE_REGISTER(MotionNoiseSettings)
{
    type.Field("PositionNoise", &MotionNoiseSettings::PositionNoise);
    type.Field("OrientationNoise", &MotionNoiseSettings::OrientationNoise);
}

namespace {

bool HasShape(const std::optional<Curve>& curve)
{
    return curve && curve->keys().size() > 1;
}

} // namespace

EnvelopeDefinition EnvelopeDefinition::Default()
{
    return {.m_SustainTime = 0.2F, .m_DecayTime = 0.7F, .m_ScaleWithImpact = true};
}

void EnvelopeDefinition::Validate()
{
    m_AttackTime = std::max(m_AttackTime, 0.0F);
    m_SustainTime = std::max(m_SustainTime, 0.0F);
    m_DecayTime = std::max(m_DecayTime, 0.0F);
}

// Tests attack, sustain and decay in that order, each relying on the earlier ones having returned.
// With the Default times, offset 0.55 is 0.35 into a decay of 0.7, so Damp covers 0.9 and the
// result is 0.1.
float EnvelopeDefinition::GetValueAt(float offset) const
{
    // Written as a negation so that a NaN offset gives 0 too.
    if (!(offset >= 0)) {
        return 0;
    }
    // An attack of Epsilon or less is skipped, which keeps the division below away from zero.
    if (offset < m_AttackTime && m_AttackTime > Damper::Epsilon) {
        return HasShape(m_AttackShape) ? m_AttackShape->Evaluate(offset / m_AttackTime)
                                       : Damper::Damp(1, m_AttackTime, offset);
    }
    if (m_HoldForever || offset - m_AttackTime < m_SustainTime) {
        return 1;
    }
    const float decayed = offset - m_AttackTime - m_SustainTime;
    if (decayed >= m_DecayTime || m_DecayTime <= Damper::Epsilon) {
        return 0;
    }
    if (HasShape(m_DecayShape)) {
        return m_DecayShape->Evaluate(decayed / m_DecayTime);
    }
    return 1 - Damper::Damp(1, m_DecayTime, decayed);
}

void EnvelopeDefinition::ChangeStopTime(float offset, bool forceNoDecay)
{
    // Clamping, then dropping a later attack, keeps the sustain from going negative: an attack of
    // 0.5 stopped at 0.3 becomes no attack and 0.3 of sustain.
    offset = std::max(offset, 0.0F);
    if (m_AttackTime > offset) {
        m_AttackTime = 0;
    }
    m_SustainTime = offset - m_AttackTime;
    if (forceNoDecay) {
        m_DecayTime = 0;
    }
}

float Damper::Damp(float initial, float dampTime, float deltaTime)
{
    if (dampTime < Epsilon || std::abs(initial) < Epsilon) {
        return initial;
    }
    if (deltaTime < Epsilon) {
        return 0;
    }
    // The exponent scales the logarithm of 0.01 by the share of dampTime that has passed, so half
    // of it leaves 0.1 of the initial value.
    return initial * (1 - std::exp(kLogNegligibleResidual / dampTime * deltaTime));
}

// With radius 10 and reach 20, a distance of 15 is a quarter of the way out: linear gives 0.75,
// soft about 0.85 and exponential about 0.32.
float DistanceDecay(DissipationMode mode, float radius, float reach, float distance)
{
    radius = std::max(radius, 0.0F);
    if (distance < radius) {
        return 1;
    }
    const float beyond = distance - radius;
    // Also catches a reach of zero or less, so the divisor below is positive.
    if (reach <= beyond) {
        return 0;
    }
    const float share = beyond / reach;
    switch (mode) {
    case DissipationMode::SoftDecay:
        return (std::cos(share * std::numbers::pi_v<float>) + 1) * 0.5F;
    case DissipationMode::ExponentialDecay:
        return 1 - Damper::Damp(1, reach, beyond);
    default:
        return 1 - std::clamp(share, 0.0F, 1.0F);
    }
}

Quaternion TurnFromSource(Vector3 listener, Vector3 source, float distance, bool decay, float radius)
{
    const Quaternion toward = Quaternion::FromTo(Vector3::Up(), listener - source);
    if (!decay || radius <= Damper::Epsilon) {
        return toward;
    }
    const float edge = std::clamp(distance / radius, 0.0F, 1.0F);
    // The cosine falls from 1 at the source to 0 at the radius. Halfway out it is about 0.71,
    // which leaves some 29 % of the turn.
    return Slerp(toward, Quaternion::Identity(), std::cos(edge * std::numbers::pi_v<float> * 0.5F));
}

float MotionImpulseCore::DeltaTime()
{
    return UniformDeltaTimeOverride >= 0 ? UniformDeltaTimeOverride : Time::delta();
}

float MotionImpulseCore::CurrentTime()
{
    return CurrentTimeOverride >= 0 ? CurrentTimeOverride : Time::now();
}

float NoiseParams::GetValueAt(float time, float timeOffset) const
{
    // The offset is added after the multiplication, so it is in cycles and not in seconds.
    const float t = Frequency * time + timeOffset;
    if (Constant) {
        return std::cos(t * 2 * std::numbers::pi_v<float>) * Amplitude * 0.5F;
    }
    // The gradient noise lies in about -1 to 1; the waves want it from 0 to 1.
    const float noise = std::clamp((Perlin::Noise(t, 0) + 1) * 0.5F, 0.0F, 1.0F);
    return (noise - 0.5F) * Amplitude;
}

Vector3 TransformNoiseParams::GetValueAt(float time, Vector3 timeOffsets) const
{
    return {X.GetValueAt(time, timeOffsets.x), Y.GetValueAt(time, timeOffsets.y), Z.GetValueAt(time, timeOffsets.z)};
}

Vector3 MotionNoiseSettings::GetCombinedFilterResults(const std::vector<TransformNoiseParams>& noiseParams, float time,
                                                      Vector3 timeOffsets)
{
    Vector3 sum;
    for (const TransformNoiseParams& params : noiseParams) {
        sum += params.GetValueAt(time, timeOffsets);
    }
    return sum;
}

void MotionNoiseSettings::GetSignal(float timeSinceSignalStart, Vector3& position, Quaternion& rotation) const
{
    position = GetCombinedFilterResults(PositionNoise, timeSinceSignalStart, {});
    rotation = Quaternion::Euler(GetCombinedFilterResults(OrientationNoise, timeSinceSignalStart, {}));
}

Quaternion SlerpFromIdentity(Quaternion q, float t)
{
    q = Normalized(q);
    // q and -q are the same rotation; the one with w at or above 0 goes the shorter way round.
    if (q.w < 0) {
        q = {-q.x, -q.y, -q.z, -q.w};
    }
    const float half = std::acos(std::clamp(q.w, -1.0F, 1.0F));
    const float sine = std::sin(half);
    if (sine < 1e-6F) {
        return Quaternion::Identity();
    }
    // A quarter turn has a half angle of 45 degrees, which t 0.5 makes 22.5, an eighth turn. As t
    // is not clamped, 2 gives a half turn.
    const float scale = std::sin(half * t) / sine;
    return Normalized(Quaternion(q.x * scale, q.y * scale, q.z * scale, std::cos(half * t)));
}

} // namespace OrvenKit::MotionImpulse
