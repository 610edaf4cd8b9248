#pragma once

#include "engine/core/Delegate.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/events/Handlers.h"
#include "game/Game.h"

namespace TansyGame {

/// Reacts to a tap, and lets what lies beneath it have the tap too.
class UIPenetrationEventHandler final : public Behaviour, public ClickHandler {
    ENGINE_TYPE(UIPenetrationEventHandler, Behaviour);

public:
    void OnClickSet(Delegate<> onClick) { m_onClick = std::move(onClick); }
    void OnPointerClick(const PointerEvent& event) override;

private:
    Delegate<> m_onClick;
};

/// Gives a click that `receiver` has had to the next object under the pointer.
void PassClick(const PointerEvent& event, Ref<SceneObject> receiver);

} // namespace TansyGame
