#pragma once

#include "engine/core/Bytes.h"
#include "game/messages/MessageType.h"
#include "kit/base/values/ID.h"

namespace TansyGame {

/// A received frame that waits to be dispatched. Pooled, so that its payload's memory serves again.
struct MessageData {
    MessageType id = MessageType::MSG_Undefined;
    Engine::Bytes data;
    /// The framework's clock, in milliseconds, when its header arrived.
    int32_t timeStamp = 0;
    OrvenKit::ID32 instanceId;
    /// A frame that nobody handles is read and offered again at every update.
    bool wasParsed = false;
    bool wasOffered = false;

    /// Lets the pool make empty records, give each a fresh id as it hands it out, and empty it as it takes it back.
    static void SetUpPool();
};

} // namespace TansyGame
