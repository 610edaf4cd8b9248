#pragma once

#include "engine/core/Random.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/render/particles/Particle.h"

#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Engine {

/// Where a particle was born or died, in the world.
struct ParticleEvent {
    SubEmitterType type;
    Vector3 position;
};

/// Where a particle's middle comes to rest against a surface, and which way the surface faces.
struct ParticleContact {
    Vector3 point;
    Vector3 normal;
};

/// What lies about a system, in the simulation's space.
struct ParticleSurroundings {
    /// The first surface that a particle of this radius meets on its way between two points.
    std::function<std::optional<ParticleContact>(Vector3 from, Vector3 to, float radius)> surfaces;
    /// Whether a particle of this radius at this point lies within a collider of the trigger.
    std::function<bool(Vector3 position, float radius)> inTrigger;
};

enum class ParticleTriggerType : uint8_t { Inside, Outside, Enter, Exit };
ENGINE_ENUM(ParticleTriggerType, Inside, Outside, Enter, Exit);

/// A particle that the trigger handed on, as it was then.
struct ParticleTriggered {
    ParticleTriggerType type;
    Particle particle;
};

/// The particles of one system and its place in its cycle. It knows nothing of scenes or drawing.
class ParticleSimulation {
public:
    explicit ParticleSimulation(const ParticleModules& modules) : m_modules(modules) {}

    /// Begins to emit from the start. Live particles stay.
    void Restart(uint64_t seed);
    void StopEmitting() { m_emitting = false; }
    void Clear() { m_particles.clear(); }

    /// Where the system stands from now on.
    void MoveTo(const Matrix4x4& localToWorld) { m_localToWorld = localToWorld; }
    /// With its collision on, the particles bounce off the surroundings' surfaces, and with its trigger on, they are
    /// held against its colliders.
    void Step(float deltaTime, const ParticleSurroundings* surroundings = nullptr);
    void Emit(int32_t count);
    /// Fires each burst once around a point of the world.
    void EmitBurstsAt(Vector3 position);

    /// Until the end of the cycle, for a system that does not loop.
    bool emitting() const { return m_emitting; }
    float time() const { return m_time; }
    void SetTime(float time) { m_time = time; }
    std::span<const Particle> particles() const { return m_particles; }
    /// How many particles it has room for without taking more.
    size_t room() const { return m_particles.capacity(); }
    /// Those since the last call; recorded only for a system with sub-emitters.
    std::vector<ParticleEvent> TakeEvents() { return std::exchange(m_events, {}); }
    /// Those that the trigger handed on since the last call.
    std::vector<ParticleTriggered> TakeTriggered() { return std::exchange(m_triggered, {}); }

private:
    bool inWorld() const { return m_modules.main.simulationSpace == ParticleSpace::World; }
    float duration() const;

    void AdvanceParticles(float deltaTime, const ParticleSurroundings* surroundings);
    void Trigger(Particle& particle, const ParticleSurroundings& surroundings);
    void Act(ParticleTriggerType type, ParticleTriggerAction action, Particle& particle);
    void AdvanceCycle(float deltaTime, Vector3 travel);
    int32_t CountBursts(float from, float to);
    int32_t CountBurst(const ParticleBurst& burst);
    /// `offset` is in the world, and `spread` lays the particles along the way from there.
    void Spawn(int32_t count, Vector3 offset, Vector3 spread);
    Particle MakeParticle();
    float StartValue(const ParticleCurve& curve);
    void Record(SubEmitterType type, const Particle& particle);

    const ParticleModules& m_modules;
    Random m_random{0};
    std::vector<Particle> m_particles;
    std::vector<ParticleEvent> m_events;
    std::vector<ParticleTriggered> m_triggered;
    Matrix4x4 m_localToWorld;
    std::optional<Vector3> m_lastOrigin;
    Vector3 m_velocity;
    bool m_emitting = false;
    float m_delay = 0;
    float m_time = 0;
    /// The fraction of a particle that the rates have earned so far.
    float m_owed = 0;
};

} // namespace Engine
