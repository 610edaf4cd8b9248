/*
 * Plays a particle simulation through the states stopped, playing and paused. In each frame's
 * presentation phase a playing system steps its simulation, then fires sub-emitters and raises the
 * trigger event. Once emission has ended and the last particle is gone, it stops and carries out
 * its stop action. Calls from outside gather the systems they apply to and change the state of
 * each; fast-forwarding runs the same step many times at once.
 */
#include "engine/render/particles/ParticleSystem.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Frame.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/render/particles/ParticleSystemRenderer.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr float kFastForwardStep = 1.0f / 30;
constexpr int32_t kMostFastForwardSteps = 1000;

/// Apart from Random::Global(), so that the quality of effects cannot change the course of a battle.
struct EffectChance {
    Random random{1};
};

} // namespace

ENGINE_REGISTER(ParticleSystem)
{
    type.Field("main", &ParticleSystem::main);
    type.Field("emission", &ParticleSystem::emission);
    type.Field("shape", &ParticleSystem::shape);
    type.Field("velocityOverLifetime", &ParticleSystem::velocityOverLifetime);
    type.Field("limitVelocityOverLifetime", &ParticleSystem::limitVelocityOverLifetime);
    type.Field("inheritVelocity", &ParticleSystem::inheritVelocity);
    type.Field("forceOverLifetime", &ParticleSystem::forceOverLifetime);
    type.Field("noise", &ParticleSystem::noise);
    type.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    type.Field("colorBySpeed", &ParticleSystem::colorBySpeed);
    type.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    type.Field("sizeBySpeed", &ParticleSystem::sizeBySpeed);
    type.Field("rotationOverLifetime", &ParticleSystem::rotationOverLifetime);
    type.Field("rotationBySpeed", &ParticleSystem::rotationBySpeed);
    type.Field("textureSheetAnimation", &ParticleSystem::textureSheetAnimation);
    type.Field("collision", &ParticleSystem::collision).Optional();
    type.Field("trigger", &ParticleSystem::trigger).Optional();
    type.Field("subEmitters", &ParticleSystem::subEmitters);
    type.Field("randomSeed", &ParticleSystem::m_randomSeed);
}

void ParticleSystem::OnCreate()
{
    sceneObject()->GetOrAddComponent<ParticleSystemRenderer>();
    // Listening from its waking to its end, also while it is disabled and so stopped: a pooled effect's systems are
    // enabled and disabled at each play, and a listener made anew each time came from the heap.
    m_advancing = Frame::On(Phase::Presentation).Subscribe([this] { Advance(); });
}

void ParticleSystem::OnEnabled()
{
    // Start and not Play, so that only this system begins; a child goes by its own playOnAwake.
    if (main.playOnAwake) {
        Start();
    }
}

void ParticleSystem::OnTeardown()
{
    m_advancing.Reset();
}

void ParticleSystem::OnDisabled()
{
    m_simulation.StopEmitting();
    m_simulation.Clear();
    // Set here and not through Finish, so being disabled does not carry out the stop action.
    m_state = State::Stopped;
}

std::vector<Ref<ParticleSystem>> ParticleSystem::Family(WithChildren children)
{
    return children == WithChildren::Yes ? GetComponentsInChildren<ParticleSystem>() : std::vector{Ref(this)};
}

std::vector<Ref<ParticleSystem>> ParticleSystem::Emitters(WithChildren children)
{
    const std::vector<Ref<ParticleSystem>> family = Family(children);
    std::vector<Ref<ParticleSystem>> emitters = family;
    // Walks the untouched copy, so a system already struck off still strikes off its own
    // sub-emitters: if fire lists smoke and smoke lists ash, only fire is left. The system that
    // was called stays even if another lists it, so that it can be played by itself.
    for (const Ref<ParticleSystem> member : family) {
        for (const ParticleSubEmitter& entry : member->subEmitters) {
            std::erase_if(emitters, [&](Ref<ParticleSystem> other) { return other == entry.system && other != this; });
        }
    }
    return emitters;
}

void ParticleSystem::Play(WithChildren children)
{
    // Paused systems are passed over here and resumed below. The other way round, one that was
    // paused after its emission ended would look idle and be started afresh.
    for (const Ref<ParticleSystem> system : Emitters(children)) {
        if (!system->isPaused() && !system->isEmitting()) {
            system->Start();
        }
    }
    // The whole family, as Pause also halts sub-emitters, which Emitters leaves out.
    for (const Ref<ParticleSystem> system : Family(children)) {
        system->m_state = system->isPaused() ? State::Playing : system->m_state;
    }
}

void ParticleSystem::Pause(WithChildren children)
{
    for (const Ref<ParticleSystem> system : Family(children)) {
        system->m_state = system->isPlaying() ? State::Paused : system->m_state;
    }
}

void ParticleSystem::Stop(WithChildren children)
{
    for (const Ref<ParticleSystem> system : Family(children)) {
        system->m_simulation.StopEmitting();
        // Particles that are left need Advance to age them, so even a paused system goes back to
        // playing until they are gone.
        system->m_state = system->particles().empty() ? State::Stopped : State::Playing;
    }
}

void ParticleSystem::Clear(WithChildren children)
{
    for (const Ref<ParticleSystem> system : Family(children)) {
        system->m_simulation.Clear();
        // Asks the simulation, since isEmitting() is false during a pause: a paused system in
        // mid-emission stays paused, while one that had only particles left is now over.
        system->m_state = system->m_simulation.emitting() ? system->m_state : State::Stopped;
    }
}

void ParticleSystem::Simulate(float seconds, WithChildren children)
{
    Clear(children);
    for (const Ref<ParticleSystem> system : Emitters(children)) {
        system->Start();
        // These are seconds of the simulation, as simulationSpeed is applied only in Advance. A
        // looping, prewarmed system has already run one duration within Start, and this comes on
        // top.
        system->FastForward(seconds);
    }
    Pause(children);
}

void ParticleSystem::Emit(int32_t count)
{
    if (isActiveAndEnabled()) {
        // Must come first: it brings the simulation to the object's present place and sets a
        // stopped system playing, without which Advance would not move the new particles.
        Wake();
        m_simulation.Emit(count);
    }
}

bool ParticleSystem::IsAlive(WithChildren children)
{
    return std::ranges::any_of(Family(children), [](Ref<ParticleSystem> system) { return !system->isStopped(); });
}

void ParticleSystem::Start()
{
    if (!isActiveAndEnabled()) {
        return;
    }
    m_state = State::Playing;
    m_simulation.Restart(m_randomSeed ? *m_randomSeed : Service<EffectChance>().random.NextUInt64());
    if (main.loop && main.prewarm) {
        // Runs one whole cycle, so that a loop appears already under way. These steps also fire
        // sub-emitters and onParticleTrigger, so listeners may be called from within Start.
        FastForward(main.duration);
    }
}

/// Readies it for particles that come from outside its cycle.
void ParticleSystem::Wake()
{
    m_simulation.MoveTo(transform()->localToWorld());
    m_state = isStopped() ? State::Playing : m_state;
}

void ParticleSystem::FastForward(float seconds)
{
    // Equal steps that add up to `seconds`: 0.05 makes 1.5, rounded up to 2 steps of 0.025. Beyond
    // about 33 seconds the steps grow longer, not more numerous. Zero or less gives no step, and
    // so no division by zero.
    const int32_t steps = std::min(CeilToInt(seconds / kFastForwardStep), kMostFastForwardSteps);
    for (int32_t i = 0; i < steps; ++i) {
        Step(seconds / static_cast<float>(steps));
    }
}

void ParticleSystem::Advance()
{
    if (!isPlaying()) {
        return;
    }
    // Unscaled time is bounded so that a long hitch is not made up in one leap; the speed
    // multiplies after the bound.
    Step((main.useUnscaledTime ? std::min(Time::unscaledDelta(), Time::maxDelta()) : Time::delta()) *
         main.simulationSpeed);
    // Both are needed: an emitting system may be empty between bursts, and a sub-emitter that was
    // only woken does not emit by itself but has particles to see out.
    if (!m_simulation.emitting() && particles().empty()) {
        Finish();
    }
}

void ParticleSystem::Step(float deltaTime)
{
    m_simulation.MoveTo(transform()->localToWorld());
    if (collision.enabled || trigger.enabled) {
        ParticleSurroundings surroundings;
        if (collision.enabled) {
            surroundings.surfaces = [this](Vector3 from, Vector3 to, float radius) {
                return FindSurface(from, to, radius);
            };
        }
        if (trigger.enabled) {
            surroundings.inTrigger = [this](Vector3 position, float radius) { return InTrigger(position, radius); };
        }
        m_simulation.Step(deltaTime, &surroundings);
    } else {
        m_simulation.Step(deltaTime);
    }
    FireSubEmitters();
    // Held in a local, so the span stays valid even if a listener changes the system.
    if (const std::vector<ParticleTriggered> triggered = m_simulation.TakeTriggered(); !triggered.empty()) {
        onParticleTrigger.Raise(triggered);
    }
}

bool ParticleSystem::InTrigger(Vector3 position, float radius) const
{
    if (main.simulationSpace == ParticleSpace::Local) {
        position = transform()->localToWorld().MultiplyPoint(position);
    }
    return std::ranges::any_of(trigger.colliders, [&](const Ref<Collider>& collider) {
        return collider && collider->isActiveAndEnabled() && collider->DistanceTo(position) <= radius;
    });
}

std::optional<ParticleContact> ParticleSystem::FindSurface(Vector3 from, Vector3 to, float radius) const
{
    // Surfaces are in the world; particles of a local simulation go there and back.
    const bool local = main.simulationSpace == ParticleSpace::Local;
    const Matrix4x4 toWorld = transform()->localToWorld();
    if (local) {
        from = toWorld.MultiplyPoint(from);
        to = toWorld.MultiplyPoint(to);
    }
    std::optional<ParticleContact> found;
    if (collision.type == ParticleCollisionType::World) {
        const Vector3 way = to - from;
        const float distance = Length(way);
        if (distance > 0) {
            // The ray reaches `radius` further so that the particle's edge meets the surface, not
            // its centre. From 0 to 1 with a radius of 0.5, a wall at 1.2 is hit, and the centre
            // is put at 0.7.
            if (const std::optional<RaycastHit> hit =
                    Physics::Raycast(Ray(from, way), distance + radius, collision.collidesWith)) {
                found = ParticleContact{hit->point + hit->normal * radius, hit->normal};
            }
        }
    } else {
        for (const Ref<Transform>& plane : collision.planes) {
            if (!plane) {
                continue;
            }
            const Vector3 normal = Normalized(plane->rotation() * Vector3::Up());
            // How far the particle's edge is below the plane: with a floor at height 0, a radius
            // of 0.5 and an end at 0.2, it is 0.3, which lifts the centre to 0.5.
            const float depth = radius - Dot(to - plane->position(), normal);
            // Only on the way in: a particle that leaves the surface is left alone.
            if (depth > 0 && Dot(to - from, normal) <= 0) {
                found = ParticleContact{to + normal * depth, normal};
                // The next plane judges the corrected place; the normal handed back is that of the
                // last plane met.
                to = found->point;
            }
        }
    }
    if (found && local) {
        const Matrix4x4 toLocal = Inverse(toWorld);
        found->point = toLocal.MultiplyPoint(found->point);
        // Turned only by the rotation, so that the object's scale does not change the normal's
        // length.
        found->normal = Inverse(transform()->rotation()) * found->normal;
    }
    return found;
}

void ParticleSystem::FireSubEmitters()
{
    for (const ParticleEvent& event : m_simulation.TakeEvents()) {
        for (const auto& [system, type, probability] : subEmitters) {
            const bool fires = type == event.type && system && system != this && system->isActiveAndEnabled();
            // The chance is drawn only for an entry that matches, so the others leave the random
            // sequence as it was.
            if (fires && Service<EffectChance>().random.NextFloat() < probability) {
                system->Wake();
                // Only its bursts are emitted, at the event's place; the sub-emitter's own cycle
                // is not started.
                system->m_simulation.EmitBurstsAt(event.position);
            }
        }
    }
}

void ParticleSystem::Finish()
{
    m_state = State::Stopped;
    // Both actions take the whole object with its other components, so Advance calls this last.
    if (main.stopAction == ParticleStopAction::Disable) {
        sceneObject()->SetActive(false);
    } else if (main.stopAction == ParticleStopAction::Destroy) {
        Destroy(sceneObject());
    }
}

} // namespace Engine
