#pragma once

#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/List.h"

#include <string>
#include <string_view>

namespace DBConfig {
class OptionalItem;
}

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace TansyGame::Msg {
struct Item;
struct MailInfo;
} // namespace TansyGame::Msg

namespace TansyGame {

class BtnCost;
class CommonList;
class UIText;

/// An item's icon with "x" and a count.
class SimpleItem final : public Widget {
    ENGINE_TYPE(SimpleItem, Widget);

public:
    void SetData(int32_t id, int32_t num);

private:
    Ref<Image> m_Icon;
    Ref<UIText> m_Num;
};

/// A cell that remembers its place in a list.
class ItemData final : public Widget {
    ENGINE_TYPE(ItemData, Widget);

public:
    void SetIndex(int32_t index) { m_index = index; }
    int32_t GetIndex() const { return m_index; }

private:
    int32_t m_index = 0;
};

/// One mail of the mailbox: its title, date and time left, dimmed once read, or once collected when it brings items.
/// Pressed, it is marked read and opens in full.
class MailItem final : public Widget {
    ENGINE_TYPE(MailItem, Widget);

public:
    void SetMailData(Shared<Msg::MailInfo> mail);
    /// "@<id>" is a text id; "@" and anything else is no title at all; any other title is shown as it is.
    static std::string TitleOf(std::string_view title);

protected:
    void OnCreate() override;

private:
    Ref<Image> m_MailIcon;
    Ref<UIText> m_MailName;
    Ref<UIText> m_MailDate;
    Ref<UIText> m_DeleteTime;
    Ref<SceneObject> m_Mask;
    Ref<Button> m_BtnMail;
    Shared<Msg::MailInfo> m_MialInfo;
};

/// A shop pack whose contents the player partly chooses: its fixed items, the picks (or empty places to pick), its
/// price and how many more may be bought.
class OpentionalItemComponent final : public Widget {
    ENGINE_TYPE(OpentionalItemComponent, Widget);

public:
    void SetData(Row<DBConfig::OptionalItem> cfg);
    /// The pack's contents as shown: an empty record stands for a pick still to be made.
    void GetItemCount(const DBConfig::OptionalItem& cfg);
    const List<Shared<Msg::Item>>& contents() const { return m_ListData; }

private:
    void Buy(Row<DBConfig::OptionalItem> cfg);

    Ref<UIText> m_ShopGoodsName;
    Ref<Button> m_BtnBuy;
    Ref<SceneObject> m_BtnGot;
    Ref<BtnCost> m_BtnPrice;
    Ref<UIText> m_BuyCount;
    Ref<CommonList> m_ItemList;
    List<Shared<Msg::Item>> m_ListData;
    int32_t m_Id = 0;
};

} // namespace TansyGame
