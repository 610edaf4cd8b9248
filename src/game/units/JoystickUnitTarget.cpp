#include "game/units/JoystickUnitTarget.h"

#include "engine/core/Time.h"
#include "engine/core/types/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/battle/session/BattleScene.h"

namespace TansyGame {

ENGINE_REGISTER(JoystickUnitTarget) {}

void JoystickUnitTarget::SetPosition(Vector3 value)
{
    if (BattleScene::valid() && BattleScene::sharedInstance()->isPaused()) {
        return;
    }
    const float step = m_speed * Time::delta();
    const Vector3 delta(m_dragDirection.x * step, m_dragDirection.y * step, 0);
    onUpdatePosition.Invoke(value, delta);
}

void JoystickUnitTarget::UpdatePosition(Vector3 pos)
{
    transform()->SetPosition(pos);
}

void JoystickUnitTarget::OnDespawned()
{
    onUpdatePosition.Clear();
}

} // namespace TansyGame
