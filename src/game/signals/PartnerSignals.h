#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Partner_SigGroup : SigGroup {
    Signal<int32_t /*partnerId*/> PartnerLevelUp{this};
    Signal<int32_t /*partnerId*/> PartnerStarUp{this};
    /// Follows the signal of the change itself.
    Signal<> UpdatePartnerProperty{this};
    Signal<int32_t /*cfgId*/> PartnerTrammalLevelUp{this};
};

} // namespace TansyGame
