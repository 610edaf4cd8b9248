#pragma once

#include "engine/core/Event.h"
#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

/// The items the player owns, one tab for each kind of bag that shows; a tap on an item opens its window from the
/// bag. Opened from its lobby button.
class BagWindow final : public UIWindow {
    ENGINE_TYPE(BagWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    void ShowBag(int32_t bagType);
    void ShowCurrent() { ShowBag(m_CurBagType); }

    Ref<CommonList> m_ItemList;
    Ref<CommonList> m_ItemTypeList;
    Ref<SceneObject> m_ItemTypeListScrollView;
    int32_t m_CurBagType = 0;
};

} // namespace TansyGame
