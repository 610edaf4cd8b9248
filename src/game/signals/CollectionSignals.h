/*
 * Groups the collection events; only the trammal level-up says which entry it concerns.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Collection_SigGroup : SigGroup {
    Event<> CollectionUpStar{this};
    Event<> CollectionUpLevel{this};
    Event<int32_t /*cfgId*/> CollectionTrammalLevelUp{this};
};

} // namespace TansyGame
