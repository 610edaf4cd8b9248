#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Partner_SigGroup : SigGroup {
    Event<int32_t /*partnerId*/> PartnerLevelUp{this};
    Event<int32_t /*partnerId*/> PartnerStarUp{this};
    /// Follows the signal of the change itself.
    Event<> UpdatePartnerProperty{this};
    Event<int32_t /*cfgId*/> PartnerTrammalLevelUp{this};
};

} // namespace TansyGame
