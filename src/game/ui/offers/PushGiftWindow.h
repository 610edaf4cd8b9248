#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"

namespace DBConfig {
class Push;
}

namespace TansyGame {

namespace Msg {
struct G2U_ShopGoodsInfoBuyResult;
struct PushInfo;
} // namespace Msg

class BtnCost;

/// A goods of an offer: what it holds, its price and its buy button, or the mark that it is sold out.
class PushGoodsItem final : public Widget {
    ENGINE_TYPE(PushGoodsItem, Widget);

public:
    void SetData(int32_t shopId);
    /// Whether every purchase of the goods has been made.
    static bool IsSoldOut(int32_t shopId);

private:
    Ref<UIText> m_TxtName;
    Ref<CommonList> m_ItemList;
    Ref<Button> m_BtnBuy;
    Ref<BtnCost> m_Cost;
    Ref<SceneObject> m_SoldOut;
};

/// The offers on show: each with its picture, the time it has left and its goods. An offer all of whose goods were
/// bought is taken up, and the window closes once none is left. Opened with the offer just proposed as argument 0,
/// which comes first, or from the lobby's button of the offers.
class PushGiftWindow final : public UIWindow {
    ENGINE_TYPE(PushGiftWindow, UIWindow);

public:
    /// Whether every goods of the offer is sold out.
    static bool IsTakenUp(const DBConfig::Push& offer);

protected:
    void OnBeforeOpen() override;

private:
    void Refresh();
    void OnBuyResult(const Msg::G2U_ShopGoodsInfoBuyResult& msg);

    Ref<CommonList> m_OfferList;
    int32_t m_FirstOffer = 0;
};

} // namespace TansyGame
