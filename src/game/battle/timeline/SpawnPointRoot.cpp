/*
 * Indexes the root's children once, at construction, by the integer each is named with; lookups
 * then read the child's position at the time of the call, so moving points stay current but
 * children added later are not found.
 */
#include "game/battle/timeline/SpawnPointRoot.h"

#include "engine/core/Text.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace TansyGame {

SpawnPointRoot::SpawnPointRoot(Engine::Ref<Engine::Transform> root) : root(root)
{
    if (!root) {
        return;
    }
    for (int32_t i = 0; i < root->childCount(); ++i) {
        const Engine::Ref<Engine::Transform> child = root->child(i);
        // Children whose names do not parse as an integer are skipped.
        if (const std::optional<int32_t> id = Engine::Text::ParseInt32(child->sceneObject()->name())) {
            childPoints.TryAdd(*id, child);
        }
    }
}

bool SpawnPointRoot::GetChildPoint(int32_t id, Engine::Vector3& pos) const
{
    if (const Engine::Ref<Engine::Transform>* child = childPoints.Find(id); child && *child) {
        pos = (*child)->position();
        return true;
    }
    pos = position();
    return false;
}

Engine::Vector3 SpawnPointRoot::position() const
{
    // Without a root this gives the zero vector, which a failed lookup then writes to `pos`.
    return root ? root->position() : Engine::Vector3{};
}

} // namespace TansyGame
