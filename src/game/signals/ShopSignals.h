/*
 * Declares the shop signals, which lend message structs by reference or pass a plain id.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Shop_SigGroup : SigGroup {
    Event<const Msg::G2U_ShopGoodsInfo&> ShopGoodsInfo{this};
    Event<const Msg::G2U_ShopGoodsInfoBuyResult&> ShopGoodsInfoBuyResult{this};
    Event<const Msg::G2U_ShopTotalRewardResult&> ShopTotalRewardResult{this};
    // Carries a single `ShopGoodsInfo`, a different type from the `G2U_ShopGoodsInfo` message of
    // the first signal, so their handlers are not interchangeable.
    Event<const Msg::ShopGoodsInfo&> ShopGoodsInfoRandomBuyResult{this};
    Event<int32_t /*id*/> OnOptionalItemSelect{this};
    Event<int32_t /*id*/> OnGetFreeReward{this};
    Event<> OnOptionalItem{this};
};

} // namespace TansyGame
