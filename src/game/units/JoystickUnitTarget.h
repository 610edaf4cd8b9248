#pragma once

#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "game/Game.h"
#include "kit/base/collections/BetterEvent.h"

namespace TansyGame {

/// The joystick's target in a battle. It does not move itself: each step of the stick is handed to the hero as a
/// position and a step, which the hero turns into its velocity, and the hero moves the target along as it goes.
// TODO(JoystickTarget): derive from the joystick's target, which then supplies the drag direction, the speed and the
// stop event, and raises SetPosition every frame of a drag.
class JoystickUnitTarget final : public Behaviour {
    ENGINE_TYPE(JoystickUnitTarget, Behaviour);

public:
    /// The position the stick would move to, and the step to it.
    BetterEvent<Vector3, Vector3> onUpdatePosition;
    BetterEvent<Vector3> onStop;

    /// Raises the step toward `value`, unless the battle is paused.
    void SetPosition(Vector3 value);
    /// Moves the target itself, as the hero moves.
    void UpdatePosition(Vector3 pos);
    void OnDespawned();

    /// World units a second.
    float speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    Vector2 dragDirection() const { return m_dragDirection; }
    void SetDragDirection(Vector2 dir) { m_dragDirection = dir; }

private:
    float m_speed = 4;
    Vector2 m_dragDirection;
};

} // namespace TansyGame
