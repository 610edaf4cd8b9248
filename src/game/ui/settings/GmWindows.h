#pragma once

#include "engine/ui/events/Handlers.h"
#include "game/ui/framework/UIWindow.h"

#include <vector>

namespace Engine {
class InputField;
}

namespace TansyGame {

/// The testers' floating button: it shows the game server's name, can be dragged anywhere, and a tap opens the
/// command window. The lobby opens it for an account whose game-master level is above 0.
class GMButton final : public UIWindow, public Engine::ClickHandler, public Engine::DragHandler {
    ENGINE_TYPE(GMButton, UIWindow);

public:
    bool isDragging() const { return dragging; }

    void OnPointerClick(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

protected:
    void OnAwake() override;
    void OnFirstFrame() override;

private:
    static void OpenCommands();

    Vector2 size;
    bool dragging = false;
    Ref<Button> btn;
    Ref<UIText> txtBtn;
};

/// The testers' commands: one row for each of the command table's, and the window's own three tools: every menu
/// unlocked, a pop-up push by its id, and the server's clock. Closing it brings the floating button back.
class GMWindow final : public UIWindow {
    ENGINE_TYPE(GMWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnFixedStep() override;

private:
    void UnlockSystem();
    void AdPush();

    Ref<Button> back;
    std::vector<int32_t> m_GMKeys;
    Ref<CommonList> m_ScrollRect;
    Ref<Button> m_UnlockSystem;
    Ref<UIText> m_serverTime;
    Ref<Button> m_AdPush;
    Ref<InputField> m_PushId;
};

} // namespace TansyGame
