/*
 * Groups two refining events, both carrying the slot, one for selecting and one for refining.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Equip_SigGroup : SigGroup {
    Event<int32_t /*slot*/> SelectRefineEquipSlot{this};
    Event<int32_t /*slot*/> RefineEquipSlot{this};
};

} // namespace TansyGame
