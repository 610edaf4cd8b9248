/*
 * Runs a system's update, stamping it with the world's version, and lets a group, itself a system,
 * update its members through the same path.
 */
#include "engine/entities/EntitySystem.h"

#include "engine/core/Log.h"
#include "engine/entities/EntityWorld.h"

#include <algorithm>

namespace Engine {

void EntitySystem::Update()
{
    if (!m_enabled || m_world->IsDisposed()) {
        return;
    }
    const uint64_t version = m_world->version();
    Guard([this] { OnUpdate(); });
    // Keeps the version from before the update, so that what later systems write, after the
    // advance, compares as newer.
    m_lastVersion = version;
    m_world->AdvanceVersion();
}

float EntitySystem::deltaTime() const
{
    return m_world->time().delta;
}

void SystemGroup::Add(EntitySystem& system)
{
    if (std::ranges::find(m_members, &system) == m_members.end()) {
        m_members.push_back(&system);
    }
}

void SystemGroup::Remove(EntitySystem& system)
{
    std::ranges::replace(m_members, &system, nullptr);
}

void SystemGroup::OnUpdate()
{
    ++m_updating;
    for (size_t i = 0; i < m_members.size(); ++i) {
        if (m_members[i]) {
            m_members[i]->Update();
        }
    }
    // Only the outermost of nested updates compacts the list, since erasing earlier would shift
    // the indices still being walked.
    if (--m_updating == 0) {
        std::erase(m_members, nullptr);
    }
}

} // namespace Engine
