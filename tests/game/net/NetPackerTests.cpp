#include "game/net/transport/NetPacker.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TansyGame;

namespace {

/// A client's frame: length 10, message 0x0102, the sum 0x66 of its plain payload, and the payload 11 22 33.
const std::vector<uint8_t> kPlainFrame{0x0A, 0x00, 0x00, 0x00, 0x02, 0x01, 0x66, 0x11, 0x22, 0x33};

TEST(NetPacker, MasksOnlyThePayloadWithTheKeyOverAndOverAndKeepsItThroughAnEmptyOne)
{
    EXPECT_EQ(NetPacker::CheckSum(kPlainFrame), 0x66);
    NetPacker packer;
    std::vector<uint8_t> frame = kPlainFrame;
    packer.Pack(frame);
    EXPECT_EQ(frame, kPlainFrame) << "plain without a key";

    const std::vector<uint8_t> key{0x0F, 0xF0};
    packer.SetKey(key);
    packer.SetKey({});
    packer.Pack(frame);
    EXPECT_EQ(frame, (std::vector<uint8_t>{0x0A, 0x00, 0x00, 0x00, 0x02, 0x01, 0x66, 0x1E, 0xD2, 0x3C}));

    // The server's payloads are read with their own key.
    std::vector<uint8_t> payload{0x1E, 0xD2, 0x3C};
    packer.Unpack(payload);
    EXPECT_EQ(payload, (std::vector<uint8_t>{0x1E, 0xD2, 0x3C})) << "no receive key yet";
    const std::vector<uint8_t> receiveKey{0x01};
    packer.SetDecodeKey(receiveKey);
    packer.SetDecodeKey({});
    packer.Unpack(payload);
    EXPECT_EQ(payload, (std::vector<uint8_t>{0x1F, 0xD3, 0x3D}));
}

} // namespace
