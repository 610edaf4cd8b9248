#pragma once

#include "engine/entities/Entity.h"
#include "engine/entities/EntityQuery.h"
#include "engine/entities/EntitySystem.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace TansyGame::ECS {

/// The query's entities, for a walk that makes structural changes, into a list that a system keeps from frame to
/// frame. A list too short takes the room of the query's tables at once, so that it grows only when they do, rather
/// than by steps as a crowd comes in.
inline void SnapshotEntities(const Engine::EntityQuery& query, std::vector<Engine::Entity>& into)
{
    into.clear();
    query.ForEachChunk([&](const Engine::EntityChunk& chunk) {
        if (into.size() + chunk.size() > into.capacity()) {
            into.reserve(std::max(query.Room(), into.size() + chunk.size()));
        }
        into.insert(into.end(), chunk.entities().begin(), chunk.entities().end());
    });
}

/// A system whose walk makes structural changes, and so goes over a snapshot of its query's entities, kept from frame
/// to frame. No query finds more entities than the world's list holds: the battle gives every such system of its world
/// that room as it makes the crowd's (`GameWorld::MakeRoomForTheSnapshots`), so that the frame in which a kind's
/// entities first come, or come in greater numbers than ever, takes nothing from the heap.
class SnapshotSystem : public Engine::EntitySystem {
public:
    /// Room for `entities` in the snapshot and in what the system lists beside it, entity by entity.
    virtual void MakeRoom(size_t entities) { m_snapshot.reserve(entities); }

protected:
    /// The query's entities as they are now, in the list that the next call overwrites.
    const std::vector<Engine::Entity>& Snapshot(const Engine::EntityQuery& query)
    {
        SnapshotEntities(query, m_snapshot);
        return m_snapshot;
    }

private:
    std::vector<Engine::Entity> m_snapshot;
};

} // namespace TansyGame::ECS
