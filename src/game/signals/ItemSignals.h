#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Item_SigGroup : SigGroup {
    Event<const OrvenKit::Hashtable& /*items*/> GetItem{this};
    /// The bag has changed. The last of a reply's item signals.
    Event<> ItemChange{this};
    Event<> EquipUpLv{this};
    Event<> EquipResetLv{this};
    Event<> EquipMix{this};
    Event<> EquipMixFailed{this};
    /// The currencies on show are due for a refresh.
    Event<> CoinChange{this};
    Event<> ItemUse{this};
};

} // namespace TansyGame
