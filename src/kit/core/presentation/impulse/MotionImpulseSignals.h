#pragma once

#include "engine/core/Object.h"
#include "engine/core/math/Curve.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/types/Type.h"
#include "kit/base/Kit.h"

#include <optional>
#include <vector>

/// The pieces that shakes are made of: a strength over time, a fall-off, a clock, and the signals that give a position
/// offset and a turn for a time.
namespace OrvenKit::MotionImpulse {

/// How strong an impulse is at a time after its start: a rise, a hold at full strength and a fall.
struct EnvelopeDefinition {
    /// No rise, 0.2 s of hold and 0.7 s of fall, which is longer for a stronger impact.
    static EnvelopeDefinition Default();

    /// -1 for one that holds for ever.
    float Duration() const { return m_HoldForever ? -1.0F : m_AttackTime + m_SustainTime + m_DecayTime; }
    /// Times below 0 become 0.
    void Validate();
    /// From 0 to 1; 0 before the start and after the end.
    float GetValueAt(float offset) const;
    /// Ends the hold at `offset`, dropping a rise that would end later. A held envelope stays held.
    void ChangeStopTime(float offset, bool forceNoDecay);
    void Clear() { *this = {}; }

    /// Over normalised time; one with fewer than two keys counts as none.
    std::optional<Curve> m_AttackShape;
    std::optional<Curve> m_DecayShape;
    float m_AttackTime = 0;
    float m_SustainTime = 0;
    float m_DecayTime = 0;
    /// The fall of an impulse lasts longer by the square root of its strength.
    bool m_ScaleWithImpact = false;
    bool m_HoldForever = false;
};

/// Exponential damping that does not depend on the frame rate.
namespace Damper {

inline constexpr float Epsilon = 0.0001F;
inline constexpr float kNegligibleResidual = 0.01F;
inline constexpr float kLogNegligibleResidual = -4.6051702F;

/// How much of `initial` is covered in `deltaTime`: 99 % after `dampTime`.
float Damp(float initial, float dampTime, float deltaTime);

} // namespace Damper

/// How a shake weakens beyond its radius.
enum class DissipationMode : int32_t { LinearDecay, SoftDecay, ExponentialDecay };

/// How strongly a shake is felt at `distance` from its place: fully inside `radius`, falling to nothing over `reach`
/// beyond it.
float DistanceDecay(DissipationMode mode, float radius, float reach, float distance);

/// The turn that points a shake felt at `listener`, `distance` from its `source`, away from the source. With `decay`
/// it grows from none at the source to the whole turn at `radius`.
Quaternion TurnFromSource(Vector3 listener, Vector3 source, float distance, bool decay, float radius);

/// The time that shakes run on. An override of 0 or more replaces the engine's.
struct MotionImpulseCore {
    static inline float UniformDeltaTimeOverride = -1;
    static inline float CurrentTimeOverride = -1;

    static float DeltaTime();
    /// The scaled time since start.
    static float CurrentTime();
};

/// A position offset and a turn for a time since the signal started.
class ISignalSource6D {
public:
    virtual ~ISignalSource6D() = default;

    /// 0 or less for one that never ends.
    virtual float SignalDuration() const = 0;
    virtual void GetSignal(float timeSinceSignalStart, Vector3& position, Quaternion& rotation) const = 0;
};

/// A signal that is an asset of its own.
class SignalSourceAsset : public Object, public ISignalSource6D {
    ENGINE_TYPE(SignalSourceAsset, Object);
};

/// A wave on one axis: a cosine, or smooth noise.
struct NoiseParams {
    ENGINE_STRUCT(NoiseParams);

    float GetValueAt(float time, float timeOffset) const;

    /// Cycles a second.
    float Frequency = 0;
    /// From trough to peak.
    float Amplitude = 0;
    bool Constant = false;
};

struct TransformNoiseParams {
    ENGINE_STRUCT(TransformNoiseParams);

    Vector3 GetValueAt(float time, Vector3 timeOffsets) const;

    NoiseParams X;
    NoiseParams Y;
    NoiseParams Z;
};

/// Sums of waves, for the position and for the turn (Euler angles in degrees). It never ends.
class MotionNoiseSettings final : public SignalSourceAsset {
    ENGINE_TYPE(MotionNoiseSettings, SignalSourceAsset);

public:
    static Vector3 GetCombinedFilterResults(const std::vector<TransformNoiseParams>& noiseParams, float time,
                                            Vector3 timeOffsets);

    float SignalDuration() const override { return 0; }
    void GetSignal(float timeSinceSignalStart, Vector3& position, Quaternion& rotation) const override;

    std::vector<TransformNoiseParams> PositionNoise;
    std::vector<TransformNoiseParams> OrientationNoise;
};

/// From the identity toward `q` by `t`, which may lie outside 0 to 1.
Quaternion SlerpFromIdentity(Quaternion q, float t);

} // namespace OrvenKit::MotionImpulse
