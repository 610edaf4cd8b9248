/*
 * Default bodies for the operations that a message class does not support: each throws
 * std::logic_error with the name of the message's id and the operation, so a class overrides just
 * the ones it supports.
 */
#include "game/net/messages/BaseMessage.h"

#include <fmt/format.h>

namespace TansyGame {

namespace {

[[noreturn]] void ThrowNotImplemented(const BaseMessage& message, std::string_view operation)
{
    throw std::logic_error(fmt::format("{} has no {}", Engine::EnumName(message.GetId()), operation));
}

} // namespace

int32_t BaseMessage::Serialize(OrvenKit::FastestBinaryWriter&) const
{
    ThrowNotImplemented(*this, "Serialize");
}

int32_t BaseMessage::Deserialize(OrvenKit::FastestBinaryReader&)
{
    ThrowNotImplemented(*this, "Deserialize");
}

Engine::Shared<BaseMessage> BaseMessage::Clone() const
{
    ThrowNotImplemented(*this, "Clone");
}

} // namespace TansyGame
