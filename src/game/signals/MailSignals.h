/*
 * Declares the mail signals, which carry no payload, so handlers have to fetch the mail state
 * themselves.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Mail_SigGroup : SigGroup {
    Event<> MailChange{this};
    Event<> MailReceive{this};
};

} // namespace TansyGame
