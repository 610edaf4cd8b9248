#pragma once

#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

/// Asks whether one item may be spent in place of another: what is given, what it stands for and how many. Opened
/// with the item given, the item received, the count, and the actions of yes and of no (either may be empty).
class ItemChangeConfirmWindow final : public UIWindow {
    ENGINE_TYPE(ItemChangeConfirmWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    void Answer(int32_t argument);

    Ref<UIText> m_TipsContent;
    Ref<Button> m_BtnYes;
    Ref<Button> m_BtnNo;
    Ref<Transform> m_ItemFrom;
    Ref<Transform> m_ItemTo;
};

} // namespace TansyGame
