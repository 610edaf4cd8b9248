#pragma once

#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

class CommonList;
class EquipItem;
class UIText;

/// Where an item can be had: the item with the count held, its description or how many are missing, and a row with
/// a button for each feature that gives it. Opened with the `Item` row and, when something is short, the count
/// needed and the count held.
class ResGetWayWindow final : public UIWindow {
    ENGINE_TYPE(ResGetWayWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    Ref<UIText> m_Title;
    Ref<UIText> m_Tips;
    Ref<CommonList> m_GetWayList;
    Ref<EquipItem> m_Item;
};

} // namespace TansyGame
