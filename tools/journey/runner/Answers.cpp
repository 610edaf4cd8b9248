/*
 * Turns a game server packet into a script value by switching on its id, with one case generated
 * for each entry of the message list.
 */
#include "journey/runner/Answers.h"

#include "devserver/game/realm/Saved.h"
#include "devserver/wire/AllWire.h"

#include <stdexcept>

namespace Journey {

using namespace DevServer;

Engine::Value DescribeAnswer(const Packet& packet)
{
    try {
        switch (packet.id) {
// Each list entry expands to a case that parses the body as its own type, so new messages need no
// edit here.
#define MESSAGE(Name)                                                                                                  \
    case Wire::Name::kId:                                                                                              \
        return Saved::Write(packet.As<Wire::Name>());
#include "game/messages/MessageList.inc"
#undef MESSAGE
        default:
            return {};
        }
    } catch (const std::out_of_range&) {
        return {};
    }
}

} // namespace Journey
