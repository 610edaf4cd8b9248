/*
 * Translates between message ids and names through the entries of MessageType, whose prefix the
 * names here go without.
 */
#include "devserver/game/realm/Packet.h"

#include "game/messages/MessageType.h"

namespace DevServer {

namespace {

constexpr std::string_view kPrefix = "MSG_";

} // namespace

std::string Packet::name() const
{
    const std::string_view name = Engine::EnumName(TansyGame::MessageType{id});
    // An id whose enum name lacks the prefix is given in decimal, so an error can still tell which
    // it was.
    return name.starts_with(kPrefix) ? std::string(name.substr(kPrefix.size())) : std::to_string(id);
}

uint16_t MessageIdOf(std::string_view name)
{
    for (const Engine::EnumEntry& entry : Engine::EnumEntries<TansyGame::MessageType>()) {
        if (std::string_view(entry.name).substr(kPrefix.size()) == name) {
            return static_cast<uint16_t>(entry.value);
        }
    }
    throw std::invalid_argument("there is no message '" + std::string(name) + "'");
}

} // namespace DevServer
