#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Player_SigGroup : SigGroup {
    /// A piece was put on, taken off or consumed.
    Signal<> ChangeEquip{this};
    /// A piece was put on. `ChangeEquip` follows.
    Signal<int32_t /*pos*/> ChangeEquipSuccess{this};
    /// The player's name, head or level may have changed.
    Signal<> UpdatePlayerInfo{this};
    /// Energy has recovered or was spent.
    Signal<> UpdateRes{this};
    /// The resources that the top bar is to show, in order.
    Signal<OrvenKit::TArrayView<int32_t> /*resList*/> SetTopRes{this};
    Signal<> BuyEnergy{this};
    Signal<> HeadChange{this};
    /// The reward for following the game was taken.
    Signal<> AttentionTo{this};
    /// The battle power has risen.
    Signal<> PropertyChange{this};
    Signal<int32_t /*cfgId*/> SetFlag{this};
};

} // namespace TansyGame
