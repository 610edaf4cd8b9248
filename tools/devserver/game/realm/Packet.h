#pragma once

#include "devserver/wire/Codec.h"
#include "engine/core/Bytes.h"

namespace DevServer {

/// A message of either direction, unframed and unmasked.
struct Packet {
    template <class Message>
    static Packet Of(const Message& message)
    {
        return {Message::kId, Wire::Encode(message)};
    }

    template <class Message>
    bool Is() const
    {
        return id == Message::kId;
    }

    /// Throws when the body is too short.
    template <class Message>
    Message As() const
    {
        return Wire::Decode<Message>(body);
    }

    /// "U2G_Heart".
    std::string name() const;

    uint16_t id = 0;
    Engine::Bytes body;
};

/// The id of "U2G_Heart". Throws when there is no such message.
uint16_t MessageIdOf(std::string_view name);

} // namespace DevServer
