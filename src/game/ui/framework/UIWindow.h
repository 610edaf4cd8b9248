#pragma once

#include "engine/core/Event.h"
#include "game/ui/framework/Window.h"

namespace GOUtility {
class GOU_VFXPlayer;
}

// What windows commonly hold. Their source files get the definitions from "game/ui/UI.h".
namespace Engine {
class Button;
class Image;
class InputField;
class ScrollView;
class Slider;
class Toggle;
} // namespace Engine

namespace TansyGame {

class CommonList;
class LoopList;
class UIText;

/// The base of the game's windows. It fills its layer, and what a hook throws is logged without stopping the window.
/// An override of a hook need not call this class's version.
class UIWindow : public Window {
    ENGINE_TYPE(UIWindow, Window);

public:
    /// Does nothing unless the window is opening or open.
    void Close();

    /// The window's effect player, added on first use. Its bound effects stop when the window has closed.
    Ref<GOUtility::GOU_VFXPlayer> vfxPlayer();

    /// Keeps what the window hears while it is open: the subscription ends as the window begins to close, before
    /// `OnBeforeClose`, or as it is destroyed, before `OnDispose`. Take it in `OnBeforeOpen` or later. What it keeps
    /// with the behaviour's `WhileAlive` and `WhileEnabled` ends before `OnDispose` too.
    void WhileOpen(Subscription subscription);

protected:
    // Around the transitions.
    virtual void OnBeforeOpen() {}
    virtual void OnAfterOpen() {}
    virtual void OnBeforeClose() {}
    virtual void OnAfterClose() {}
    /// The instance is destroyed, perhaps while it is open. Not called on a window that never opened.
    virtual void OnDispose() {}

private:
    void OnInvokeBeforeOpen() final;
    void OnInvokeAfterOpen() final;
    void OnInvokeBeforeClose() final;
    void OnInvokeAfterClose() final;
    void OnTeardown() final;

    void FixSize();
    void CheckSafeArea();

    /// Whether the first opening on a 9:16 screen raises the top edge by `m_safeSize`.
    bool m_isAdaptive = false;
    float m_safeSize = 120;

    std::vector<Subscription> m_whileOpen;
};

} // namespace TansyGame
