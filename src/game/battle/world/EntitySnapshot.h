#pragma once

#include "engine/entities/Entity.h"
#include "engine/entities/EntityQuery.h"

#include <algorithm>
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

} // namespace TansyGame::ECS
