#pragma once

#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"

#include <string_view>

namespace DBConfig {
class Item;
}

namespace TansyGame {

class EquipItem;
class PopSafeBorderController;

/// A bubble with a name and a description, and perhaps an item.
class ItemInfoItem final : public Widget {
    ENGINE_TYPE(ItemInfoItem, Widget);

public:
    void SetInfo(Ref<Transform> target, std::string_view name, std::string_view des, Row<DBConfig::Item> item);

protected:
    void OnEnabled() override;

private:
    Ref<UIText> m_ItemName;
    Ref<UIText> m_ItemNumTitle;
    Ref<UIText> m_ItemDes;
    Ref<EquipItem> m_Item;
    Ref<PopSafeBorderController> m_PopSafeBorderController;
};

/// Explains something until the next touch. Opened with the node it hangs from, a name, a description and perhaps a row
/// of Item.
class ItemInfoWindow final : public UIWindow {
    ENGINE_TYPE(ItemInfoWindow, UIWindow);

protected:
    void OnAfterOpen() override;
    void OnFrame() override;

private:
    Ref<ItemInfoItem> m_ItemInfo;
    Ref<ItemInfoItem> m_TipsInfo;
    int32_t m_openedFrame = 0;
};

} // namespace TansyGame
