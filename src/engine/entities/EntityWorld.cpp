/*
 * Drives one world's frame and owns its systems from creation to destruction. Simulation first
 * catches up on fixed steps, each with its own time and command playback, then runs the frame's
 * groups under the frame's time. A system taken out in mid-frame is parked, and freed only after
 * the groups have returned.
 */
#include "engine/entities/EntityWorld.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

namespace Engine {
namespace {

// Keeps the fixed step above zero, without which the catch-up loop in Simulate would not end.
constexpr float kShortestFixedStep = 0.0001f;

} // namespace

EntityWorld::EntityWorld(std::string name) : m_name(std::move(name))
{
    // The groups are plain members that never pass through Adopt, so they get their world here;
    // their Update reads it.
    for (SystemGroup* group : {&m_fixedStep, &m_simulation, &m_lateSimulation, &m_presentation}) {
        group->m_world = this;
    }
}

EntityWorld::~EntityWorld()
{
    Dispose();
}

void EntityWorld::SetFixedTimeStep(float seconds)
{
    m_fixedTimeStep = std::max(kShortestFixedStep, seconds);
}

void EntityWorld::Simulate(float deltaTime)
{
    const float delta = std::min(deltaTime, m_maximumDeltaTime);
    const WorldTime frame{m_time.elapsed + static_cast<double>(delta), delta};

    // Time short of a full step carries over. With steps of 1/60 s, a first frame of 0.04 s runs
    // two, up to about 0.033 s, and the next falls due at 0.05 s.
    while (m_lastFixedStepTime + static_cast<double>(m_fixedTimeStep) <= frame.elapsed) {
        m_lastFixedStepTime += static_cast<double>(m_fixedTimeStep);
        m_time = {m_lastFixedStepTime, m_fixedTimeStep};
        m_fixedStep.Update();
        m_fixedStepCommands.Playback(*this);
    }

    // The fixed steps overwrote the time, so the frame's own is put back before the other groups
    // read it.
    m_time = frame;
    m_simulation.Update();
    m_lateSimulation.Update();
    m_commands.Playback(*this);
    m_destroyedSystems.clear();
}

void EntityWorld::Present()
{
    m_presentation.Update();
    m_destroyedSystems.clear();
}

bool EntityWorld::DestroySystem(std::type_index type)
{
    const auto found = m_systemsByType.find(type);
    if (m_disposed || found == m_systemsByType.end()) {
        return false;
    }
    EntitySystem* const system = found->second;
    // Unlisted before OnDestroy runs, so a lookup from there no longer finds the system.
    m_systemsByType.erase(found);
    for (SystemGroup* group : {&m_fixedStep, &m_simulation, &m_lateSimulation, &m_presentation}) {
        group->Remove(*system);
    }
    // Groups may themselves be systems of this world, and would otherwise keep a dangling pointer
    // once the object is freed.
    for (const auto& other : m_systems) {
        if (auto* group = dynamic_cast<SystemGroup*>(other.get())) {
            group->Remove(*system);
        }
    }
    const auto owned = std::ranges::find(m_systems, system, &std::unique_ptr<EntitySystem>::get);
    m_destroyedSystems.push_back(std::move(*owned));
    m_systems.erase(owned);
    Guard([&] { system->OnDestroy(); });
    return true;
}

void EntityWorld::Dispose()
{
    // The flag is set first, so a call from within OnDestroy, or the destructor after an explicit
    // call, does nothing more. The objects stay allocated, as one of them may be the caller.
    if (std::exchange(m_disposed, true)) {
        return;
    }
    for (size_t i = m_systems.size(); i-- > 0;) {
        Guard([&] { m_systems[i]->OnDestroy(); });
    }
}

EntitySystem& EntityWorld::Adopt(std::type_index type, std::unique_ptr<EntitySystem> system)
{
    // Listed before it is told, so that two systems may ask for each other while they are created.
    EntitySystem& adopted = *m_systems.emplace_back(std::move(system));
    m_systemsByType.emplace(type, &adopted);
    adopted.m_world = this;
    adopted.OnCreate();
    return adopted;
}

} // namespace Engine
