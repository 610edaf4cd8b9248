#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct SignIn_SigGroup : SigGroup {
    Signal<> SignInDayRefresh{this};
    Signal<> SignInTotalRefresh{this};
};

} // namespace TansyGame
