/*
 * Fills the script bridge's table of sizes and callbacks from the native networking code, so that
 * both sides build frames alike.
 */
#include "game/net/scripts/ScriptNetGlue.h"

#include "game/net/Networker.h"
#include "game/net/messages/MessageFactory.h"
#include "kit/core/lua/netproto/LuaNetProto.h"

namespace TansyGame {

void GlueScriptsToNet()
{
    OrvenKit::Network::LuaNetProto::Glue& glue = OrvenKit::Network::LuaNetProto::glue();
    glue.BYTE_BUFFER_SIZE = BaseMessage::BYTE_BUFFER_SIZE;
    // The payload offset of 7 includes the checksum, which the bridge receives as a size of its
    // own.
    glue.HeaderBufferSize = static_cast<int32_t>(NetPacker::kPayloadOffset) - Networker::CheckSumSize;
    glue.ProtocolVersion = MessageFactory::ProtocolVersion;
    glue.CheckSumSize = Networker::CheckSumSize;
    // Looks the networker up at the time of the call, so the glue may be installed before one
    // exists.
    glue.CheckSum = [](std::span<const uint8_t> frame, int32_t length) -> uint8_t {
        return Networker::valid() ? Networker::CheckSum(frame.first(static_cast<size_t>(length))) : 0;
    };
    glue.SendBytes = [](std::span<uint8_t> frame, bool mask) {
        return Networker::valid() && Networker::sharedInstance().SendBytes(frame, mask, 0);
    };
}

} // namespace TansyGame
