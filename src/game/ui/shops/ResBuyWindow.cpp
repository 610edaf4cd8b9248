/*
 * Lets the player choose how many times to buy one shop row and sends that purchase to the server.
 * Opening reads the row, the amount needed and the purchases left, then Refresh picks a first
 * count and binds the controls. The step buttons, the maximum button and the typed number change
 * m_BuyCount through ChangeCount, and SetBuyCount redraws price, remainder and field from it. Buy
 * sends the request, and the window stays open until the result signal closes it.
 */
#include "game/ui/shops/ResBuyWindow.h"

#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetItem.h"
#include "game/messages/ShopMessages.h"
#include "game/signals/ShopSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Global.h"
#include "game/tables/Item.h"
#include "game/tables/economy/Drop.h"
#include "game/tables/economy/Shop.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/EquipItem.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>
#include <charconv>

namespace TansyGame {

namespace {

constexpr int32_t kTextLeftAfterPurchase = 1000398;
constexpr int32_t kTextToHaveEnough = 1000399;

/// The item and the amount of one purchase, when the row's first drop entry names both.
std::optional<std::pair<int32_t, int32_t>> FirstDrop(const DBConfig::Shop& row)
{
    const auto drop = DBConfig::Drop::GetView(row.Drop);
    if (drop.Length() == 0 || drop[0].Length() < 2) {
        return std::nullopt;
    }
    // Further entries of the drop are ignored, so the window shows and counts by the first one
    // alone.
    return std::pair{drop[0][0], drop[0][1]};
}

} // namespace

ENGINE_REGISTER(ResBuyWindow)
{
    ENGINE_FIELDS(m_Tips, m_Item, m_BtnBuy, m_BtnSub, m_BtnAdd, m_BtnMax, m_BtnSub10, m_BtnAdd10, m_InputBuyItemCount,
                  m_TxtBuyItemCount, m_TxtRemainingCount, m_Cost);
}

int32_t ResBuyWindow::MaxCount() const
{
    // Without a limit a purchase is still capped by what one request may buy, so that no count, and no price, falls
    // below one.
    return m_RemainingTimes == kUnlimitedPurchases ? std::max(1, DBConfig::Global::GetIntValue("ShopMaxbuy"))
                                                   : m_RemainingTimes;
}

void ResBuyWindow::OnBeforeOpen()
{
    WhileOpen(Sig().Shop.ShopGoodsInfoBuyResult.Subscribe(this, &ResBuyWindow::OnBuySuccess));
    m_ShopGoods = GetArg<Row<DBConfig::Shop>>(0);
    m_NeedCount = GetArg<int32_t>(1);
    m_RemainingTimes = GetArg<int32_t>(2);
    // Refresh and SetBuyCount dereference the row without a check, so an opening without one must
    // end here.
    if (!m_ShopGoods) {
        ULogFile::sharedInstance().LogError("商品不存在");
        return;
    }
    const auto drop = FirstDrop(*m_ShopGoods);
    m_BuyItemCfg = drop ? DBConfig::Item::Get(drop->first) : nullptr;
    Refresh();
}

void ResBuyWindow::Refresh()
{
    const auto drop = FirstDrop(*m_ShopGoods);
    const int32_t perPurchase = drop ? drop->second : 0;
    const int32_t held = drop ? NetItem::sharedInstance().GetItemNumByID(drop->first) : 0;
    const int32_t lacking = std::max(0, m_NeedCount - held);
    const int32_t step = std::max(perPurchase, 1);
    // Division rounded up, so that the purchases cover the whole lack: 25 needed, 4 held and 10
    // per purchase lack 21, and (21 + 9) / 10 gives 3. The step is at least 1, which keeps a row
    // without a drop from dividing by zero.
    const int32_t needed = (lacking + step - 1) / step;
    if (m_NeedCount != 0) {
        // std::clamp requires its upper bound not to be below the lower one, hence the inner max
        // for when no purchase is left.
        m_BuyCount = std::clamp(needed, 1, std::max(1, MaxCount()));
        m_Tips->SetText(DBConfig::Language::GetStringFormat(
            kTextToHaveEnough, m_BuyItemCfg ? CommonUtils::GetItemName(m_BuyItemCfg->id) : std::string(), m_BuyCount));
    } else {
        m_Tips->SetText("");
        m_BuyCount = 1;
    }
    UIExtension::OnClickSet(m_BtnSub, [this] {
        if (m_BuyCount > 1) {
            ChangeCount(m_BuyCount - 1);
        }
    });
    UIExtension::OnClickSet(m_BtnSub10, [this] {
        if (m_BuyCount > 1) {
            // A step of ten down stops at 1: from 11 it lands on 1, from 12 on 2.
            ChangeCount(m_BuyCount < 12 ? 1 : m_BuyCount - 10);
        }
    });
    UIExtension::OnClickSet(m_BtnAdd, [this] {
        if (m_BuyCount < MaxCount()) {
            ChangeCount(m_BuyCount + 1);
        }
    });
    UIExtension::OnClickSet(m_BtnAdd10, [this] {
        if (m_BuyCount < MaxCount()) {
            ChangeCount(std::min(m_BuyCount + 10, MaxCount()));
        }
    });
    UIExtension::OnClickSet(m_BtnMax, [this] { ChangeCount(std::max(1, MaxCount())); });
    UIExtension::OnClickSet(m_BtnBuy, {this, &ResBuyWindow::Buy});
    // Refresh runs once for each opening, so the field has a single subscription at a time.
    WhileOpen(m_InputBuyItemCount->onValueChanged.Subscribe([this](const std::string& text) { OnCountTyped(text); }));
    SetBuyCount();
}

void ResBuyWindow::ChangeCount(int32_t count)
{
    m_BuyCount = count;
    SetBuyCount();
}

void ResBuyWindow::OnCountTyped(const std::string& text)
{
    int32_t typed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), typed);
    // The whole text must be a number that fits int32_t. An emptied field, "12a" or too many
    // digits leave the last count and price standing while the player goes on typing.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return;
    }
    const int32_t count = std::clamp(typed, 1, std::max(1, MaxCount()));
    // An unchanged count is not written back, which spares a redraw.
    if (count != m_BuyCount) {
        ChangeCount(count);
    }
}

void ResBuyWindow::SetBuyCount()
{
    m_Cost->SetCostInfo(m_ShopGoods->CostType, m_BuyCount * m_ShopGoods->CostValue, 0);
    m_TxtRemainingCount->SetText(
        m_ShopGoods->CostNum == kUnlimitedPurchases
            ? std::string()
            : DBConfig::Language::GetStringFormat(kTextLeftAfterPurchase, m_RemainingTimes - m_BuyCount));
    // The count may come from this very field, so it is written back without raising the change
    // event that leads to OnCountTyped.
    m_InputBuyItemCount->SetTextSilently(std::to_string(m_BuyCount));
    const auto drop = FirstDrop(*m_ShopGoods);
    if (!drop) {
        ULogFile::sharedInstance().LogError("商店物品配置错误：id {0}", m_ShopGoods->id);
        return;
    }
    m_TxtBuyItemCount->SetText(std::to_string(m_BuyCount));
    m_Item->SetData(drop->first, drop->second, true);
}

void ResBuyWindow::Buy()
{
    // The amount checked is the same product that SetBuyCount shows as the price, so a change to
    // one must be made to the other.
    if (CommonUtils::CheckResEnough(m_ShopGoods->CostType, m_ShopGoods->CostValue * m_BuyCount, true, "")) {
        NetShop::sharedInstance().RequestShopGoodsInfoBuy(m_ShopGoods->id, m_BuyCount);
    }
}

void ResBuyWindow::OnBuySuccess(const Msg::G2U_ShopGoodsInfoBuyResult& /*msg*/)
{
    Close();
}

} // namespace TansyGame
