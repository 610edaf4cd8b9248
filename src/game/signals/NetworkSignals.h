#pragma once

#include "game/signals/Signal.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Network_SigGroup : SigGroup {
    Signal<SocketStatus> NetStatusChanged{this};
    Signal<MessageType> NetReceiveMsg{this};
    Signal<const BaseMessage&> NetMessageSend{this};
};

} // namespace TansyGame
