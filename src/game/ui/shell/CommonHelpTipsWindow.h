#pragma once

#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

/// A help text. Opened by CommonUtils::OpenHelpWindow with the text ids of its title and its body.
class CommonHelpTipsWindow final : public UIWindow {
    ENGINE_TYPE(CommonHelpTipsWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    Ref<UIText> m_Title;
    Ref<UIText> m_Tips;
};

} // namespace TansyGame
