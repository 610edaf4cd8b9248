#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"

#include <vector>

namespace DBConfig {
class Item;
class OptionalDrop;
} // namespace DBConfig

namespace TansyGame {

class EquipItem;
class SelectMoreItemWindow;

namespace Msg {
struct ItemSelect;
}

/// One item: its cell, name, description and count held, the way to where it can be had, and, opened from the bag,
/// its use with a count to choose. Opened with the item's row and whether it comes from the bag.
class ItemUseBaseWindow : public UIWindow {
    ENGINE_TYPE(ItemUseBaseWindow, UIWindow);

public:
    int32_t selectCount() const { return m_SelectCount; }

protected:
    void OnBeforeOpen() override;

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
};

/// A box: the item's block, and what it holds.
class ItemBoxUseWindow final : public ItemUseBaseWindow {
    ENGINE_TYPE(ItemBoxUseWindow, ItemUseBaseWindow);

protected:
    void OnBeforeOpen() override;

private:
    Ref<CommonList> m_ItemList;
};

/// A choice chest: its block, and each option with how many of the held chests go to it; the use opens them all in
/// one request. Opened from the bag with the chest's row.
class SelectMoreItemWindow final : public ItemUseBaseWindow {
    ENGINE_TYPE(SelectMoreItemWindow, ItemUseBaseWindow);

public:
    /// An option's count changed: the total and the chests left are shown again.
    void SelectItemNum(int32_t id, int32_t num);
    /// The chests given to options so far.
    int32_t GetSelectNum() const { return m_SelectCount; }
    /// The options with a count, in the order they were first counted.
    OrvenKit::List<Shared<Msg::ItemSelect>> GetSelectItem() const;

protected:
    void OnBeforeOpen() override;
    void OnBuyClick() override;

private:
    void SetOptionContent(Row<DBConfig::Item> itemCfg);
    void GetOptionList(int32_t optionGroup);

    Ref<CommonList> m_ItemList;
    OrvenKit::Dictionary<int32_t, int32_t> m_SelectedItemNums;
    std::vector<Row<DBConfig::OptionalDrop>> m_List;
};

/// One option of a choice chest: its item, name and held count, and how many chests go to it, which its buttons and
/// its field move within what the window leaves.
class ItemSelectItemComponent final : public Widget {
    ENGINE_TYPE(ItemSelectItemComponent, Widget);

public:
    void SetItemData(Row<DBConfig::OptionalDrop> cfg, int32_t mainItemId, Ref<SelectMoreItemWindow> window);

    int32_t selectedNum() const { return m_SelectedNum; }
    /// Tells the bound window, and writes the count into the field unless it reads so already.
    void SetSelectedNum(int32_t value);

private:
    /// The most this option may take: what it has, and the chests that no option has.
    int32_t Most() const;
    void OnCountTyped(const std::string& text);

    Ref<EquipItem> m_Item;
    Ref<UIText> m_ItemName;
    Ref<UIText> m_OwnNum;
    Ref<InputField> m_InputFieldSelectCount;
    Ref<Button> m_BtnLess;
    Ref<Button> m_BtnAdd;
    Ref<Button> m_BtnLess10;
    Ref<Button> m_BtnAdd10;
    Ref<Button> m_BtnMax;
    int32_t m_SelectedNum = 0;
    int32_t m_ItemId = 0;
    int32_t m_mainItemId = 0;
    Ref<SelectMoreItemWindow> m_Window;
};

} // namespace TansyGame
