/*
 * Turns a stick drag into a step raised to listeners, while the target itself moves only through
 * `UpdatePosition`.
 */
#include "game/units/JoystickUnitTarget.h"

#include "engine/core/Time.h"
#include "engine/core/types/Fields.h"
#include "game/battle/session/BattleScene.h"

namespace TansyGame {

ENGINE_REGISTER(JoystickUnitTarget) {}

void JoystickUnitTarget::SetPosition(Vector3 value)
{
    if (const Ref<BattleScene> scene = BattleScene::Current(); scene && scene->isPaused()) {
        return;
    }
    // With speed 3.5 and a frame of 0.02 s, a drag direction of length 1 gives a step of 0.07.
    const float step = m_speed * Time::delta();
    const Vector2 dir = dragDirection();
    onUpdatePosition.Raise(value, Vector3(dir.x * step, dir.y * step, 0));
}

void JoystickUnitTarget::UpdatePosition(Vector3 pos)
{
    JoystickTarget::SetPosition(pos);
}

void JoystickUnitTarget::OnDespawned()
{
    JoystickTarget::OnDespawned();
    onUpdatePosition.Clear();
}

} // namespace TansyGame
