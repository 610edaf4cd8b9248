/*
 * Holds one event, which passes a path as a non-owning view.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Editor_SigGroup : SigGroup {
    Event<std::string_view /*path*/> CollectionEffect{this};
};

} // namespace TansyGame
