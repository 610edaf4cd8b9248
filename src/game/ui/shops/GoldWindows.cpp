/*
 * Offers gold as packs for sale and as shakes of a tree, with GoldOfDrop turning a drop into an
 * amount for the player's current map in both cases. A pack's cell shows a free, an advert or a
 * paid tier according to the times bought, and Buy works out the tier again from the same count
 * when tapped. The pop-up only fills such cells from the shop table. For the tree, NextShake picks
 * the row that SetInfo shows and Shake checks. Purchases and shakes are only requested here, and
 * the display is redrawn when the matching signal comes.
 */
#include "game/ui/shops/GoldWindows.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/images/Image.h"
#include "game/features/lobby/NetGoldTree.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointBadges.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/CommonMessages.h"
#include "game/messages/GoldTreeMessages.h"
#include "game/messages/ShopMessages.h"
#include "game/signals/GoldTreeSignals.h"
#include "game/signals/ShopSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Gold.h"
#include "game/tables/Item.h"
#include "game/tables/MainMaps.h"
#include "game/tables/economy/Drop.h"
#include "game/tables/economy/Shop.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/CommonList.h"
#include "game/ui/widgets/ItemRows.h"
#include "game/ui/widgets/UIValues.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

namespace {

constexpr int32_t kTextConfirmTitle = 1010111;
constexpr int32_t kTextConfirm = 1010112;
constexpr int32_t kTextShakesLeft = 1000059;
constexpr int32_t kTipNoShakeLeft = 3700519;
constexpr int32_t kLastDiscount = 9;
constexpr float kBetweenCells = 0.01F;

} // namespace

// Reads only the first entry of the drop, which must hold an item's id and then its count. Gives
// nothing when the drop, the item, its use value or the current map is missing, so callers must be
// ready for no amount.
std::optional<int32_t> GoldOfDrop(int32_t dropId)
{
    const auto drop = DBConfig::Drop::GetView(dropId);
    if (drop.Length() == 0 || drop[0].Length() < 2) {
        return std::nullopt;
    }
    const Row<DBConfig::Item> item = DBConfig::Item::Get(drop[0][0]);
    const Row<DBConfig::MainMaps> map = NetStage::sharedInstance().GetCurMapConfig();
    if (!item || item->UseValue.Length() == 0 || !map) {
        return std::nullopt;
    }
    // The use value is a percentage of the map's AfkGold for each item: a use value of 200, a
    // count of 3 and an AfkGold of 50 give 2 * 3 * 50 = 300. The same pack is therefore worth more
    // on a map with a higher AfkGold.
    return item->UseValue[0] / 100 * drop[0][1] * map->AfkGold;
}

// -- A pack of gold --------------------------------------------------------------------------------------------------

ENGINE_REGISTER(GoldShopItem)
{
    ENGINE_FIELDS(m_Icon, m_BgIcon, m_CostIcon, m_GoldNum, m_Price, m_Desc, m_AdvIcon, m_BtnBuy, m_TxtFirstAdd, m_Free,
                  m_Lock, m_DiscountObj, m_txtDiscount);
}

void GoldShopItem::OnCreate()
{
    UIExtension::OnClickSet(m_BtnBuy, {this, &GoldShopItem::Buy});
}

void GoldShopItem::OnEnabled()
{
    WhileEnabled(Sig().Shop.ShopGoodsInfoBuyResult.Subscribe(this, [this](const Msg::G2U_ShopGoodsInfoBuyResult& msg) {
        // The signal tells of a purchase of any pack, so each cell answers only to its own id. It
        // then sets itself again with the same row and index, as the purchase may have moved it to
        // the next tier.
        if (m_ShopCfg && msg.m_cfgId == m_ShopCfg->id) {
            SetData(m_ShopCfg, m_index);
            RedPointSystem::sharedInstance().TriggerCondCheck(CondType::GoldShopFree);
        }
    }));
}

// Reads the row without a check, so SetData must have given the cell one first.
int32_t GoldShopItem::Bought() const
{
    return UIValues::TimesBought(m_ShopCfg->id);
}

// Takes a row that must not be null. It runs again on the same cell after each purchase, which is
// why marks such as the lock and the discount are switched off as well as on.
void GoldShopItem::SetData(Row<DBConfig::Shop> cfg, int32_t idx)
{
    m_ShopCfg = cfg;
    m_index = idx;
    CommonUtils::SetSpriteByConfigPath(m_Icon, cfg->Icon);
    CommonUtils::SetSpriteByConfigPath(m_BgIcon, cfg->Bottom);
    const std::optional<int32_t> gold = GoldOfDrop(cfg->Drop);
    if (!gold) {
        return;
    }
    m_GoldCount = *gold;
    m_Desc->SetTextById(cfg->Des);
    m_GoldNum->SetText(CommonUtils::ConvertNumber(m_GoldCount));
    m_TxtFirstAdd->sceneObject()->SetActive(cfg->FirstDrop > 0);
    if (cfg->FirstDrop > 0) {
        m_TxtFirstAdd->SetText(DBConfig::Language::GetStringFormat(cfg->FirstDes, cfg->FirstDrop));
    }
    if (cfg->CostType != 0) {
        if (const Row<DBConfig::Item> currency = DBConfig::Item::Get(cfg->CostType)) {
            CommonUtils::SetSpriteByConfigPath(m_CostIcon, currency->Icon);
        }
        m_Price->SetText(CommonUtils::ConvertNumber(cfg->CostValue));
    }
    const int32_t bought = Bought();
    // The tiers follow one another on a single count. With FreeNum 1, AdNum 2 and CostNum 5, a
    // count of 0 is free, 1 and 2 take an advert, 3 to 7 are paid, and 8 is sold out.
    const int32_t unpaid = cfg->FreeNum + cfg->AdNum;
    const bool soldOut = cfg->CostNum != kUnlimitedPurchases && bought >= unpaid + cfg->CostNum;
    m_Lock->SetActive(soldOut);
    if (!soldOut) {
        const bool free = cfg->FreeNum > 0 && bought < cfg->FreeNum;
        const bool advert = !free && cfg->AdNum > 0 && bought < unpaid;
        // The free mark stands for the advert tier too, since neither costs anything. The advert
        // icon beside it tells them apart, and a VIP does not see that icon.
        m_Free->SetActive(free || advert);
        m_AdvIcon->SetActive(advert && !CommonUtils::IsVIP());
        m_Price->sceneObject()->SetActive(!free && !advert);
        m_CostIcon->sceneObject()->SetActive(!free && !advert && cfg->CostType != 0);
    }
    // The discount number is itself the id of the text on the badge, so only 1 to 9 may reach
    // SetTextById; 0 means no badge.
    const bool discounted = cfg->Discount >= 1 && cfg->Discount <= kLastDiscount;
    m_DiscountObj->SetActive(discounted);
    if (discounted) {
        m_txtDiscount->SetTextById(cfg->Discount);
    }
}

void GoldShopItem::Buy()
{
    if (!m_ShopCfg) {
        return;
    }
    const Row<DBConfig::Shop> cfg = m_ShopCfg;
    const int32_t bought = Bought();
    // The callbacks below hold this id and not the cell's row, so what is bought stays the pack
    // that was tapped even if the cell is given another row while the advert or the question is
    // up.
    const int32_t id = cfg->id;
    // The button follows the cell's tiers: free purchases go at once, advert ones after the advert, and only the paid
    // ones are priced and confirmed.
    if (bought < cfg->FreeNum) {
        NetShop::sharedInstance().RequestShopGoodsInfoBuy(id, 1);
        return;
    }
    if (bought < cfg->FreeNum + cfg->AdNum) {
        CommonUtils::PlayVideo(Msg::AdvType::Shop,
                               {this, [id] { NetShop::sharedInstance().RequestShopGoodsInfoBuy(id, 1); }}, id);
        return;
    }
    if (!CommonUtils::CheckResEnough(cfg->CostType, cfg->CostValue, true, "")) {
        return;
    }
    // Counts over all the tiers, as SetData does for the lock: with FreeNum 1, AdNum 2, CostNum 5
    // and 7 bought, 5 + 1 + 2 - 7 = 1 is left, and at 8 bought nothing is asked or sent. The
    // unlimited mark is not a number of purchases, so it is kept out of the sum.
    const int32_t left =
        cfg->CostNum == kUnlimitedPurchases ? kUnlimitedPurchases : cfg->CostNum + cfg->FreeNum + cfg->AdNum - bought;
    if (left != kUnlimitedPurchases && left < 1) {
        return;
    }
    const Row<DBConfig::Item> gold = DBConfig::Item::Get(CommonUtils::kItemGold);
    // Uses the amount that SetData stored, so that the question names the same gold as the cell.
    // If gold has no row in the item table, the name is left empty.
    const std::string goods =
        DBConfig::Language::GetStringFormat(UITexts::kCountOf, CommonUtils::ConvertNumber(m_GoldCount),
                                            gold ? DBConfig::Language::GetString(gold->Name) : std::string());
    CommonUtils::OpenConfirmWindow(DBConfig::Language::GetString(kTextConfirmTitle),
                                   DBConfig::Language::GetStringFormat(kTextConfirm, cfg->CostValue, "", goods),
                                   DBConfig::Language::GetString(UITexts::kOk),
                                   DBConfig::Language::GetString(UITexts::kCancel),
                                   {this, [id] { NetShop::sharedInstance().RequestShopGoodsInfoBuy(id, 1); }});
}

// -- The packs in a pop-up -------------------------------------------------------------------------------------------

ENGINE_REGISTER(QuickBuyGoldWindow)
{
    ENGINE_FIELDS(m_GoldShopGoodsList);
}

void QuickBuyGoldWindow::OnBeforeOpen()
{
    const List<Row<DBConfig::Shop>> rows = DBConfig::Shop::GetShopGoodsByType(DBConfig::Shop::kGoldShop);
    // The callback holds the rows by value, because the local list is gone once this method
    // returns and cells may still be filled after that.
    m_GoldShopGoodsList->SetListData(
        rows.Count(),
        [rows](int32_t index, Ref<Transform> cell) {
            RedPointBadges::BindIfBadged(cell, CondType::GoldShopFree, SValue::Ctor(rows[index]));
            if (const Ref<GoldShopItem> item = cell->GetComponent<GoldShopItem>()) {
                item->SetData(rows[index], index);
            }
        },
        true, kBetweenCells);
}

// -- The gold tree ---------------------------------------------------------------------------------------------------

ENGINE_REGISTER(GoldTreeWindow)
{
    ENGINE_FIELDS(m_BtnBuy, m_Cost, m_Reward, m_CountDes);
    ENGINE_OPTIONAL_FIELDS(m_BtnHelp);
}

// With 10 rows and 3 shakes made this gives row 4, and with all 10 made it stays at row 10. The
// number of keys serves as the last key, so the rows must be numbered from 1 without gaps.
Row<DBConfig::Gold> GoldTreeWindow::NextShake()
{
    const int32_t rows = DBConfig::Gold::GetKeys().Count();
    const int32_t made = NetGoldTree::sharedInstance().goldTreeInfo().m_count;
    // The price shown is the one the next shake is charged: row n + 1, and the last row once all are made.
    return DBConfig::Gold::Get(std::min(made + 1, rows));
}

void GoldTreeWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnBuy, [] { Shake(); });
}

void GoldTreeWindow::Shake()
{
    // What the server would refuse is said before anything is sent, as every purchase says it.
    if (NetGoldTree::sharedInstance().goldTreeInfo().m_count >= DBConfig::Gold::GetKeys().Count()) {
        CommonUtils::ShowTips(kTipNoShakeLeft);
        return;
    }
    // The count has to be checked before this: once all shakes are made NextShake still gives the
    // last row, whose price would not show that none is left.
    const Row<DBConfig::Gold> row = NextShake();
    if (row && row->CostType != 0 && !CommonUtils::CheckResEnough(row->CostType, row->CostValue, true)) {
        return;
    }
    NetGoldTree::sharedInstance().RequestGoldShake();
}

void GoldTreeWindow::OnBeforeOpen()
{
    SetInfo();
    // Shake redraws nothing itself, so the next price and the shakes left appear only when this
    // signal comes.
    WhileOpen(Sig().GoldTree.RefreshGoldTree.Subscribe(this, &GoldTreeWindow::SetInfo));
}

void GoldTreeWindow::SetInfo()
{
    const int32_t rows = DBConfig::Gold::GetKeys().Count();
    const int32_t made = NetGoldTree::sharedInstance().goldTreeInfo().m_count;
    const Row<DBConfig::Gold> row = NextShake();
    if (!row) {
        OrvenKit::ULogFile::sharedInstance().LogError("Gold 配置没找到{0}", std::min(made + 1, rows));
        return;
    }
    // Held at 0, so that a count made beyond the table, such as 12 of 10, does not show as -2.
    m_CountDes->SetText(DBConfig::Language::GetStringFormat(kTextShakesLeft, std::max(0, rows - made)));
    // With no shake left today there is no price to show: a tap says so, and asks nothing.
    const bool left = made < rows;
    m_Cost->sceneObject()->SetActive(left);
    if (left) {
        m_Cost->SetCostInfo(row->CostType, row->CostValue, 0);
    }
    // The reward stays on show even with no shake left, taken then from the last row. Without an
    // amount it keeps what it showed before.
    if (const std::optional<int32_t> gold = GoldOfDrop(row->BaseProduction)) {
        m_Reward->SetData(CommonUtils::kItemGold, *gold);
    }
}

} // namespace TansyGame
