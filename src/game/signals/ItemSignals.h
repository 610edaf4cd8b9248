#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Item_SigGroup : SigGroup {
    Signal<const OrvenKit::Hashtable& /*items*/> GetItem{this};
    /// The bag has changed. The last of a reply's item signals.
    Signal<> ItemChange{this};
    Signal<> EquipUpLv{this};
    Signal<> EquipResetLv{this};
    Signal<> EquipMix{this};
    Signal<> EquipMixFailed{this};
    /// The currencies on show are due for a refresh.
    Signal<> CoinChange{this};
    Signal<> ItemUse{this};
};

} // namespace TansyGame
