#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Shop_SigGroup : SigGroup {
    Signal<const Msg::G2U_ShopGoodsInfo&> ShopGoodsInfo{this};
    Signal<const Msg::G2U_ShopGoodsInfoBuyResult&> ShopGoodsInfoBuyResult{this};
    Signal<const Msg::G2U_ShopTotalRewardResult&> ShopTotalRewardResult{this};
    Signal<const Msg::ShopGoodsInfo&> ShopGoodsInfoRandomBuyResult{this};
    Signal<int32_t /*id*/> OnOptionalItemSelect{this};
    Signal<int32_t /*id*/> OnGetFreeReward{this};
    Signal<> OnOptionalItem{this};
};

} // namespace TansyGame
