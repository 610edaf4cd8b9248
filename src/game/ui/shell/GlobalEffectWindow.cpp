/*
 * Each press of the pointer clones the click effect under this window at the touched point, and
 * the clone is destroyed when its sequence ends.
 */
#include "game/ui/shell/GlobalEffectWindow.h"

#include "engine/animation/Sequencer.h"
#include "engine/input/Input.h"
#include "game/ui/UI.h"

namespace TansyGame {

ENGINE_REGISTER(GlobalEffectWindow)
{
    ENGINE_FIELDS(m_ClickEffect);
}

void GlobalEffectWindow::OnFrame()
{
    if (!Input::WasPointerPressed()) {
        return;
    }
    // A press that has no local point gets no effect.
    if (const std::optional<Vector2> point = rectTransform()->ScreenToLocal(Input::pointerPosition())) {
        const Ref<SceneObject> effect = m_ClickEffect->sceneObject()->CloneUnder(transform());
        effect->transform()->SetLocalPosition(*point);
        effect->SetActive(true);
        effect->GetComponent<Sequencer>()->Replay([effect] { Destroy(effect); });
    }
}

} // namespace TansyGame
