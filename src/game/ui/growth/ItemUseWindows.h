#pragma once

#include "engine/core/Event.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"

namespace DBConfig {
class Item;
}

namespace TansyGame {

class EquipItem;

/// One item: its cell, name, description and count held, the way to where it can be had, and, opened from the bag,
/// its use with a count to choose. Opened with the item's row and whether it comes from the bag.
class ItemUseBaseWindow : public UIWindow {
    ENGINE_TYPE(ItemUseBaseWindow, UIWindow);

public:
    int32_t selectCount() const { return m_SelectCount; }

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnAfterClose() override;

    /// Binds the use button: a jump where the row names one, else the use of the chosen count.
    virtual void OnBuyClick();
    /// Fills the item's block.
    void SetItemInfo(Row<DBConfig::Item> row);

    Ref<EquipItem> m_Items;
    Ref<UIText> m_ItemName;
    Ref<UIText> m_OwnNum;
    Ref<UIText> m_ItemDes;
    Ref<Button> m_BtnUse;
    Ref<SceneObject> m_UseNode;
    Ref<SceneObject> m_SelectNumNode;
    Ref<Button> m_BtnClose;
    Ref<Button> m_BtnGo;
    Ref<Button> m_BtnLess;
    Ref<Button> m_BtnAdd;
    Ref<Button> m_BtnMax;
    Ref<InputField> m_InputUseCount;
    int32_t m_SelectCount = 1;
    Row<DBConfig::Item> m_MainItemCfg;

private:
    void SetCount(int32_t count);
    void OnCountTyped(const std::string& text);

    int32_t m_owned = 0;
    Engine::Subscription m_itemUse;
};

/// A box: the item's block, and what it holds.
class ItemBoxUseWindow final : public ItemUseBaseWindow {
    ENGINE_TYPE(ItemBoxUseWindow, ItemUseBaseWindow);

protected:
    void OnBeforeOpen() override;

private:
    Ref<CommonList> m_ItemList;
};

} // namespace TansyGame
