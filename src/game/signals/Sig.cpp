#include "game/signals/Sig.h"

#include "engine/core/Service.h"

namespace TansyGame {

// Out of line, so that only this file compiles the making and ending of all the signals.
SigHub::SigHub() : SigGroup(nullptr) {}

SigHub::~SigHub() = default;

SigHub& Sig()
{
    return Engine::Service<SigHub>();
}

} // namespace TansyGame
