#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Vector.h"
#include "game/Game.h"
#include "kit/base/collections/Dictionary.h"

#include <cstdint>

namespace Engine {
class Transform;
}

namespace TansyGame {

/// The numbered spawn points of a battle: the children of one object, named by their numbers. The battle scene puts
/// the object under the player, so the points travel with the player.
class SpawnPointRoot {
public:
    explicit SpawnPointRoot(Engine::Ref<Engine::Transform> root);

    /// The world position of point `id` and true; the root's position and false when there is no such point.
    bool GetChildPoint(int32_t id, Engine::Vector3& pos) const;
    Engine::Vector3 position() const;

    Engine::Ref<Engine::Transform> root;
    /// The first child of each number.
    OrvenKit::Dictionary<int32_t, Engine::Ref<Engine::Transform>> childPoints;
};

} // namespace TansyGame
