#include "game/ui/widgets/UIPenetrationEventHandler.h"

#include "engine/core/types/Register.h"
#include "engine/ui/events/EventSystem.h"
#include "kit/base/logging/UDebug.h"

#include <algorithm>

namespace TansyGame {

ENGINE_REGISTER(UIPenetrationEventHandler) {}

void UIPenetrationEventHandler::OnPointerClick(const PointerEvent& event)
{
    m_onClick();
    UDebug::Log("OnPointerClick");
    PassClick(event, sceneObject());
}

void PassClick(const PointerEvent& event, Ref<SceneObject> receiver)
{
    const std::vector<Ref<SceneObject>> hits = EventSystem::RaycastAll(event.position);
    // The click only ever travels downwards, so that two objects that pass clicks on cannot play ball with it.
    const auto current = std::ranges::find(hits, event.target);
    const auto next = current == hits.end() ? hits.begin() : current + 1;
    if (next == hits.end()) {
        return;
    }
    const Ref<SceneObject> handler = EventSystem::FindHandler<ClickHandler>(*next);
    if (handler != receiver) {
        PointerEvent passed = event;
        passed.target = *next;
        EventSystem::Send(handler, &ClickHandler::OnPointerClick, passed);
    }
}

} // namespace TansyGame
