#pragma once

#include "engine/entities/Entity.h"
#include "engine/entities/EntityQuery.h"

#include <vector>

namespace TansyGame::ECS {

/// The query's entities, for a walk that makes structural changes, into a list that a system keeps from frame to
/// frame: once it has grown to the crowd, taking the snapshot allocates nothing.
inline void SnapshotEntities(const Engine::EntityQuery& query, std::vector<Engine::Entity>& into)
{
    into.clear();
    query.ForEachChunk([&into](const Engine::EntityChunk& chunk) {
        into.insert(into.end(), chunk.entities().begin(), chunk.entities().end());
    });
}

} // namespace TansyGame::ECS
