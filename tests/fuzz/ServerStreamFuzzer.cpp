// Reads the input as a server's stream, in pieces of the size that its first byte gives, and makes each frame's
// message.

#include "game/net/messages/MessageFactory.h"
#include "game/net/transport/FrameCutter.h"
#include "kit/base/data/FastestBinaryReader.h"

#include <cstdlib>

using namespace TansyGame;
using Engine::ByteView;

namespace {

/// The frames' payload sizes and ids, up to the first impossible length.
std::vector<std::pair<uint32_t, uint16_t>> Cut(ByteView stream, size_t pieceSize)
{
    std::vector<std::pair<uint32_t, uint16_t>> frames;
    FrameCutter cutter;
    try {
        for (size_t offset = 0; offset < stream.size(); offset += pieceSize) {
            ByteView piece = stream.subspan(offset, std::min(pieceSize, stream.size() - offset));
            while (const std::optional<DataHeader> frame = cutter.Next(piece, 0)) {
                frames.emplace_back(frame->size, frame->id);
            }
        }
    } catch (const std::length_error&) {
    }
    return frames;
}

/// Few ids are in use, so an id stands for a place in the catalogue.
void CreateMessage(uint16_t id, ByteView payload)
{
    const auto catalogue = Engine::EnumEntries<MessageType>();
    OrvenKit::FastestBinaryReader reader(payload);
    try {
        MessageFactory::Create(static_cast<MessageType>(catalogue[id % catalogue.size()].value), reader);
    } catch (const std::out_of_range&) {
        // The body is too short.
    } catch (const std::invalid_argument&) {
        // The id is a request's.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    [[maybe_unused]] static const bool isReady = (MessageFactory::Initialize(), true);
    if (size == 0) {
        return 0;
    }
    ByteView stream(data + 1, size - 1);
    const auto frames = Cut(stream, data[0] + 1U);
    if (frames != Cut(stream, size)) {
        std::abort();
    }
    for (const auto& [payloadSize, id] : frames) {
        CreateMessage(id, stream.subspan(FrameCutter::kHeaderSize, payloadSize));
        stream = stream.subspan(FrameCutter::kHeaderSize + payloadSize);
    }
    return 0;
}
