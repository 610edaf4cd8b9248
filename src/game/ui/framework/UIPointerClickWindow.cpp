/*
 * Decides by a raycast at the tap's position whether the window closes or hands the click on.
 */
#include "game/ui/framework/UIPointerClickWindow.h"

#include "engine/core/types/Fields.h"
#include "engine/ui/events/EventSystem.h"
#include "game/ui/widgets/UIPenetrationEventHandler.h"

#include <algorithm>

namespace TansyGame {

ENGINE_REGISTER(UIPointerClickWindow)
{
    ENGINE_FIELDS(m_RacastTargetObj);
}

void UIPointerClickWindow::OnPointerClick(const PointerEvent& event)
{
    const std::vector<Ref<SceneObject>> hits = EventSystem::RaycastAll(event.position);
    // Only the target node itself counts; a hit on its child alone closes the window.
    if (std::ranges::find(hits, m_RacastTargetObj) == hits.end()) {
        Close();
    } else {
        PassClick(event, sceneObject());
    }
}

} // namespace TansyGame
