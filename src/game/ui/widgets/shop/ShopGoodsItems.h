#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/runtime/refs/HandleRef.h"

namespace DBConfig {
class Activity;
class ActivityShop;
class Shop;
class ShopRandom;
} // namespace DBConfig

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace OrvenKit {
class Timer;
}

namespace TansyGame::Msg {
struct G2U_ShopGoodsInfoBuyResult;
struct ShopGoodsInfo;
} // namespace TansyGame::Msg

namespace TansyGame {

class BtnCost;
class CommonList;
class EquipItem;
class UIColorEffect;
class UIText;

/// How a goods of the supermarket is had now. The bought count runs through the free takes, then the advert takes,
/// then the paid ones.
enum class e_ShopgoodsState : int32_t { Free, Adv, CostBuy, Money };

/// The takes of a goods: free ones, then advert ones, then paid ones; paid ones of -1 have no limit.
struct GoodsTiers {
    int32_t free = 0;
    int32_t adverts = 0;
    int32_t paid = 0;

    bool IsUnlimited() const { return paid == -1; }
    /// Takes left of all kinds; 0 once sold out, and -1 without a limit.
    int32_t Left(int32_t bought) const;
    e_ShopgoodsState State(int32_t bought) const;
};

/// A goods of an activity's gift shop: free, for an advert or for a price, with its contents and the takes left.
class ActivityShopItem final : public Widget {
    ENGINE_TYPE(ActivityShopItem, Widget);

public:
    void SetData(Row<DBConfig::Activity> activity, Row<DBConfig::ActivityShop> cfg);

private:
    Ref<Button> m_BtnFree;
    Ref<Button> m_BtnCost;
    Ref<Button> m_BtnAdv;
    Ref<SceneObject> m_BtnReceived;
    Ref<CommonList> m_GiftItemList;
    Ref<UIText> m_TxtCount;
    Ref<UIText> m_TxtDiscount;
    Ref<SceneObject> m_Lock;
};

/// What the supermarket's goods of both shops show alike: the background, the discount, how the goods is had now,
/// an advert's wait counted down on the cell, and the lock once it is sold out.
class SupermarketGoodsItem : public Widget {
    ENGINE_TYPE(SupermarketGoodsItem, Widget);

public:
    virtual void SetData(Shared<Msg::ShopGoodsInfo> info) = 0;

protected:
    void OnDisabled() override;

    /// Shows the takes of a row of either shop; when the advert's wait ends the cell shows its goods again. Returns
    /// whether the wait runs.
    template <class GoodsRow>
    bool ShowTakes(const GoodsRow& row, const GoodsTiers& tiers, int32_t bought);

    Ref<Image> m_Bg;
    Ref<UIText> m_ItemName;
    Ref<UIText> m_FreeText;
    Ref<UIText> m_CostText;
    Ref<Image> m_CostIcon;
    Ref<EquipItem> m_Item;
    Ref<SceneObject> m_AdvIcon;
    Ref<Button> m_BtnBuy;
    Ref<SceneObject> m_Locked;
    Ref<SceneObject> m_DiscountObj;
    Ref<UIText> m_txtDiscount;
    Shared<Msg::ShopGoodsInfo> m_ShopGoods;
    HandleRef<OrvenKit::Timer> m_TimerRef;
};

/// A goods of the supermarket's fixed shop, with the takes left this day, week or month.
class NormalShopGoodsItem final : public SupermarketGoodsItem {
    ENGINE_TYPE(NormalShopGoodsItem, SupermarketGoodsItem);

public:
    void SetData(Shared<Msg::ShopGoodsInfo> info) override;
    static e_ShopgoodsState GetShopGoodsState(const Msg::ShopGoodsInfo& info, Row<DBConfig::Shop> cfg);

protected:
    void OnEnabled() override;

private:
    void OnShopGoodsInfoBuyResult(const Msg::G2U_ShopGoodsInfoBuyResult& msg);
    void Buy();

    Ref<UIText> m_txtCount;
    /// The advert's take waits for its cool-down.
    bool m_IsWaiting = false;
};

/// A goods of the supermarket's random shop: the same tiers, without a count, with its own way to pay.
class RandomShopGoodsItem final : public SupermarketGoodsItem {
    ENGINE_TYPE(RandomShopGoodsItem, SupermarketGoodsItem);

public:
    void SetData(Shared<Msg::ShopGoodsInfo> info) override;
    static e_ShopgoodsState GetShopGoodsState(const Msg::ShopGoodsInfo& info, Row<DBConfig::ShopRandom> cfg);

protected:
    void OnEnabled() override;

private:
    void OnShopGoodsInfoRandomBuyResult(const Msg::ShopGoodsInfo& goods);
    void Buy();

    e_ShopgoodsState m_State = e_ShopgoodsState::Free;
    bool m_IsWaiting = false;
    GoodsTiers m_Tiers;
    int32_t m_Bought = 0;
};

/// A chapter's gift, sold once.
class ChapterItem final : public Widget {
    ENGINE_TYPE(ChapterItem, Widget);

public:
    void SetData(Row<DBConfig::Shop> shopGoods);

private:
    Ref<Image> m_Icon;
    Ref<Image> m_Bg;
    Ref<UIText> m_ChapterName;
    Ref<UIText> m_Desc;
    Ref<UIText> m_Price;
    Ref<UIText> m_Discount;
    Ref<CommonList> m_ItemList;
    Ref<Button> m_BtnBuy;
    Ref<UIColorEffect> m_BuyUIEffect;
    Ref<BtnCost> m_Cost;
};

/// Whether the month card is in force: its buy button, or a note that it is.
class MonthcardQuickBuyItem final : public Widget {
    ENGINE_TYPE(MonthcardQuickBuyItem, Widget);

public:
    void RefreshMonthCardState();

protected:
    void OnEnabled() override;

private:
    Ref<Button> m_BtnBuyMonthCard;
    Ref<EquipItem> m_MonthCardItem;
    Ref<SceneObject> m_BuyedTipsObj;
};

} // namespace TansyGame
