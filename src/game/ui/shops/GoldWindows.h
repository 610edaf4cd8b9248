#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Widget.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"

#include <optional>

namespace DBConfig {
class Gold;
class Shop;
} // namespace DBConfig

namespace Engine {
class Image;
}

namespace TansyGame {

class BtnCost;
class CommonList;
class SimpleItem;
class UIText;

/// The gold that a drop of a gold pack is worth: its factor in hundredths, whole, times its count times the patrol gold
/// of the furthest stage. None for a drop of anything else, or without such a stage.
std::optional<int32_t> GoldOfDrop(int32_t dropId);

/// A pack of gold on sale: free so many times, then for adverts, then for its price, until it is sold out.
class GoldShopItem final : public Widget {
    ENGINE_TYPE(GoldShopItem, Widget);

public:
    void SetData(Row<DBConfig::Shop> cfg, int32_t idx);
    int32_t goldCount() const { return m_GoldCount; }

protected:
    void OnCreate() override;
    void OnEnabled() override;

private:
    int32_t Bought() const;
    void Buy();

    Ref<Image> m_Icon;
    Ref<Image> m_BgIcon;
    Ref<Image> m_CostIcon;
    Ref<UIText> m_GoldNum;
    Ref<UIText> m_Price;
    Ref<UIText> m_Desc;
    Ref<SceneObject> m_AdvIcon;
    Ref<Button> m_BtnBuy;
    Ref<UIText> m_TxtFirstAdd;
    Ref<SceneObject> m_Free;
    Ref<SceneObject> m_Lock;
    Ref<SceneObject> m_DiscountObj;
    Ref<UIText> m_txtDiscount;
    Row<DBConfig::Shop> m_ShopCfg;
    int32_t m_index = 0;
    int32_t m_GoldCount = 0;
};

/// The packs of gold, in a pop-up of their own. Opened by the gold counter's "+".
class QuickBuyGoldWindow final : public UIWindow {
    ENGINE_TYPE(QuickBuyGoldWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    Ref<CommonList> m_GoldShopGoodsList;
};

/// The gold tree: so many shakes a day, each for gold, each at the price of its own row of `Gold`. Opened from its
/// button on the lobby's right bar.
class GoldTreeWindow final : public UIWindow {
    ENGINE_TYPE(GoldTreeWindow, UIWindow);

public:
    /// The row of the next shake, which is the last row once every shake is made.
    static Row<DBConfig::Gold> NextShake();

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    /// Says why no shake can be had, or asks for the next.
    static void Shake();
    void SetInfo();

    Ref<Button> m_BtnBuy;
    Ref<BtnCost> m_Cost;
    Ref<SimpleItem> m_Reward;
    Ref<UIText> m_CountDes;
    Ref<Button> m_BtnHelp;
};

} // namespace TansyGame
