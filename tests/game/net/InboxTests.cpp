#include "game/net/transport/Inbox.h"
#include "game/net/transport/MessageData.h"
#include "support/engine/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TansyGame;

namespace {

using InboxTest = Testing::EngineTest;

/// A frame of message 1 with one byte of payload.
const std::vector<uint8_t> kFrame{0x07, 0x00, 0x00, 0x00, 0x01, 0x00, 0x2A};

/// A link that breaks is closed for the reason it broke, though its end in good order follows, and nothing that
/// comes after the break is taken.
TEST_F(InboxTest, AClosedLinkKeepsItsFirstReasonAndTakesNothingMore)
{
    Inbox inbox;
    inbox.OnOpened();
    inbox.OnReceived(kFrame);
    inbox.OnClosed("reset by peer");
    inbox.OnClosed("");
    inbox.OnReceived(kFrame);
    RunFrames(1);
    const Inbox::News news = inbox.news();
    EXPECT_TRUE(news.hasClosed);
    EXPECT_EQ(news.error, "reset by peer");
    std::vector<Engine::Shared<MessageData>> frames;
    inbox.TakeFrames(frames);
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_EQ(frames[0]->data, std::vector<uint8_t>{0x2A});
}

} // namespace
