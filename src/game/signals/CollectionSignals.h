#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Collection_SigGroup : SigGroup {
    Signal<> CollectionUpStar{this};
    Signal<> CollectionUpLevel{this};
    Signal<int32_t /*cfgId*/> CollectionTrammalLevelUp{this};
};

} // namespace TansyGame
