#pragma once

#include "engine/core/Event.h"
#include "game/Game.h"

namespace TansyGame {

/// The signals of one feature, or the hub of all groups (see Sig.h): events whose handlers run at once, in the order
/// they subscribed, and unlike other events' a handler that is added during an emission runs in that same emission.
/// `Clear` removes every handler of every signal below; an emission in progress ends after the running handler.
class SigGroup : public Engine::EventGroup {
public:
    SigGroup(SigGroup* parent) : EventGroup(parent, Engine::Latecomers::Run) {}
};

} // namespace TansyGame
