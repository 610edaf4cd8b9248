/*
 * Keeps a list of callbacks per phase and runs a phase's list on request; running leaves the list
 * in place until `Clear`.
 */
#include "fix2d/world/PhysicsCallbacks.h"

#include "engine/core/Log.h"

namespace Rook::Fix2D {

void PhysicsCallbacks::Enqueue(Phase phase, Callback callback)
{
    m_callbacks.at(static_cast<size_t>(phase)).push_back(std::move(callback));
}

void PhysicsCallbacks::RunCallbacksForPhase(Phase phase, PhysicsWorld& world) const
{
    // A copy, since a callback may enqueue another.
    const std::vector<Callback> callbacks = m_callbacks.at(static_cast<size_t>(phase));
    for (const Callback& callback : callbacks) {
        // Guarded one by one, so that a throwing callback does not stop those after it.
        Engine::Guard([&] { callback(world); });
    }
}

void PhysicsCallbacks::Clear()
{
    for (std::vector<Callback>& callbacks : m_callbacks) {
        callbacks.clear();
    }
}

} // namespace Rook::Fix2D
