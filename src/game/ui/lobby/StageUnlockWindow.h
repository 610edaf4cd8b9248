#pragma once

#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

/// Announces a campaign stage that has just opened. Opened with the stage's id.
class StageUnlockWindow final : public UIWindow {
    ENGINE_TYPE(StageUnlockWindow, UIWindow);

protected:
    void OnBeforeOpen() override;
    void OnBeforeClose() override;

private:
    Ref<UIText> m_MapDesc;
    Ref<Image> m_StageIcon;
};

} // namespace TansyGame
