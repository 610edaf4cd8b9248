#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Vector.h"
#include "game/tools/joystick/JoystickTarget.h"

namespace TansyGame {

/// The joystick's target in a battle. It does not move itself: each step of a drag is handed to the hero as the
/// position it would reach and the step to it, which the hero turns into its velocity; the hero moves the target along
/// as it goes, and the follow camera follows the target.
class JoystickUnitTarget final : public JoystickTarget {
    ENGINE_TYPE(JoystickUnitTarget, JoystickTarget);

public:
    /// The position the stick would move to, and the step to it.
    Event<Vector3, Vector3> onUpdatePosition;

    /// Raises the step toward `value`, unless the battle is paused.
    void SetPosition(Vector3 value) override;
    /// Moves the target itself, as the hero moves.
    void UpdatePosition(Vector3 pos);
    void OnDespawned() override;
};

} // namespace TansyGame
