#pragma once

#include "game/net/messages/BaseMessage.h"
#include "kit/base/values/ID.h"

#include <optional>

namespace TansyGame {

struct SendOptions {
    /// A new one when absent. A reconnect sends the request again under the same id.
    std::optional<OrvenKit::ID32> instanceId;
    int32_t delayInMS = 0;
};

namespace Detail {
bool SendShared(BaseMessage& request, const SendOptions& options);
}

/// Sends a request from the values of its fields, named as in the schema:
///
///     Send<Msg::U2G_StageRevive>({.type = type, .count = count});
///
/// An integer that does not fit its field's wire width is an error in the log, and nothing is sent. Otherwise the
/// request's shared instance is filled and handed to `Networker::SendMessage`, whose hook shows it to the message log
/// before it is reset. True when the link has taken the frame.
template <class Request>
bool Send(typename Request::Fields fields, const SendOptions& options = {})
{
    return Request::Fill(std::move(fields)) && Detail::SendShared(Request::sharedInstance(), options);
}

} // namespace TansyGame
