/*
 * Shows two offers of energy, one for diamonds and one for an advert, and sends the request for
 * the one that is tapped. Refresh works out both offers from the tables and the player's counts,
 * when the window is enabled and at each BuyEnergy signal, and keeps the price that Buy checks.
 * The window never changes the counts itself, so a tap alone alters no label.
 */
#include "game/ui/shops/BuyEnergyWindow.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/controls/Button.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/messages/CommonMessages.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/economy/Privileges.h"
#include "game/tables/economy/VipEffect.h"
#include "game/tables/system/Global.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/SFX.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/IconFlyWindow.h"

#include <algorithm>

namespace TansyGame {

namespace {

constexpr int32_t kTextPurchasesLeftToday = 1000101;
constexpr int32_t kTextAdvertsLeft = 1000102;
constexpr int32_t kWithAdvert = 0;
constexpr int32_t kWithDiamonds = 1;

} // namespace

ENGINE_REGISTER(BuyEnergyWindow)
{
    ENGINE_FIELDS(m_BtnBuy, m_BtnAdv, m_BuyTimesTxt, m_AdvTimesTxt, m_BuyEnergyCount, m_AdvEnergyCount, m_Buy, m_Adv,
                  m_TxtCost);
}

// Each entry of the toll list stands for one purchase, and the VIP effect adds more: with 5
// entries, 2 from the VIP and 3 bought, 2 + 5 - 3 = 4 are left.
int32_t BuyEnergyWindow::PurchasesLeft()
{
    return VipEffect::GetVipEffect(VipEffectType::EnergyBuyCount) +
           DBConfig::Global::GetIntArray2Value("EnergyToll").Length() -
           NetPlayer::sharedInstance().playerData().buyEnergyCount;
}

int32_t BuyEnergyWindow::AdvertsLeft()
{
    return DBConfig::Global::GetIntArrayValue("EnergyAdvertising").Length() -
           NetPlayer::sharedInstance().playerData().advEnergyCount;
}

std::pair<int32_t, int32_t> BuyEnergyWindow::NextPurchase()
{
    const auto tolls = DBConfig::Global::GetIntArray2Value("EnergyToll");
    // With an empty list the index below would come to -1.
    if (tolls.Length() == 0) {
        return {0, 0};
    }
    // The count bought is the index of the next entry: with 5 entries, none bought takes entry 0,
    // and 4 or more take entry 4, so purchases added by the VIP go at the last price. Each entry
    // must hold the energy first and the diamonds second.
    const auto toll = tolls[std::min(NetPlayer::sharedInstance().playerData().buyEnergyCount, tolls.Length() - 1)];
    return {toll[0], toll[1]};
}

void BuyEnergyWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnBuy, {this, &BuyEnergyWindow::Buy});
    UIExtension::OnClickSet(m_BtnAdv, {this, &BuyEnergyWindow::WatchAdvert});
}

void BuyEnergyWindow::OnEnabled()
{
    Refresh();
}

void BuyEnergyWindow::OnBeforeOpen()
{
    WhileOpen(Sig().Player.BuyEnergy.Subscribe(this, &BuyEnergyWindow::OnBuyEnergy));
}

void BuyEnergyWindow::OnDisabled()
{
    IconFlyDataManager::ClearFlyFromCache();
}

void BuyEnergyWindow::OnBuyEnergy()
{
    SFX::PostUI("gold_get");
    Refresh();
}

void BuyEnergyWindow::SetUsable(Ref<Button> button, bool usable)
{
    // The effect is added the first time a button has to be grey and is only switched on and off
    // after that, so repeated refreshes never stack a second one.
    Ref<GreyEffect> grey = button->GetComponent<GreyEffect>();
    if (!usable && !grey) {
        grey = button->sceneObject()->AddComponent<GreyEffect>();
    }
    if (grey) {
        grey->SetEnabled(!usable);
    }
    button->SetInteractable(usable);
}

void BuyEnergyWindow::Refresh()
{
    const int32_t purchases = PurchasesLeft();
    const int32_t adverts = AdvertsLeft();
    m_BuyTimesTxt->SetText(DBConfig::Language::GetStringFormat(kTextPurchasesLeftToday, purchases));
    m_AdvTimesTxt->SetText(DBConfig::Language::GetStringFormat(kTextAdvertsLeft, adverts));
    const auto [energy, price] = NextPurchase();
    m_price = price;
    m_BuyEnergyCount->SetText("x" + std::to_string(energy));
    const auto gifts = DBConfig::Global::GetIntArrayValue("EnergyAdvertising");
    if (gifts.Length() > 0) {
        // Held to the last gift once the adverts are used up: with 3 gifts and 3 watched, the
        // index is 2 and not 3.
        const int32_t next = std::min(NetPlayer::sharedInstance().playerData().advEnergyCount, gifts.Length() - 1);
        m_AdvEnergyCount->SetText("x" + std::to_string(gifts[next]));
    }
    SetUsable(m_BtnBuy, purchases > 0);
    SetUsable(m_BtnAdv, adverts > 0);
    m_TxtCost->SetText(CommonUtils::SetTextColorByNeedCount(CommonUtils::kItemDiamonds, price));
}

void BuyEnergyWindow::Buy()
{
    // This checks the price that Refresh last showed. The count of purchases is not looked at
    // here, as Refresh disables the button when none is left.
    if (!CommonUtils::CheckResEnough(CommonUtils::kItemDiamonds, m_price, true, "")) {
        Close();
        return;
    }
    IconFlyDataManager::ClearFlyFromCache();
    IconFlyDataManager::RegisterFlyIconFromItem(CommonUtils::kItemEnergy, m_Buy);
    NetPlayer::sharedInstance().RequestBuyEnergy(kWithDiamonds);
}

void BuyEnergyWindow::WatchAdvert()
{
    IconFlyDataManager::ClearFlyFromCache();
    IconFlyDataManager::RegisterFlyIconFromItem(CommonUtils::kItemEnergy, m_Adv);
    // The request is sent from the callback and not from the tap, so the advert has to come first.
    CommonUtils::PlayVideo(Msg::AdvType::Energy,
                           {this, [] { NetPlayer::sharedInstance().RequestBuyEnergy(kWithAdvert); }});
}

} // namespace TansyGame
