#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Mail_SigGroup : SigGroup {
    Signal<> MailChange{this};
    Signal<> MailReceive{this};
};

} // namespace TansyGame
