/*
 * Fills the shop cells and turns taps on their buttons into purchase requests. The cells of the
 * two supermarket shops share one base: SetData stores the goods' record, ShowTakes draws how the
 * goods is had now from the tiers and the bought count, and Buy picks the matching way to take it.
 * A buy result leads back into SetData, which redraws the cell with the new count. The activity
 * gift works out its tiers itself, the chapter gift is sold once, and the month card only switches
 * between its button and a note.
 */
#include "game/ui/widgets/shop/ShopGoodsItems.h"

#include "engine/core/types/Fields.h"
#include "engine/ui/controls/Button.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ActivityMessages.h"
#include "game/messages/CommonMessages.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/ShopMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/MonthlyCardSignals.h"
#include "game/signals/ShopSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Activity.h"
#include "game/tables/ActivityShop.h"
#include "game/tables/Drop.h"
#include "game/tables/Equip.h"
#include "game/tables/Item.h"
#include "game/tables/Language.h"
#include "game/tables/Shop.h"
#include "game/tables/ShopRandom.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/framework/WindowIDsStaticCache.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/CommonList.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/UIColorEffect.h"
#include "game/ui/widgets/UIValues.h"
#include "kit/core/services/Timer.h"

#include <algorithm>

namespace TansyGame {

namespace {

constexpr int32_t kTextBought = 1000034;
constexpr int32_t kTextTakesLeft = 1000186;
constexpr int32_t kTextLocked = 1000293;
constexpr int32_t kTextLeftToday = 1000394;
constexpr int32_t kTextLeftThisWeek = 1000395;
constexpr int32_t kTextLeftThisMonth = 1000396;
constexpr int32_t kTextBuyWithGemsTitle = 1010111;
constexpr int32_t kTextBuyWithGems = 1010112;
constexpr int32_t kTextAdvertNotReadyYet = 1010163;
// Values of the Refresh column of the shop table. A goods with another value is worded as
// refreshed daily.
constexpr int32_t kRefreshWeekly = 2;
constexpr int32_t kRefreshMonthly = 3;
constexpr int32_t kMonthCardItem = 209;

using UIExtension::Show;

std::string WaitText(float seconds)
{
    // The countdown subtracts whole ticks and can step past zero, so a negative rest is shown as
    // zero.
    return CommonUtils::GetShortTimeStr(std::max(0.0F, seconds));
}

/// The discount's label, hidden without one.
void ShowDiscount(const Ref<SceneObject>& tag, const Ref<UIText>& label, int32_t discount)
{
    // The discount is the id of a text and not an amount, so a value below 1 means there is no
    // label to look up.
    Show(tag, discount >= 1);
    if (discount >= 1) {
        label->SetText(DBConfig::Language::GetString(discount));
    }
}

/// The goods' picture and name from the first row of its drop; false when the drop has none. A goods of this shop is
/// one item, as its purchase window counts it.
bool ShowGoods(const Ref<EquipItem>& cell, const Ref<UIText>& name, int32_t dropId)
{
    // The first row is read as item id, then count. A shorter row is refused before the cell or
    // the name is touched, so both keep what they showed.
    const TArrayView2D<int32_t> drop = DBConfig::Drop::GetView(dropId);
    if (drop.Length() == 0 || drop[0].Length() < 2) {
        return false;
    }
    const int32_t id = drop[0][0];
    cell->SetData(id, drop[0][1], true);
    name->SetText(CommonUtils::GetItemName(id));
    return true;
}

/// A cell an item of the drop `dropId`, a row without a count showing none.
void ShowDropItems(const Ref<CommonList>& list, int32_t dropId)
{
    const TArrayView2D<int32_t> drop = DBConfig::Drop::GetView(dropId);
    // The view is captured by value, so the filler does not refer to this function's local
    // variable. The count is optional here, unlike in ShowGoods, and is passed as 0 when the row
    // has only an id.
    list->SetListData<EquipItem>(drop.Length(), [drop](int32_t i, EquipItem& cell) {
        const TArrayView<int32_t> row = drop[i];
        cell.SetData(row[0], row.Length() > 1 ? row[1] : 0, true);
    });
}

/// The labels of a supermarket goods.
struct GoodsLabels {
    Ref<SceneObject> locked;
    Ref<UIText> freeText;
    Ref<UIText> costText;
    Ref<SceneObject> advIcon;
    Ref<Image> costIcon;
};

// Sets the labels for one state, with either the free label's parent or the price showing, never
// both. It knows nothing of the bought count, so it cannot tell that a goods is sold out.
void ShowState(const GoodsLabels& labels, e_ShopgoodsState state, int32_t costType, int32_t costValue)
{
    // The lock is cleared at every redraw, since a cell may have shown it before. ShowTakes puts
    // it back afterwards, so that step has to stay behind this call.
    Show(labels.locked, false);
    const bool isPaid = state == e_ShopgoodsState::CostBuy || state == e_ShopgoodsState::Money;
    UIExtension::ShowParent(labels.freeText, !isPaid);
    Show(labels.costText, isPaid);
    // Only the icon depends on the VIP status: the state stays Adv, and the tap still goes through
    // PlayVideo.
    Show(labels.advIcon, state == e_ShopgoodsState::Adv && !CommonUtils::IsVIP());
    if (state == e_ShopgoodsState::Free) {
        labels.freeText->SetText(DBConfig::Language::GetString(UITexts::kFree));
    }
    if (isPaid) {
        // A currency without an item row leaves the icon as it was, while the price is still
        // written.
        if (const Row<DBConfig::Item> currency = DBConfig::Item::Get(costType)) {
            CommonUtils::SetSpriteByConfigPath(labels.costIcon, currency->Icon);
        }
        labels.costText->SetText(CommonUtils::ConvertNumber(costValue, 100000));
    }
}

} // namespace

// -- The tiers -------------------------------------------------------------------------------------------------------

int32_t GoodsTiers::Left(int32_t bought) const
{
    // With 1 free, 2 advert and 3 paid takes, 4 bought leave 2. The result stops at 0 if more were
    // bought than the tiers hold. Without a limit it is -1, so callers have to test for 0 and not
    // for "less than 1" to find a sold-out goods.
    return IsUnlimited() ? -1 : std::max(0, free + adverts + paid - bought);
}

// Maps the bought count to the tier the next take falls in. With 1 free, 2 advert and 3 paid
// takes, 0 bought gives Free, 1 and 2 give Adv, and 3 or more give CostBuy. It still says CostBuy
// at 6, when nothing is left, so being sold out has to be checked apart from the state.
e_ShopgoodsState GoodsTiers::State(int32_t bought) const
{
    if (free > 0 && bought < free) {
        return e_ShopgoodsState::Free;
    }
    if (adverts > 0 && bought >= free && bought < free + adverts) {
        return e_ShopgoodsState::Adv;
    }
    // Goods without a limit are bought for their price for ever.
    if (paid > 0 || IsUnlimited()) {
        return e_ShopgoodsState::CostBuy;
    }
    // Reached only when the free and advert takes are used up and there are no paid ones. The last
    // kind the goods had is reported, so the cell keeps its look under the lock.
    return adverts > 0 ? e_ShopgoodsState::Adv : e_ShopgoodsState::Free;
}

// -- An activity's gift ----------------------------------------------------------------------------------------------

ENGINE_REGISTER(ActivityShopItem)
{
    ENGINE_FIELDS(m_BtnFree, m_BtnCost, m_BtnAdv, m_BtnReceived, m_GiftItemList, m_TxtCount, m_TxtDiscount);
    ENGINE_OPTIONAL_FIELDS(m_Lock);
}

// Shows one of four buttons by the bought count and binds the free and advert ones. The activity
// is needed beside the goods because the bought count is looked up by both.
void ActivityShopItem::SetData(Row<DBConfig::Activity> activity, Row<DBConfig::ActivityShop> cfg)
{
    const NetActivityManager& activities = NetActivityManager::sharedInstance();
    const int32_t bought = activities.TimesBought(*activity, cfg->id);
    const GoodsTiers tiers{cfg->FreeNum, cfg->AdNum, cfg->CostNum};
    // Each flag rules out the ones before it, so at most one is true. Unlike GoodsTiers::State,
    // all three turn false once the takes are used up, and then the received mark is shown.
    const bool isFree = tiers.free > 0 && bought < tiers.free;
    const bool isAdvert = !isFree && tiers.adverts > 0 && bought < tiers.free + tiers.adverts;
    const bool isPaid = !isFree && !isAdvert && tiers.paid > 0 && bought < tiers.free + tiers.adverts + tiers.paid;
    Show(m_BtnFree, isFree);
    Show(m_BtnAdv, isAdvert);
    Show(m_BtnCost, isPaid);
    Show(m_BtnReceived, !isFree && !isAdvert && !isPaid);

    UIExtension::ShowParent(m_TxtDiscount, cfg->Discount > 0);
    if (cfg->Discount > 0) {
        m_TxtDiscount->SetText(DBConfig::Language::GetString(cfg->Discount));
    }
    // The takes left of the way shown now.
    const int32_t left = isFree     ? tiers.free - bought
                         : isAdvert ? tiers.free + tiers.adverts - bought
                         : isPaid   ? tiers.free + tiers.adverts + tiers.paid - bought
                                    : 0;
    // The number covers the current tier only, not all of them as GoodsTiers::Left does. With 1
    // free, 2 advert and 3 paid takes and 2 bought, it shows 1, the last advert take, where Left
    // would give 4. At 0 the label is emptied.
    m_TxtCount->SetText(left > 0 ? DBConfig::Language::GetStringFormat(kTextTakesLeft, left) : "");

    // The click handlers copy these plain ids, so they depend neither on the rows nor on this
    // widget when they run.
    const int32_t startType = activity->StartType;
    const int32_t activityId = activity->id;
    const int32_t goods = cfg->id;
    UIExtension::OnClickSet(m_BtnFree, [startType, activityId, goods] {
        NetActivityManager::sharedInstance().RequestActivityShopBuy(startType, activityId, goods);
    });
    UIExtension::OnClickSet(m_BtnAdv, [startType, activityId, goods] {
        // The purchase is requested from the delegate handed to PlayVideo and not from the tap
        // itself.
        CommonUtils::PlayVideo(Msg::AdvType::ActivityShop, Delegate<>([startType, activityId, goods] {
                                   NetActivityManager::sharedInstance().RequestActivityShopBuy(startType, activityId,
                                                                                               goods);
                               }),
                               goods);
    });
    ShowDropItems(m_GiftItemList, cfg->Drop);

    // The lock is an optional field, so a layout may lack it. UnlockValue is the id of another
    // goods in the same activity that has to be bought at least once first; 0 means there is no
    // such condition. A tap on the lock shows a tip in place of a purchase.
    if (m_Lock) {
        m_Lock->SetActive(cfg->UnlockValue != 0 && activities.TimesBought(*activity, cfg->UnlockValue) == 0);
        if (const Ref<Button> tap = m_Lock->GetComponent<Button>()) {
            UIExtension::OnClickSet(tap, [] { CommonUtils::ShowTips(kTextLocked); });
        }
    }
}

// -- The supermarket's goods -----------------------------------------------------------------------------------------

ENGINE_REGISTER(SupermarketGoodsItem)
{
    ENGINE_FIELDS(m_Bg, m_ItemName, m_FreeText, m_CostText, m_CostIcon, m_Item, m_AdvIcon, m_BtnBuy, m_Locked,
                  m_DiscountObj, m_txtDiscount);
}

void SupermarketGoodsItem::OnDisabled()
{
    // The countdown writes to this cell's label, so it must not go on while the cell is disabled.
    // Enabling the cell does not start it again; the next SetData does.
    OrvenKit::Timer::Cancel(m_TimerRef);
    m_TimerRef = {};
}

// Works for both shops because their rows share the column names used here. The body is in this
// source file, so the classes that call it have to be here too. m_ShopGoods must be set before the
// call, since the advert's wait is measured from its m_time.
template <class GoodsRow>
bool SupermarketGoodsItem::ShowTakes(const GoodsRow& row, const GoodsTiers& tiers, int32_t bought)
{
    const int32_t wait = CommonUtils::GetAdvCD(m_ShopGoods->m_time, row.AdCD);
    CommonUtils::SetSpriteByConfigPath(m_Bg, row.Bottom);
    ShowDiscount(m_DiscountObj, m_txtDiscount, row.Discount);

    const e_ShopgoodsState state = tiers.State(bought);
    bool isWaiting = false;
    ShowState({m_Locked, m_FreeText, m_CostText, m_AdvIcon, m_CostIcon}, state, row.CostType, row.CostValue);
    if (state == e_ShopgoodsState::Adv) {
        // An earlier countdown is dropped before a new one may start; otherwise two would write to
        // the same label.
        OrvenKit::Timer::Cancel(m_TimerRef);
        m_TimerRef = {};
        // State also gives Adv for a sold-out goods without paid takes. The range test keeps such
        // a goods from counting down to a take it no longer has.
        const bool inAdverts = bought >= tiers.free && bought < tiers.free + tiers.adverts;
        isWaiting = wait > 0 && inAdverts;
        if (isWaiting) {
            m_FreeText->SetText(WaitText(static_cast<float>(wait)));
            // The rest lives behind a shared pointer because the callback is a const lambda: it
            // can change what the pointer refers to, but not a float it captured by value.
            auto left = std::make_shared<float>(static_cast<float>(wait));
            m_TimerRef = OrvenKit::Timer::Register(GameTime::kSecondTick,
                                                   {this,
                                                    [this, left](OrvenKit::Timer& timer) {
                                                        *left -= timer.duration();
                                                        if (*left <= 0) {
                                                            // Draws the whole cell anew instead of just changing
                                                            // the label, so the wait is computed again and the
                                                            // derived class updates its m_IsWaiting, which Buy
                                                            // reads.
                                                            SetData(m_ShopGoods);
                                                        } else {
                                                            m_FreeText->SetText(WaitText(*left));
                                                        }
                                                    }},
                                                   {}, true, true, this);
        } else {
            m_FreeText->SetText(DBConfig::Language::GetString(UITexts::kFree));
        }
    }
    // The unlimited test has to come first, because a paid value of -1 would spoil the sum. With 1
    // free, 2 advert and unlimited paid takes the sum is 2, and the goods would be locked while an
    // advert take is still left.
    if (!tiers.IsUnlimited() && bought >= tiers.free + tiers.adverts + tiers.paid) {
        Show(m_Locked, true);
        Show(m_DiscountObj, false);
    }
    return isWaiting;
}

ENGINE_REGISTER(NormalShopGoodsItem)
{
    ENGINE_FIELDS(m_txtCount);
}

// Needs only a record and its row, so the state can be asked for without a cell. A sold-out goods
// is not told apart here either.
e_ShopgoodsState NormalShopGoodsItem::GetShopGoodsState(const Msg::ShopGoodsInfo& info, Row<DBConfig::Shop> cfg)
{
    return GoodsTiers{cfg->FreeNum, cfg->AdNum, cfg->CostNum}.State(info.m_buyCount);
}

void NormalShopGoodsItem::OnEnabled()
{
    WhileEnabled(Sig().Shop.ShopGoodsInfoBuyResult.Subscribe(this, &NormalShopGoodsItem::OnShopGoodsInfoBuyResult));
}

void NormalShopGoodsItem::SetData(Shared<Msg::ShopGoodsInfo> info)
{
    // Stored before ShowTakes, which reads the record's time from this field, and kept so that the
    // countdown can pass the same record in again.
    m_ShopGoods = info;
    const Row<DBConfig::Shop> row = DBConfig::Shop::Get(info->m_cfgId);
    const GoodsTiers tiers{row->FreeNum, row->AdNum, row->CostNum};
    const int32_t bought = info->m_buyCount;
    m_IsWaiting = ShowTakes(*row, tiers, bought);
    // Without an item to show, the count and the click handler below are not set.
    if (!ShowGoods(m_Item, m_ItemName, row->Drop)) {
        return;
    }
    // The takes left count every kind of take, since the server counts them together. Goods without a limit have no
    // count to show.
    const int32_t left = std::clamp(tiers.Left(bought), 0, tiers.free + tiers.adverts + std::max(tiers.paid, 0));
    const int32_t countText = row->Refresh == kRefreshMonthly  ? kTextLeftThisMonth
                              : row->Refresh == kRefreshWeekly ? kTextLeftThisWeek
                                                               : kTextLeftToday;
    m_txtCount->SetText(tiers.IsUnlimited() ? std::string() : DBConfig::Language::GetStringFormat(countText, left));
    UIExtension::OnClickSet(m_BtnBuy, [this] { Buy(); });
}

void NormalShopGoodsItem::Buy()
{
    const Row<DBConfig::Shop> row = DBConfig::Shop::Get(m_ShopGoods->m_cfgId);
    const GoodsTiers tiers{row->FreeNum, row->AdNum, row->CostNum};
    // The count is asked for again at the tap and not taken from the record the cell was drawn
    // with, so the tier chosen here can be ahead of the one on display.
    const int32_t bought = UIValues::TimesBought(row->id);
    const int32_t left = tiers.Left(bought);
    // Only 0 stops the tap; goods without a limit have -1 here and go on.
    if (left == 0) {
        return;
    }
    // A free take and an advert's are one at a time and cost nothing: they are taken here, and only the paid ones go
    // through the purchase window, which counts them and checks their price.
    const int32_t goods = row->id;
    const auto take = [goods] { NetShop::sharedInstance().RequestShopGoodsInfoBuy(goods, 1); };
    switch (tiers.State(bought)) {
    case e_ShopgoodsState::Free:
        take();
        return;
    case e_ShopgoodsState::Adv:
        // Set by the last SetData. The countdown's end calls SetData again, and that is what lets
        // the tap through.
        if (m_IsWaiting) {
            CommonUtils::ShowTips(kTextAdvertNotReadyYet);
            return;
        }
        CommonUtils::PlayVideo(Msg::AdvType::Shop, Delegate<>(take), goods);
        return;
    default:
        break;
    }
    if (DBConfig::Drop::GetView(row->Drop)[0].Length() >= 2) {
        // The window gets the takes left along with the row; for goods without a limit that value
        // is -1.
        WindowIDsStaticCache::TryGetOrOpenWindow(WindowIDsStatic::ResBuyWindow(),
                                                 {SValue::Ctor(row), SValue::Ctor(0), SValue::Ctor(left)});
    }
}

void NormalShopGoodsItem::OnShopGoodsInfoBuyResult(const Msg::G2U_ShopGoodsInfoBuyResult& msg)
{
    // The cell is redrawn from NetShop's record, looked up by the id in the message. Without a
    // record it stays as it is.
    const Shared<Msg::ShopGoodsInfo> record = NetShop::sharedInstance().GetShopGoodsInfo(msg.m_cfgId);
    if (record && (!m_ShopGoods || m_ShopGoods->m_cfgId == msg.m_cfgId)) {
        SetData(record);
    }
}

// -- The random shop's goods -----------------------------------------------------------------------------------------

ENGINE_REGISTER(RandomShopGoodsItem) {}

e_ShopgoodsState RandomShopGoodsItem::GetShopGoodsState(const Msg::ShopGoodsInfo& info, Row<DBConfig::ShopRandom> cfg)
{
    return GoodsTiers{cfg->FreeNum, cfg->AdNum, cfg->CostNum}.State(info.m_buyCount);
}

void RandomShopGoodsItem::OnEnabled()
{
    WhileEnabled(
        Sig().Shop.ShopGoodsInfoRandomBuyResult.Subscribe(this, &RandomShopGoodsItem::OnShopGoodsInfoRandomBuyResult));
}

void RandomShopGoodsItem::SetData(Shared<Msg::ShopGoodsInfo> info)
{
    m_ShopGoods = info;
    const Row<DBConfig::ShopRandom> row = DBConfig::ShopRandom::Get(info->m_cfgId);
    // The tiers, the count and the state are kept for Buy, which decides by them and does not look
    // the count up again as the fixed shop does. They are current only as of the last SetData.
    m_Tiers = {row->FreeNum, row->AdNum, row->CostNum};
    m_Bought = info->m_buyCount;
    m_State = m_Tiers.State(m_Bought);
    m_IsWaiting = ShowTakes(*row, m_Tiers, m_Bought);
    // An id found in the equipment table is shown with a count of 1, whatever the row's ItemNum
    // says.
    if (DBConfig::Equip::Get(row->Item)) {
        m_Item->SetData(row->Item, 1, true);
    } else {
        m_Item->SetData(row->Item, row->ItemNum, true);
    }
    if (const Row<DBConfig::Item> item = DBConfig::Item::Get(row->Item)) {
        m_ItemName->SetText(DBConfig::Language::GetString(item->Name));
    }
    UIExtension::OnClickSet(m_BtnBuy, [this] { Buy(); });
}

void RandomShopGoodsItem::Buy()
{
    // Needed before the state is looked at, because a sold-out goods with paid takes still has the
    // state CostBuy and would be requested again.
    if (!m_Tiers.IsUnlimited() && m_Bought >= m_Tiers.free + m_Tiers.adverts + m_Tiers.paid) {
        return;
    }
    if (m_State == e_ShopgoodsState::Adv && m_IsWaiting) {
        CommonUtils::ShowTips(kTextAdvertNotReadyYet);
        return;
    }
    const Row<DBConfig::ShopRandom> row = DBConfig::ShopRandom::Get(m_ShopGoods->m_cfgId);
    const int32_t goods = row->id;
    // Copies the goods' id and leaves out the cell, since the request may run later from the
    // video's or the confirm window's delegate, when the cell could show something else.
    const auto request = [goods] { NetShop::sharedInstance().RequestShopGoodsInfoRandomBuy(goods); };
    if (m_Tiers.adverts > 0 && m_Bought >= m_Tiers.free && m_Bought < m_Tiers.free + m_Tiers.adverts) {
        CommonUtils::PlayVideo(Msg::AdvType::RandmonShop, Delegate<>(request), goods);
        return;
    }
    // A free take costs nothing, whatever the goods' price.
    if (m_State == e_ShopgoodsState::Free) {
        request();
        return;
    }
    // A CostType of 0 or below has no currency to check, so the request goes out directly.
    if (row->CostType > 0 && !CommonUtils::CheckResEnough(row->CostType, row->CostValue, true)) {
        return;
    }
    // Only a price in diamonds asks for confirmation, and the request is then left to the window's
    // delegate. Other currencies are spent at the tap.
    if (row->CostType == CommonUtils::kItemDiamonds) {
        const std::string content =
            DBConfig::Language::GetStringFormat(kTextBuyWithGems, row->CostValue, "", m_ItemName->text());
        CommonUtils::OpenConfirmWindow(DBConfig::Language::GetString(kTextBuyWithGemsTitle), content,
                                       DBConfig::Language::GetString(UITexts::kOk),
                                       DBConfig::Language::GetString(UITexts::kCancel), Delegate<>(request));
        return;
    }
    request();
}

void RandomShopGoodsItem::OnShopGoodsInfoRandomBuyResult(const Msg::ShopGoodsInfo& goods)
{
    if (m_ShopGoods && m_ShopGoods->m_cfgId != goods.m_cfgId) {
        return;
    }
    // The check for a free take in this shop is triggered only by the cell that accepts the
    // result. If the red point system is not valid it is skipped, and the cell is still redrawn.
    if (RedPointSystem::valid()) {
        RedPointSystem::sharedInstance().TriggerCondCheck(CondType::RandomShopFree);
    }
    // The message is itself the goods' new record. It is copied into a shared object because the
    // cell keeps it after this call has returned.
    SetData(MakeShared<Msg::ShopGoodsInfo>(goods));
}

// -- A chapter's gift ------------------------------------------------------------------------------------------------

ENGINE_REGISTER(ChapterItem)
{
    ENGINE_FIELDS(m_Icon, m_Bg, m_ChapterName, m_Desc, m_Price, m_Discount, m_ItemList, m_BtnBuy, m_BuyUIEffect,
                  m_Cost);
}

void ChapterItem::SetData(Row<DBConfig::Shop> shopGoods)
{
    CommonUtils::SetSpriteByConfigPath(m_Icon, shopGoods->Icon);
    CommonUtils::SetSpriteByConfigPath(m_Bg, shopGoods->Bottom);
    m_Discount->SetText(DBConfig::Language::GetString(shopGoods->Discount));
    m_ChapterName->SetText(DBConfig::Language::GetString(shopGoods->Name));
    m_Desc->SetText(DBConfig::Language::GetString(shopGoods->Des));
    ShowDropItems(m_ItemList, shopGoods->Drop);

    // Read once and captured by the click handler below. This widget subscribes to no buy result,
    // so its look and its handler change only when SetData is called again.
    const bool bought = UIValues::TimesBought(shopGoods->id) != 0;
    if (bought) {
        m_BuyUIEffect->SetColorFactor(1);
        m_Price->SetText(DBConfig::Language::GetString(kTextBought));
        Show(m_Cost, false);
    } else if (shopGoods->CostType != 0) {
        m_BuyUIEffect->SetColorFactor(0);
        Show(m_Cost, true);
        m_Cost->SetCostInfo(shopGoods->CostType, shopGoods->CostValue, 0);
        // The cost widget shows the price, so the text that may have said "bought" before is
        // emptied.
        m_Price->SetText("");
    }
    UIExtension::OnClickSet(m_BtnBuy, [shopGoods, bought] {
        // A goods that has been bought or has no currency ignores the tap.
        if (bought || shopGoods->CostType == 0) {
            return;
        }
        if (CommonUtils::CheckResEnough(shopGoods->CostType, shopGoods->CostValue, true)) {
            NetShop::sharedInstance().RequestShopGoodsInfoBuy(shopGoods->id, 1);
        }
    });
}

// -- The month card --------------------------------------------------------------------------------------------------

ENGINE_REGISTER(MonthcardQuickBuyItem)
{
    ENGINE_FIELDS(m_BtnBuyMonthCard, m_MonthCardItem, m_BuyedTipsObj);
}

void MonthcardQuickBuyItem::OnEnabled()
{
    // The signal only reports purchases made while subscribed, so the state is read once at every
    // enabling as well.
    RefreshMonthCardState();
    WhileEnabled(Sig().MonthlyCard.MonthlyCardBuy.Subscribe(this, &MonthcardQuickBuyItem::RefreshMonthCardState));
}

void MonthcardQuickBuyItem::RefreshMonthCardState()
{
    const int32_t left =
        NetActivityManager::sharedInstance().GetMonthCardLeftTime(NetActivityManager::kAdventurersCard);
    m_MonthCardItem->SetData(kMonthCardItem, 1, true);
    // The time left is a whole number, so these two tests are exact opposites and one of the two
    // objects is always shown. At 0 the card counts as run out and can be bought.
    Show(m_BtnBuyMonthCard, left < 1);
    Show(m_BuyedTipsObj, left > 0);
}

} // namespace TansyGame
