#pragma once

#include "game/net/messages/BaseMessage.h"
#include "kit/base/collections/ArrayView.h"

#include <typeinfo>
#include <vector>

/// Makes the server's messages from their ids, and knows which of them answer a tracked request. Main thread only.
namespace TansyGame::MessageFactory {

constexpr int32_t ProtocolVersion = 15;

using CreateFunc = Engine::Shared<BaseMessage> (*)(OrvenKit::FastestBinaryReader& s);

/// Registers the whole catalogue. A second call changes nothing.
void Initialize();

/// Registers a class of the server's, or a tracked request. False when the id or the class is registered already.
bool RegisterMessageId(MessageType id, const std::type_info& type, CreateFunc create);
bool RegisterMessageId(MessageType id, std::vector<MessageType> responses);

/// Null for an unknown id. Throws for the id of a request, and when the body is too short.
Engine::Shared<BaseMessage> Create(MessageType id, OrvenKit::FastestBinaryReader& s);

/// MSG_Undefined for anything but a message of the server.
MessageType GetMessageId(const std::type_info& type);

template <class T>
MessageType GetMessageId()
{
    return GetMessageId(typeid(T));
}

/// Empty unless the request is tracked.
OrvenKit::TArrayView<MessageType> GetMessageResponses(MessageType id);

} // namespace TansyGame::MessageFactory
