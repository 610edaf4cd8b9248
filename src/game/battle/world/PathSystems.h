#pragma once

#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Vector.h"
#include "engine/entities/EntitySystem.h"

namespace TansyGame::ECS {

/// Turns homing missiles toward their target inside their homing window, at most their angle at each aim.
class MoveToTargetSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

/// Flies lobbed missiles along an arc in a space of their own, whose height the tilted camera shows as a shift on the
/// battle's plane.
class MoveWithParabolaSystem final : public Engine::EntitySystem {
public:
    static constexpr float CAMERA_Z = 10;

    /// One step seen through a camera with these matrices.
    void Fly(const Engine::Matrix4x4& worldToCamera, const Engine::Matrix4x4& cameraToWorld);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Engine::Matrix4x4 m_rotateXMatrix;
    Engine::Matrix4x4 m_moveZMatrix;
};

/// Makes experience pickups near the player jump away and then fly in, and collects them on arrival.
class ExpMoveSystem final : public Engine::EntitySystem {
public:
    /// One step, with the player at `player` and drawing pickups in from `radius`.
    void Attract(Engine::Vector2 player, float radius);

protected:
    void OnUpdate() override;
};

/// Flies dropped items to their point and ends them there.
class ItemMoveToTargetSystem final : public Engine::EntitySystem {
protected:
    void OnUpdate() override;
};

} // namespace TansyGame::ECS
