#pragma once

#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"

#include <vector>

namespace DBConfig {
class OptionalDrop;
class OptionalItem;
} // namespace DBConfig

namespace TansyGame {

class CommonList;
class UIText;

/// Sets the choices of a pack of the shop that offers one or two: for each position, one option of that position's
/// group. The choice stays with the shop's manager until the pack is bought; nothing is sent. Opened with the
/// `OptionalItem` row.
class SelectRewardWindow final : public UIWindow {
    ENGINE_TYPE(SelectRewardWindow, UIWindow);

public:
    /// The groups of the pack's positions: its columns of options that name one, in order.
    static std::vector<int32_t> PositionGroups(const DBConfig::OptionalItem& cfg);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    void SetSelectItemNum();
    /// The column of the pack, 0 for its first and 1 for its second, whose group a position offers.
    size_t ColumnOf(size_t position) const;
    void GetItems(int32_t index);
    bool IsSelected(int32_t selectId) const;
    void OnClickSelectItemPos(int32_t index);
    void SelectedItem(const DBConfig::OptionalDrop& item);
    void RefreshSelectItem();
    void SetItemList();
    void SetSelectItem(int32_t index);
    void Confirm();

    Ref<Button> m_BtnOk;
    Ref<CommonList> m_SelectItemList;
    Ref<CommonList> m_ItemList;
    Ref<UIText> m_ItemDesc;

    int32_t m_CurSelectPos = 0;
    std::vector<int32_t> m_SelectedIndex;
    std::vector<Row<DBConfig::OptionalDrop>> m_Items;
    Row<DBConfig::OptionalItem> m_OptionalItemCfg;
};

} // namespace TansyGame
