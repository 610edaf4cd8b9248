#include "game/ui/framework/WindowCloseButton.h"

#include "engine/core/types/Fields.h"
#include "engine/ui/controls/Button.h"
#include "game/ui/framework/UIWindow.h"
#include "game/ui/widgets/UIExtension.h"

namespace TansyGame {

ENGINE_REGISTER(WindowCloseButton) {}

void WindowCloseButton::OnCreate()
{
    const Ref<UIWindow> window = GetComponentInParent<UIWindow>(Inactive::Include);
    UIExtension::OnClickSet(GetComponent<Button>(), [window] { window->Close(); });
}

} // namespace TansyGame
