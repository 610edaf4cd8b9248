#pragma once

#include "engine/core/Event.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"

namespace DBConfig {
class Item;
class Shop;
} // namespace DBConfig

namespace TansyGame {

namespace Msg {
struct G2U_ShopGoodsInfoBuyResult;
}

class BtnCost;
class EquipItem;

/// How many times to buy a goods of the shop, with a price that follows. Opened by a missing item's quick purchase,
/// with the amount lacking, and by a normal shop goods' button; any purchase that succeeds closes it.
/// Arguments: the `Shop` row, the amount needed (0 for none), the purchases left (-1 without a limit).
class ResBuyWindow final : public UIWindow {
    ENGINE_TYPE(ResBuyWindow, UIWindow);

public:
    int32_t buyCount() const { return m_BuyCount; }
    /// The most that may be chosen: the purchases left, or without a limit the most that one request may buy.
    int32_t MaxCount() const;

protected:
    void OnBeforeOpen() override;

private:
    void Refresh();
    void SetBuyCount();
    void ChangeCount(int32_t count);
    void OnCountTyped(const std::string& text);
    void Buy();
    void OnBuySuccess(const Msg::G2U_ShopGoodsInfoBuyResult& msg);

    Ref<UIText> m_Tips;
    Ref<EquipItem> m_Item;
    Ref<Button> m_BtnBuy;
    Ref<Button> m_BtnSub;
    Ref<Button> m_BtnAdd;
    Ref<Button> m_BtnMax;
    Ref<Button> m_BtnSub10;
    Ref<Button> m_BtnAdd10;
    Ref<InputField> m_InputBuyItemCount;
    Ref<UIText> m_TxtBuyItemCount;
    Ref<UIText> m_TxtRemainingCount;
    Ref<BtnCost> m_Cost;

    Row<DBConfig::Item> m_BuyItemCfg;
    Row<DBConfig::Shop> m_ShopGoods;
    int32_t m_RemainingTimes = 0;
    int32_t m_BuyCount = 0;
    int32_t m_NeedCount = 0;
};

} // namespace TansyGame
