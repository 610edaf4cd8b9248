/*
 * Runs one particle system through time: a step first moves, collides and removes the live
 * particles, then advances the cycle and spawns what the rates and bursts have earned. Newborn
 * particles therefore first move in the following step. The system emits over its cycle only after
 * a restart, and it should be moved to its new place before a step, since its travel is measured
 * there. Random choices all draw from one seeded generator, so adding, dropping or reordering a
 * draw changes everything that follows from the same seed. Births, deaths and trigger callbacks
 * pile up in lists until the owner takes them.
 */
#include "engine/render/particles/ParticleSimulation.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/math/Bounds.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr Vector3 kGravity(0, -9.81f, 0);
// Keeps the cycle's length fit to divide by, and lets the loop over cycles make progress.
constexpr float kShortestCycle = 0.05f;
// Bounds the work after a long frame: a cycle of 0.05 seconds emits for at most 0.8 seconds in a
// step, and the rest is dropped.
constexpr float kMostCyclesInAStep = 16;
constexpr float kShortestInterval = 0.01f;
constexpr float kShortestLife = 1e-4f;

Vector2 DirectionAt(float degrees)
{
    return {std::cos(degrees * Math::kDegToRad), std::sin(degrees * Math::kDegToRad)};
}

Ray PickInShape(const ParticleShape& shape, Random& random)
{
    const float hollow = 1 - Math::Clamp01(shape.radiusThickness);
    // The roots spread the particles evenly over the area or the volume.
    switch (shape.shapeType) {
    case ParticleShapeType::Circle: {
        const Vector2 direction = DirectionAt(random.Range(0.0f, shape.arc));
        // Area grows with the square of the radius, so the square is what is drawn evenly. With a
        // radius of 2 and a thickness of 0.5, the draw runs from 0.25 to 1, its root from 0.5 to
        // 1, and the distance from 1 to 2.
        return {direction * (shape.radius * std::sqrt(random.Range(hollow * hollow, 1.0f))), direction};
    }
    case ParticleShapeType::Sphere: {
        const Vector3 direction = random.OnUnitSphere();
        return {direction * (shape.radius * std::cbrt(random.Range(hollow * hollow * hollow, 1.0f))), direction};
    }
    case ParticleShapeType::Cone: {
        // One draw sets both the place on the base and the lean, so the headings fan out without
        // crossing. At an angle of 25, the right end heads to 65 degrees and the left end to 115.
        const float side = random.Range(-1.0f, 1.0f);
        return {{side * shape.radius, 0}, DirectionAt(90 - side * shape.angle)};
    }
    case ParticleShapeType::Box:
        // A unit box; the shape's scale gives it its size afterwards.
        return {{random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f)}, Vector3::Up()};
    default:
        return {{random.Range(-shape.radius, shape.radius), 0}, Vector3::Up()};
    }
}

/// Where a particle starts and where it heads, in the system's own space.
Ray PickStart(const ParticleShape& shape, Random& random)
{
    if (!shape.enabled) {
        return {{}, Vector3::Up()};
    }
    const Ray picked = PickInShape(shape, random);
    // The random heading is drawn even when its share is 0, so that share does not alter the
    // sequence of draws.
    const Vector3 direction =
        Lerp(picked.direction, Vector3(DirectionAt(random.Range(0.0f, 360.0f))), shape.randomDirectionAmount);
    const Quaternion rotation = Quaternion::Euler(shape.rotation);
    return {shape.position + rotation * Scale(picked.origin, shape.scale), rotation * direction};
}

} // namespace

float ParticleSimulation::duration() const
{
    return std::max(kShortestCycle, m_modules.main.duration);
}

void ParticleSimulation::Restart(uint64_t seed)
{
    // Seeding and resetting the time come before the delay is read, because that read uses both.
    m_random.Seed(seed);
    m_emitting = true;
    m_time = 0;
    m_owed = 0;
    // Without an earlier origin the first step sees no travel, so a system moved while it was idle
    // does not emit along the jump.
    m_lastOrigin.reset();
    m_delay = std::max(0.0f, StartValue(m_modules.main.startDelay));
    // A system that only bursts, a set number of times, knows the most it will hold: room for all of it as it starts,
    // where its particles' list grew by steps in the frames of its first play.
    const ParticleEmission& emission = m_modules.emission;
    const auto constant = [](const ParticleCurve& curve) {
        return curve.mode == ParticleCurveMode::Constant || curve.mode == ParticleCurveMode::TwoConstants;
    };
    // A rate that may earn particles, or that varies along a curve, gives no simple bound, so the
    // list is left to grow by itself.
    if (!emission.enabled || !constant(emission.rateOverTime) || !constant(emission.rateOverDistance) ||
        emission.rateOverTime.constantMax > 0 || emission.rateOverDistance.constantMax > 0) {
        return;
    }
    float most = 0;
    for (const ParticleBurst& burst : emission.bursts) {
        if (burst.cycleCount < 1 || !constant(burst.count)) {
            return;
        }
        // Ignores the burst's probability, as this is an upper bound: 30 particles over 2 cycles
        // count as 60.
        most += std::max(burst.count.constantMin, burst.count.constantMax) * static_cast<float>(burst.cycleCount);
    }
    // One that loops fires them again every cycle, and holds at once those of as many cycles as its longest life
    // reaches over, and one more: the sign of the boss's coming beats once a life, and grew its list twice as it came.
    if (m_modules.main.loop) {
        const ParticleCurve& lifetime = m_modules.main.startLifetime;
        if (!constant(lifetime)) {
            return;
        }
        const float longest = std::max({kShortestLife, lifetime.constantMin, lifetime.constantMax});
        // A life of 5 seconds over a cycle of 2 gives ceil(2.5) + 1 = 4 cycles, so 60 particles a
        // cycle become 240.
        most *= std::ceil(longest / duration()) + 1;
    }
    m_particles.reserve(static_cast<size_t>(std::clamp(most, 0.0f, static_cast<float>(m_modules.main.maxParticles))));
}

void ParticleSimulation::Step(float deltaTime, const ParticleSurroundings* surroundings)
{
    // Written this way round to turn away NaN as well as zero and negative times, before the
    // division below.
    if (!(deltaTime > 0)) {
        return;
    }
    const Vector3 origin = m_localToWorld.position();
    const Vector3 travel = origin - m_lastOrigin.value_or(origin);
    m_lastOrigin = origin;
    m_velocity = travel / deltaTime;
    AdvanceParticles(deltaTime, surroundings);

    // The delay uses up its part of the step: with 0.3 seconds left and a step of 0.5, the cycle
    // gets 0.2. Live particles have already moved by the whole step.
    const float waited = std::min(m_delay, deltaTime);
    m_delay -= waited;
    AdvanceCycle(std::min(deltaTime - waited, duration() * kMostCyclesInAStep), travel);
}

void ParticleSimulation::AdvanceParticles(float deltaTime, const ParticleSurroundings* surroundings)
{
    const ParticleCurve& pull = m_modules.main.gravityModifier;
    const bool weightless = pull.mode == ParticleCurveMode::Constant && pull.constantMax == 0;
    // Local particles are stored in the system's axes, so the world's downward pull is turned into
    // those. A constant modifier of zero skips that work.
    const Vector3 gravity = inWorld() || weightless ? kGravity : Inverse(m_localToWorld.rotation()) * kGravity;
    const Vector3 origin = inWorld() ? m_localToWorld.position() : Vector3();
    const ParticleCollision& collision = m_modules.collision;
    const bool colliding = collision.enabled && surroundings && surroundings->surfaces;
    const bool triggering = m_modules.trigger.enabled && surroundings && surroundings->inTrigger;
    for (Particle& particle : m_particles) {
        // Kept from before the move, so that the collision covers the whole path and not just its
        // end.
        const Vector3 from = particle.position;
        particle.Advance(m_modules, deltaTime, origin, gravity);
        if (colliding && particle.age < particle.lifetime) {
            const float radius = particle.CurrentSize(m_modules).x * 0.5f * collision.radiusScale;
            if (const std::optional<ParticleContact> contact =
                    surroundings->surfaces(from, particle.position, radius)) {
                particle.Collide(collision, contact->point, contact->normal);
            }
        }
        // The age is checked again because the collision may have used up the particle's life.
        if (triggering && particle.age < particle.lifetime) {
            Trigger(particle, *surroundings);
        }
        if (particle.age >= particle.lifetime) {
            // Must come before the removal below, while the particle still has its last position.
            // Trigger kills arrive here too.
            Record(SubEmitterType::Death, particle);
        }
    }
    std::erase_if(m_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

void ParticleSimulation::Trigger(Particle& particle, const ParticleSurroundings& surroundings)
{
    const ParticleTrigger& trigger = m_modules.trigger;
    const float radius = particle.CurrentSize(m_modules).x * 0.5f * trigger.radiusScale;
    const bool inside = surroundings.inTrigger(particle.position, radius);
    const bool crossed = inside != particle.insideTrigger;
    particle.insideTrigger = inside;
    // A kill here does not hold back the crossing action below, which may still hand on a copy of
    // the dying particle.
    Act(inside ? ParticleTriggerType::Inside : ParticleTriggerType::Outside, inside ? trigger.inside : trigger.outside,
        particle);
    if (crossed) {
        Act(inside ? ParticleTriggerType::Enter : ParticleTriggerType::Exit, inside ? trigger.enter : trigger.exit,
            particle);
    }
}

void ParticleSimulation::Act(ParticleTriggerType type, ParticleTriggerAction action, Particle& particle)
{
    if (action == ParticleTriggerAction::Kill) {
        // Only marks the particle as dead; AdvanceParticles records the death and removes it, as
        // erasing here would upset its loop.
        particle.age = particle.lifetime;
    } else if (action == ParticleTriggerAction::Callback) {
        m_triggered.push_back({type, particle});
    }
}

// Splits the step wherever a cycle ends. With a cycle of 5 seconds and the time at 4.8, a step of
// 0.5 runs 0.2 to the end and 0.3 into the next cycle.
void ParticleSimulation::AdvanceCycle(float deltaTime, Vector3 travel)
{
    const ParticleEmission& emission = m_modules.emission;
    for (float left = deltaTime; m_emitting && left > 0;) {
        // The time can be set from outside to beyond the end, which counts as the end.
        const float untilEnd = std::max(0.0f, duration() - m_time);
        const float step = std::min(left, untilEnd);
        if (emission.enabled) {
            m_owed += StartValue(emission.rateOverTime) * step;
            m_owed += StartValue(emission.rateOverDistance) * Length(travel) * (step / deltaTime);
            // Whole particles are spawned and the fraction waits: 10 a second over 0.25 seconds
            // earns 2.5, so 2 appear and 0.5 is carried on.
            const int32_t earned = FloorToInt(m_owed);
            m_owed -= static_cast<float>(earned);
            // The system already stands at the end of its travel, so world particles are laid
            // backwards along it. Local ones move with the system and need no spread.
            Spawn(earned, {}, inWorld() ? -travel : Vector3());
            Emit(CountBursts(m_time, m_time + step));
        }
        left -= step;
        m_time += step;
        // The exact comparison holds because the step is itself one of the two values compared.
        if (step == untilEnd) {
            m_emitting = m_modules.main.loop;
            m_time = m_emitting ? 0 : duration();
        }
    }
}

int32_t ParticleSimulation::CountBursts(float from, float to)
{
    int32_t count = 0;
    for (const ParticleBurst& burst : m_modules.emission.bursts) {
        const float interval = std::max(kShortestInterval, burst.repeatInterval);
        const int32_t cycles = burst.cycleCount > 0 ? burst.cycleCount : std::numeric_limits<int32_t>::max();
        // Counts the repeats due strictly before a time, so adjoining steps neither miss nor
        // double one. For a burst at 1 second, every 0.5 and 3 times, going from 1 to 1.6 gives 2
        // - 0 = 2.
        const auto firedBefore = [&](float time) {
            return Math::Clamp(CeilToInt((time - burst.time) / interval), 0, cycles);
        };
        // Capped so that a burst with a tiny interval cannot keep the loop going far beyond what
        // the system may hold.
        for (int32_t due = std::min(firedBefore(to) - firedBefore(from), m_modules.main.maxParticles); due > 0; --due) {
            count += CountBurst(burst);
        }
    }
    return count;
}

int32_t ParticleSimulation::CountBurst(const ParticleBurst& burst)
{
    return m_random.NextFloat() < burst.probability ? RoundToInt(StartValue(burst.count)) : 0;
}

void ParticleSimulation::Emit(int32_t count)
{
    Spawn(count, {}, {});
}

// Pays no heed to the burst's time or cycles, but its probability still counts.
void ParticleSimulation::EmitBurstsAt(Vector3 position)
{
    for (const ParticleBurst& burst : m_modules.emission.bursts) {
        Spawn(CountBurst(burst), position - m_localToWorld.position(), {});
    }
}

void ParticleSimulation::Spawn(int32_t count, Vector3 offset, Vector3 spread)
{
    // May come out at zero or below when the system is full, and the loop then does nothing.
    count = std::min(count, m_modules.main.maxParticles - static_cast<int32_t>(m_particles.size()));
    if (count > 0 && !inWorld() && offset != Vector3()) {
        offset = Inverse(m_localToWorld).MultiplyVector(offset);
    }
    // Runs downwards so that the last particle lands on the offset itself: for 4 particles the
    // shares of the spread are 0.75, 0.5, 0.25 and 0.
    for (int32_t left = count - 1; left >= 0; --left) {
        Particle& particle = m_particles.emplace_back(MakeParticle());
        particle.position += offset + spread * (static_cast<float>(left) / static_cast<float>(count));
        Record(SubEmitterType::Birth, particle);
    }
}

Particle ParticleSimulation::MakeParticle()
{
    const ParticleMain& main = m_modules.main;
    const Ray start = PickStart(m_modules.shape, m_random);
    Particle particle;
    particle.position = start.origin;
    particle.velocity = start.direction * StartValue(main.startSpeed);
    particle.lifetime = std::max(kShortestLife, StartValue(main.startLifetime));
    // The size is the width, and the aspect scales the height alone: a size of 2 with an aspect of
    // 1.5 gives 2 by 3.
    particle.startSize = Vector2(1, StartValue(main.startAspect));
    particle.startSize *= StartValue(main.startSize);
    particle.startColor = main.startColor.Evaluate(m_time / duration(), m_random.NextFloat());
    particle.rotation = StartValue(main.startRotation);
    particle.seed = m_random.NextUInt32();

    // Kept apart from the velocity, so that a particle with no starting speed can still be
    // aligned.
    Vector3 heading = start.direction;
    if (inWorld()) {
        heading = m_localToWorld.MultiplyVector(heading);
        particle.position = m_localToWorld.MultiplyPoint(particle.position);
        particle.velocity = m_localToWorld.MultiplyVector(particle.velocity);
        if (m_modules.inheritVelocity.enabled) {
            particle.velocity += m_velocity * StartValue(m_modules.inheritVelocity.curve);
        }
    }
    if (m_modules.shape.enabled && m_modules.shape.alignToDirection) {
        particle.rotation += SignedAngle(Vector2::Up(), heading.xy());
    }
    particle.totalVelocity = particle.velocity;
    return particle;
}

// Draws a random number even for a constant curve, so each call moves the generator on.
float ParticleSimulation::StartValue(const ParticleCurve& curve)
{
    return curve.Evaluate(m_time / duration(), m_random.NextFloat());
}

void ParticleSimulation::Record(SubEmitterType type, const Particle& particle)
{
    // Without sub-emitters nothing is kept, so the list does not grow when nobody takes from it.
    if (!m_modules.subEmitters.empty()) {
        m_events.push_back({type, inWorld() ? particle.position : m_localToWorld.MultiplyPoint(particle.position)});
    }
}

} // namespace Engine
