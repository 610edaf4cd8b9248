/*
 * Keeps a shared list of worlds and steps each of them from the frame loop's simulation and
 * presentation phases. Disposed worlds are passed over by the lookups, and dropped from the list
 * at the start of the next simulation.
 */
#include "engine/entities/EntityWorlds.h"

#include "engine/core/Frame.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

bool IsDisposed(const Shared<EntityWorld>& world)
{
    return world->IsDisposed();
}

} // namespace

EntityWorlds::EntityWorlds()
    : m_simulation(Frame::On(Phase::Simulation).Subscribe([this] { Simulate(); })),
      m_presentation(Frame::On(Phase::Presentation).Subscribe([this] { Present(); }))
{}

EntityWorlds::~EntityWorlds()
{
    // Walks a copy that shares ownership, so a system's OnDestroy may create a world without
    // disturbing the loop.
    for (const Shared<EntityWorld>& world : All()) {
        world->Dispose();
    }
}

Shared<EntityWorld> EntityWorlds::Create(std::string name)
{
    Shared<EntityWorld> world = MakeShared<EntityWorld>(std::move(name));
    world->SetFixedTimeStep(Time::fixedDelta());
    world->SetMaximumDeltaTime(Time::maxDelta());
    m_worlds.push_back(world);
    return world;
}

Shared<EntityWorld> EntityWorlds::defaultWorld() const
{
    // New worlds are appended, so searching from the back meets the newest first.
    const auto newest = std::find_if_not(m_worlds.rbegin(), m_worlds.rend(), IsDisposed);
    return newest == m_worlds.rend() ? nullptr : *newest;
}

std::vector<Shared<EntityWorld>> EntityWorlds::All() const
{
    std::vector<Shared<EntityWorld>> worlds = m_worlds;
    std::erase_if(worlds, IsDisposed);
    return worlds;
}

// A system may create or dispose a world, so both walk by index, and worlds are let go only between the walks.
void EntityWorlds::Simulate()
{
    std::erase_if(m_worlds, IsDisposed);
    // The size is read anew on each pass, so a world created by a system during the walk is
    // simulated in the same frame.
    for (size_t i = 0; i < m_worlds.size(); ++i) {
        m_worlds[i]->Simulate(Time::delta());
    }
}

void EntityWorlds::Present()
{
    for (size_t i = 0; i < m_worlds.size(); ++i) {
        m_worlds[i]->Present();
    }
}

} // namespace Engine
