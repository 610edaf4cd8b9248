#pragma once

#include "game/net/messages/BaseMessage.h"
#include "game/net/reconnect/RequestDefs.h"
#include "kit/base/values/ID.h"

namespace TansyGame {

/// A request that waits for its answer, or a plain message that could not be sent and waits for the next link.
struct PendingMessage {
    bool isRequest() const { return reqDef != nullptr; }

    OrvenKit::ID32 instanceId;
    /// When it was sent, on the framework's clock; 0 for a plain message.
    int32_t timestampInMS = 0;
    MessageType type = MessageType::MSG_Undefined;
    /// A copy of its own.
    Engine::Shared<BaseMessage> msg;
    /// The replays that it has left.
    int32_t retry = 1;
    /// The reconnection that replayed it last.
    int32_t ownerTaskId = 0;
    /// The token of its waiting indicator, or 0.
    int32_t waitUI = 0;
    bool done = false;
    Engine::Shared<const RequestDef> reqDef;
    /// The later sends that were merged into it.
    int32_t reqOverlaps = 0;
};

} // namespace TansyGame
