#pragma once

#include "engine/ui/events/Handlers.h"
#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

/// A window that closes at a tap outside its target area, and passes a tap inside it on to what lies beneath.
class UIPointerClickWindow : public UIWindow, public ClickHandler {
    ENGINE_TYPE(UIPointerClickWindow, UIWindow);

public:
    void OnPointerClick(const PointerEvent& event) override;

private:
    Ref<SceneObject> m_RacastTargetObj;
};

} // namespace TansyGame
