/*
 * Puts the camera's edge boxes at the position in their shared camera record, working through the
 * entities in parallel.
 */
#include "game/battle/tiles/CameraBoundsColliders.h"

#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsComponents.h"

namespace TansyGame {

void UpdateCameraBoundsCollidersSystem::OnUpdate()
{
    Engine::EntityCommands& commands = world().fixedStepCommands();
    world().Query<>().ParallelForEach(
        [&commands](Engine::Entity entity, const CameraBoundsColliderData& bounds, Rook::Fix2D::Position2D& position) {
            if (const std::shared_ptr<const CameraInfo> camera = bounds.Camera.lock()) {
                position.Value = {camera->Position.x, camera->Position.y};
            } else {
                // Goes through the fixed step's commands, since the query is still walking the
                // entities.
                commands.Destroy(entity);
            }
        });
}

} // namespace TansyGame
