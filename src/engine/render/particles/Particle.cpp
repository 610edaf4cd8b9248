/*
 * Moves particles step by step and works out their look from age, speed and seed. Random choices
 * are not stored but drawn again from the seed, so they stay the same from step to step.
 * `velocity` carries over between steps, while `totalVelocity` is rebuilt in each Advance and is
 * what the by-speed modules measure. Collide changes the particle between steps; the Current
 * methods just read it.
 */
#include "engine/render/particles/Particle.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Random.h"

#include <algorithm>

namespace Engine {
namespace {

// Dampen is the share of excess speed lost in one thirtieth of a second, whatever the real step
// is.
constexpr float kDampenStepsPerSecond = 30;

/// What a particle draws a lot for. It gets the same lot all its life.
enum class Lot : uint64_t { Gravity, X, Y, Z, Orbit, Speed, Limit, Noise, Tint, Size, Spin, Frame, Collision };

// The lot fills the upper 32 bits and the particle's seed the lower, so no two pairs share a
// random seed. Reordering Lot changes what existing seeds look like.
float Chance(const Particle& particle, Lot lot)
{
    return Random(static_cast<uint64_t>(lot) << 32 | particle.seed).NextFloat();
}

// A constant needs no lot, which saves setting up a random generator.
float OverLife(const Particle& particle, const ParticleCurve& curve, Lot lot)
{
    if (curve.mode == ParticleCurveMode::Constant) {
        return curve.constantMax;
    }
    return curve.Evaluate(particle.life(), Chance(particle, lot));
}

Vector3 VectorOverLife(const Particle& particle, const auto& module)
{
    return {OverLife(particle, module.x, Lot::X), OverLife(particle, module.y, Lot::Y),
            OverLife(particle, module.z, Lot::Z)};
}

// Where the speed lies in the range: 3 in a range from 2 to 6 gives 0.25.
float SpeedIn(const Particle& particle, Vector2 range)
{
    return Math::InverseLerp(range.x, range.y, Length(particle.totalVelocity));
}

Vector3 Limited(const Particle& particle, const ParticleVelocityLimit& module, float deltaTime)
{
    const Vector3 allowed = ClampLength(particle.velocity, OverLife(particle, module.limit, Lot::Limit));
    // The share of the excess that survives the step. With dampen 0.5, a step of 1/30 s keeps half
    // and one of 1/15 s a quarter. At limit 2, a speed of 10 becomes 6 after the first, before
    // drag.
    const float kept = std::pow(1 - Math::Clamp01(module.dampen), deltaTime * kDampenStepsPerSecond);
    return Lerp(allowed, particle.velocity, kept) * std::exp(-OverLife(particle, module.drag, Lot::Limit) * deltaTime);
}

// Gives the velocity for this step without touching the particle's own, so orbit and outward push
// do not pile up. The orbit turns in the xy plane around `origin`.
Vector3 Steered(const Particle& particle, const ParticleVelocity& module, Vector3 origin, float deltaTime)
{
    const Vector3 offset = particle.position - origin;
    const float turn = OverLife(particle, module.orbital, Lot::Orbit) * Math::kDegToRad * deltaTime;
    // The chord rather than the tangent, or the orbit would widen with every step.
    const Vector2 chord = offset.xy() * (std::cos(turn) - 1) + Perpendicular(offset.xy()) * std::sin(turn);
    const Vector3 outwards = Normalized(offset) * OverLife(particle, module.radial, Lot::Orbit);
    // The chord is a distance, so it is divided by the step that Advance multiplies by again;
    // deltaTime must not be 0.
    const Vector3 sum = particle.velocity + VectorOverLife(particle, module) + chord / deltaTime + outwards;
    return sum * OverLife(particle, module.speedModifier, Lot::Speed);
}

Vector3 Drift(const Particle& particle, const ParticleNoise& module)
{
    // Waves whose periods do not divide each other never visibly repeat.
    const float phase = 2 * Math::kPi * (particle.age * module.frequency + 16 * Chance(particle, Lot::Noise));
    const Vector2 wave(std::sin(phase) + std::sin(phase * 2.3f), std::cos(phase * 1.3f) + std::sin(phase * 1.9f));
    // Two waves add up to 2 at most, so halving keeps each axis within the strength.
    return wave * (OverLife(particle, module.strength, Lot::Noise) / 2);
}

// Both modules' rates add up, and Advance scales the sum by the step.
float Spin(const Particle& particle, const ParticleModules& modules)
{
    float spin =
        modules.rotationOverLifetime.enabled ? OverLife(particle, modules.rotationOverLifetime.z, Lot::Spin) : 0;
    if (const ParticleSpin& bySpeed = modules.rotationBySpeed; bySpeed.enabled) {
        spin += bySpeed.z.Evaluate(SpeedIn(particle, bySpeed.range), Chance(particle, Lot::Spin));
    }
    return spin;
}

} // namespace

void Particle::Advance(const ParticleModules& modules, float deltaTime, Vector3 origin, Vector3 gravity)
{
    age += deltaTime;
    velocity += gravity * (OverLife(*this, modules.main.gravityModifier, Lot::Gravity) * deltaTime);
    if (modules.forceOverLifetime.enabled) {
        velocity += VectorOverLife(*this, modules.forceOverLifetime) * deltaTime;
    }
    // Comes after gravity and force so that the limit covers them; steering and noise are added
    // later and are not limited.
    if (modules.limitVelocityOverLifetime.enabled) {
        velocity = Limited(*this, modules.limitVelocityOverLifetime, deltaTime);
    }
    const ParticleVelocity& steering = modules.velocityOverLifetime;
    totalVelocity = steering.enabled ? Steered(*this, steering, origin, deltaTime) : velocity;
    if (modules.noise.enabled) {
        totalVelocity += Drift(*this, modules.noise);
    }
    position += totalVelocity * deltaTime;
    rotation += Spin(*this, modules) * deltaTime;
}

bool Particle::Collide(const ParticleCollision& module, Vector3 point, Vector3 normal)
{
    position = point;
    // The part of the velocity that heads into the surface, for a `normal` of length 1. The
    // minimum makes it zero for a particle already leaving, which is then not bounced back.
    const Vector3 into = normal * std::min(Dot(velocity, normal), 0.0f);
    const Vector3 along = velocity - into;
    // With velocity (3, -4, 0), normal (0, 1, 0), dampen 0.5 and bounce 0.25, the result is (1.5,
    // 1, 0).
    velocity = along * (1 - OverLife(*this, module.dampen, Lot::Collision)) -
               into * OverLife(*this, module.bounce, Lot::Collision);
    // The loss is a share of the whole lifetime, not of what remains: 0.25 of 4 seconds adds one
    // second of age.
    age += lifetime * OverLife(*this, module.lifetimeLoss, Lot::Collision);
    const float speed = Length(velocity);
    if (speed < module.minKillSpeed || speed > module.maxKillSpeed) {
        age = lifetime;
    }
    return age < lifetime;
}

// The tints multiply the start color and are never stored, so they do not build up over steps.
Color Particle::CurrentColor(const ParticleModules& modules) const
{
    Color color = startColor;
    if (modules.colorOverLifetime.enabled) {
        color *= modules.colorOverLifetime.color.Evaluate(life(), Chance(*this, Lot::Tint));
    }
    if (const ParticleTint& bySpeed = modules.colorBySpeed; bySpeed.enabled) {
        color *= bySpeed.color.Evaluate(SpeedIn(*this, bySpeed.range), Chance(*this, Lot::Tint));
    }
    return color;
}

Vector2 Particle::CurrentSize(const ParticleModules& modules) const
{
    Vector2 size = startSize;
    if (modules.sizeOverLifetime.enabled) {
        size *= OverLife(*this, modules.sizeOverLifetime.size, Lot::Size);
    }
    if (const ParticleScale& bySpeed = modules.sizeBySpeed; bySpeed.enabled) {
        size *= bySpeed.size.Evaluate(SpeedIn(*this, bySpeed.range), Chance(*this, Lot::Size));
    }
    return size;
}

int32_t Particle::CurrentFrame(const ParticleSheet& sheet, int32_t frameCount) const
{
    const float chance = Chance(*this, Lot::Frame);
    const float cycle = Math::Repeat(life() * static_cast<float>(sheet.cycleCount), 1);
    // The curve gives a fraction of the sheet: 0.5 of 8 frames is frame 4. A value of 1 would give
    // frame 8, which the clamp below brings back to 7.
    const int32_t played = FloorToInt(sheet.frameOverTime.Evaluate(cycle, chance) * static_cast<float>(frameCount));
    const int32_t first = std::max(FloorToInt(sheet.startFrame.Evaluate(0, chance)), 0) % frameCount;
    // Wraps past the end: starting at 6 and playing 4 of 8 frames shows frame 2. `frameCount` must
    // be above 0.
    return (first + Math::Clamp(played, 0, frameCount - 1)) % frameCount;
}

} // namespace Engine
