#pragma once

#include "engine/core/Event.h"
#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

class UIText;

/// Energy for diamonds, at a price that rises with each purchase of the day, or for adverts, so many a day. Opened by
/// the energy counter's "+", and when a stage is refused for want of energy.
class BuyEnergyWindow final : public UIWindow {
    ENGINE_TYPE(BuyEnergyWindow, UIWindow);

public:
    /// Today's purchases with diamonds left, the VIP's included.
    static int32_t PurchasesLeft();
    static int32_t AdvertsLeft();
    /// The energy and the diamonds of the next purchase: past the list, its last entry's.
    static std::pair<int32_t, int32_t> NextPurchase();

protected:
    void OnAwake() override;
    void OnEnabled() override;
    void OnBeforeOpen() override;
    void OnDisabled() override;

private:
    void Refresh();
    void OnBuyEnergy();
    void Buy();
    void WatchAdvert();
    static void SetUsable(Ref<Button> button, bool usable);

    Ref<Button> m_BtnBuy;
    Ref<Button> m_BtnAdv;
    Ref<UIText> m_BuyTimesTxt;
    Ref<UIText> m_AdvTimesTxt;
    Ref<UIText> m_BuyEnergyCount;
    Ref<UIText> m_AdvEnergyCount;
    Ref<Transform> m_Buy;
    Ref<Transform> m_Adv;
    Ref<UIText> m_TxtCost;
    int32_t m_price = 0;
};

} // namespace TansyGame
