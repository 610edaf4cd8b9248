/*
 * Checks how a byte stream is cut into frames. Each call to Next takes one frame off the front of
 * the view, payload included, and returns its header, so repeated calls walk through the stream. A
 * length that no frame can have is refused with an exception.
 */
#include "game/net/transport/FrameCutter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace TansyGame;

namespace {

/// A frame's header as the server writes it: its whole length, then the message id, each little-endian.
std::vector<uint8_t> Header(uint32_t length, uint16_t id)
{
    // Each cast keeps the lowest byte of the shifted value. Length 10 with id 0x1234 gives 0A 00
    // 00 00 34 12.
    return {static_cast<uint8_t>(length),       static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length >> 16),
            static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(id),          static_cast<uint8_t>(id >> 8)};
}

TEST(FrameCutter, TwoFramesInOnePieceComeOneAfterTheOther)
{
    // Ten bytes in all, message 0x1234, and four of payload; then an empty frame of message 5.
    const std::vector<uint8_t> stream{0x0A, 0x00, 0x00, 0x00, 0x34, 0x12, 1,    2,
                                      3,    4,    0x06, 0x00, 0x00, 0x00, 0x05, 0x00};
    Engine::ByteView bytes(stream);
    FrameCutter cutter;
    const std::optional<DataHeader> first = cutter.Next(bytes, 70);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, 0x1234);
    EXPECT_EQ(first->size, 4U);
    EXPECT_EQ(first->timeStamp, 70);
    // The stream has 16 bytes and the first frame took 10, its 6 of header and 4 of payload.
    EXPECT_EQ(bytes.size(), 6U) << "up to the end of the frame";
    const std::optional<DataHeader> second = cutter.Next(bytes, 71);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, 5);
    EXPECT_EQ(second->size, 0U);
    EXPECT_TRUE(bytes.empty());
    // An empty view is no error: there is simply no frame.
    EXPECT_FALSE(cutter.Next(bytes, 72));
}

TEST(FrameCutter, TakesEveryPossibleLengthAndRefusesTheImpossible)
{
    struct Case {
        uint32_t length;
        bool possible;
    };
    // The four lengths lie on both sides of each limit, so a comparison that is off by one fails
    // here.
    for (const Case& c : {Case{FrameCutter::kHeaderSize - 1, false}, Case{FrameCutter::kHeaderSize, true},
                          Case{FrameCutter::kLongestFrame, true}, Case{FrameCutter::kLongestFrame + 1, false}}) {
        SCOPED_TRACE(c.length);
        std::vector<uint8_t> stream = Header(c.length, 9);
        // A possible frame is filled up with zero bytes to its full length. An impossible one is
        // left as a bare header, since the length alone must be enough to refuse it.
        if (c.possible) {
            stream.resize(c.length);
        }
        Engine::ByteView bytes(stream);
        FrameCutter cutter;
        if (!c.possible) {
            EXPECT_THROW(cutter.Next(bytes, 0), std::length_error);
            continue;
        }
        const std::optional<DataHeader> frame = cutter.Next(bytes, 0);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->size, c.length - FrameCutter::kHeaderSize);
        EXPECT_TRUE(bytes.empty());
    }
}

} // namespace
