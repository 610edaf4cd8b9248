/*
 * Declares the sign-in signals, with separate refreshes for the day and the total, both without
 * payload.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct SignIn_SigGroup : SigGroup {
    Event<> SignInDayRefresh{this};
    Event<> SignInTotalRefresh{this};
};

} // namespace TansyGame
