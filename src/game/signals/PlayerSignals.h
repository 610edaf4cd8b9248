#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Player_SigGroup : SigGroup {
    /// A piece was put on, taken off or consumed.
    Event<> ChangeEquip{this};
    /// A piece was put on. `ChangeEquip` follows.
    Event<int32_t /*pos*/> ChangeEquipSuccess{this};
    /// The player's name, head or level may have changed.
    Event<> UpdatePlayerInfo{this};
    /// Energy has recovered or was spent.
    Event<> UpdateRes{this};
    /// The resources that the top bar is to show, in order.
    Event<OrvenKit::TArrayView<int32_t> /*resList*/> SetTopRes{this};
    Event<> BuyEnergy{this};
    Event<> HeadChange{this};
    /// The reward for following the game was taken.
    Event<> AttentionTo{this};
    /// The battle power has risen.
    Event<> PropertyChange{this};
    Event<int32_t /*cfgId*/> SetFlag{this};
};

} // namespace TansyGame
