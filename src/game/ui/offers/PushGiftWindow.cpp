/*
 * Lists the push offers that are still valid and sells their goods. Refresh reads the offers from
 * NetPushGift and builds the nested lists, where each goods draws itself from its shop row. A
 * purchase goes out through NetShop, and its result comes back to OnBuyResult, which reports
 * offers that are now used up and then either closes the window or refreshes it.
 */
#include "game/ui/offers/PushGiftWindow.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/lobby/NetPushGift.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/PushGiftMessages.h"
#include "game/messages/ShopMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/ShopSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Push.h"
#include "game/tables/economy/Drop.h"
#include "game/tables/economy/Shop.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/UIValues.h"

namespace TansyGame {

namespace {} // namespace

// -- A goods ---------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PushGoodsItem)
{
    ENGINE_FIELDS(m_TxtName, m_ItemList, m_BtnBuy, m_Cost, m_SoldOut);
}

// A goods without a shop row counts as sold out, which also keeps it from holding its offer open.
// Otherwise the limit is the sum of the free, advert and paid purchases: 1, 0 and 2 make it sold
// out at the third. A negative CostNum means no limit.
bool PushGoodsItem::IsSoldOut(int32_t shopId)
{
    const Row<DBConfig::Shop> goods = DBConfig::Shop::Get(shopId);
    return !goods ||
           (goods->CostNum >= 0 && UIValues::TimesBought(shopId) >= goods->FreeNum + goods->AdNum + goods->CostNum);
}

void PushGoodsItem::SetData(int32_t shopId)
{
    const Row<DBConfig::Shop> goods = DBConfig::Shop::Get(shopId);
    if (!goods) {
        return;
    }
    m_TxtName->SetTextById(goods->Name);
    OrvenKit::List<Shared<Msg::Item>> contents;
    const OrvenKit::TArrayView2D<int32_t> drop = DBConfig::Drop::GetView(goods->Drop);
    for (int32_t i = 0; i < drop.Length(); ++i) {
        // An entry needs both an item id and an amount; shorter ones are left out of the contents.
        if (drop[i].Length() >= 2) {
            auto item = Engine::MakeShared<Msg::Item>();
            item->m_cfgId = drop[i][0];
            item->m_num = drop[i][1];
            contents.Add(item);
        }
    }
    m_ItemList->SetItemListData(contents);
    const bool soldOut = IsSoldOut(shopId);
    m_SoldOut->SetActive(soldOut);
    // Goods for real money have no store to be bought in here.
    m_BtnBuy->sceneObject()->SetActive(!soldOut && goods->CostType != 0);
    if (goods->CostType != 0) {
        m_Cost->SetCostInfo(goods->CostType, goods->CostValue, 0);
    }
    UIExtension::OnClickSet(m_BtnBuy, [goods, shopId] {
        // Tested again at the click, because the number of purchases can have changed since the
        // cell was drawn.
        if (IsSoldOut(shopId)) {
            return;
        }
        if (CommonUtils::CheckResEnough(goods->CostType, goods->CostValue, true)) {
            NetShop::sharedInstance().RequestShopGoodsInfoBuy(shopId, 1);
        }
    });
}

// -- The window ------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(PushGiftWindow)
{
    ENGINE_FIELDS(m_OfferList);
}

// One goods that can still be bought keeps the offer open. An offer that lists no goods counts as
// taken up.
bool PushGiftWindow::IsTakenUp(const DBConfig::Push& offer)
{
    for (const int32_t goods : offer.PushType) {
        if (!PushGoodsItem::IsSoldOut(goods)) {
            return false;
        }
    }
    return true;
}

void PushGiftWindow::OnBeforeOpen()
{
    m_FirstOffer = GetArg<int32_t>(0);
    WhileOpen(Sig().Shop.ShopGoodsInfoBuyResult.Subscribe(this, &PushGiftWindow::OnBuyResult));
    Refresh();
}

// The message itself is not read: every valid offer is tested against the purchase counts, so it
// does not matter which goods was bought. Those counts must already include the new purchase when
// this runs.
void PushGiftWindow::OnBuyResult(const Msg::G2U_ShopGoodsInfoBuyResult& /*msg*/)
{
    NetPushGift& offers = NetPushGift::sharedInstance();
    for (const NetPushGift::Info& info : offers.GetAllValidGift()) {
        const Row<DBConfig::Push> offer = DBConfig::Push::Get(info->m_cfgId);
        if (offer && IsTakenUp(*offer)) {
            offers.BuyGift(offer->id);
            offers.RequestPushGift(offer->id, Msg::GiftState::Buyed);
        }
    }
    // The list is fetched again because BuyGift may have ended the last valid offer in the loop
    // above.
    if (offers.GetAllValidGift().Count() == 0) {
        Close();
        return;
    }
    Refresh();
}

void PushGiftWindow::Refresh()
{
    OrvenKit::List<NetPushGift::Info> shown = NetPushGift::sharedInstance().GetAllValidGift();
    // The offer just proposed comes first.
    for (int32_t i = 1; i < shown.Count(); ++i) {
        if (shown[i]->m_cfgId == m_FirstOffer) {
            const NetPushGift::Info first = shown[i];
            shown.RemoveAt(i);
            shown.Insert(0, first);
            break;
        }
    }
    // Taken once, so that all cells measure their time left from the same moment.
    const int32_t now = GameTime::GetServerTime(false);
    m_OfferList->SetListData(shown.Count(), [shown, now](int32_t i, Ref<Transform> cell) {
        const Row<DBConfig::Push> offer = DBConfig::Push::Get(shown[i]->m_cfgId);
        if (!offer) {
            return;
        }
        if (const Ref<Transform> picture = cell->Find("Icon")) {
            CommonUtils::SetSpriteByConfigPath(picture->GetComponent<Image>(), offer->PushIcon);
        }
        if (const Ref<Transform> time = cell->Find("Time")) {
            // Duration is in hours and the times are in seconds. An offer from second 10000 that
            // lasts 2 hours has 10000 + 7200 - 13600 = 3600 seconds left at second 13600. The text
            // does not count down by itself; it is worked out when the cell is filled.
            const int32_t left = shown[i]->m_time + offer->Duration * GameTime::HOUR_SECONDS - now;
            time->GetComponent<UIText>()->SetText(
                DBConfig::Language::GetStringFormat(UITexts::kEndsIn, CommonUtils::GetShortTimeStr(left)));
        }
        if (const Ref<Transform> goods = cell->Find("Goods")) {
            // The ids are copied into the inner callback, so it does not depend on this cell's
            // local variables once the outer one has returned.
            std::vector<int32_t> ids(offer->PushType.begin(), offer->PushType.end());
            goods->GetComponent<CommonList>()->SetListData<PushGoodsItem>(
                static_cast<int32_t>(ids.size()),
                [ids](int32_t k, PushGoodsItem& item) { item.SetData(ids[static_cast<size_t>(k)]); });
        }
    });
}

} // namespace TansyGame
