#include "game/ui/framework/WindowCloseButton.h"

#include "engine/core/types/Fields.h"
#include "engine/ui/controls/Button.h"
#include "game/ui/framework/UIWindow.h"
#include "game/ui/widgets/UIExtension.h"

namespace TansyGame {

ENGINE_REGISTER(WindowCloseButton) {}

void WindowCloseButton::OnCreate()
{
    Wire();
}

void WindowCloseButton::Wire()
{
    if (std::exchange(m_wired, true)) {
        return;
    }
    const Ref<UIWindow> window = GetComponentInParent<UIWindow>(Inactive::Include);
    // A dialog shown outside a window, as the widget gallery shows each widget, has nothing to close.
    if (!window) {
        return;
    }
    UIExtension::OnClickSet(GetComponent<Button>(), [window] { window->Close(); });
}

} // namespace TansyGame
