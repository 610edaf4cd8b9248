/*
 * Declares the network signals: a received message is announced by its type alone, a sent one by
 * reference to the message itself.
 */
#pragma once

#include "game/signals/SigGroup.h"
#include "game/signals/SignalPayloads.h"

namespace TansyGame {

struct Network_SigGroup : SigGroup {
    Event<SocketStatus> NetStatusChanged{this};
    Event<MessageType> NetReceiveMsg{this};
    Event<const BaseMessage&> NetMessageSend{this};
};

} // namespace TansyGame
