#pragma once

#include "engine/core/Event.h"
#include "engine/render/particles/ParticleSimulation.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Whether a call also goes to the particle systems below this one.
enum class WithChildren : uint8_t { No, Yes };

/// Emits and moves particles, in every frame whether it is drawn or not. Its modules may be changed at any time:
/// `system->main.maxParticles = 10`. A ParticleSystemRenderer, which it adds if its object has none, draws them.
///
/// It plays until it has stopped emitting and its last particle has died. Disabling it stops and clears it.
class ParticleSystem final : public Component, public ParticleModules {
    ENGINE_TYPE(ParticleSystem, Component);

public:
    /// Resumes it if paused, and otherwise starts it unless it is emitting.
    void Play(WithChildren children = WithChildren::Yes);
    void Pause(WithChildren children = WithChildren::Yes);
    /// Ends the emission; the particles live out their time.
    void Stop(WithChildren children = WithChildren::Yes);
    void Clear(WithChildren children = WithChildren::Yes);
    /// Starts afresh, runs for `seconds` at once, and stays paused there.
    void Simulate(float seconds, WithChildren children = WithChildren::Yes);
    void Emit(int32_t count);

    bool isPlaying() const { return m_state == State::Playing; }
    bool isPaused() const { return m_state == State::Paused; }
    bool isStopped() const { return m_state == State::Stopped; }
    bool isEmitting() const { return isPlaying() && m_simulation.emitting(); }
    bool IsAlive(WithChildren children = WithChildren::Yes);

    /// Within the cycle.
    float time() const { return m_simulation.time(); }
    void SetTime(float seconds) { m_simulation.SetTime(seconds); }
    std::span<const Particle> particles() const { return m_simulation.particles(); }
    int32_t particleCount() const { return static_cast<int32_t>(particles().size()); }
    /// How many particles it has room for: all that one that only bursts will hold, from its start.
    size_t particleRoom() const { return m_simulation.room(); }

    /// After a step in which the trigger handed particles on.
    Event<std::span<const ParticleTriggered>> onParticleTrigger;

    /// With a seed, every play looks the same.
    std::optional<uint32_t> randomSeed() const { return m_randomSeed; }
    void SetRandomSeed(std::optional<uint32_t> seed) { m_randomSeed = seed; }

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnTeardown() override;

private:
    enum class State : uint8_t { Stopped, Playing, Paused };

    std::vector<Ref<ParticleSystem>> Family(WithChildren children);
    /// The same without those that only fire for another's particles.
    std::vector<Ref<ParticleSystem>> Emitters(WithChildren children);
    void Start();
    void Wake();
    void FastForward(float seconds);
    void Advance();
    void Step(float deltaTime);
    /// The first of the collision's surfaces that a particle meets, in the simulation's space.
    std::optional<ParticleContact> FindSurface(Vector3 from, Vector3 to, float radius) const;
    bool InTrigger(Vector3 position, float radius) const;
    void FireSubEmitters();
    void Finish();

    ParticleSimulation m_simulation{*this};
    std::optional<uint32_t> m_randomSeed;
    State m_state = State::Stopped;
    Subscription m_advancing;
};

} // namespace Engine
