#include "devserver/game/sessions/GameListener.h"
#include "engine/core/Bytes.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace {

using namespace DevServer;

/// A plain TCP client of the loopback, which gives up reading after ten seconds of silence.
class RawClient {
public:
    explicit RawClient(uint16_t port) : m_socket(socket(AF_INET, SOCK_STREAM, 0))
    {
        const timeval patience{.tv_sec = 10, .tv_usec = 0};
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    ~RawClient() { close(m_socket); }

    /// Writes the text, and then nothing more.
    void WriteLast(std::string_view text)
    {
        EXPECT_EQ(send(m_socket, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size()));
        shutdown(m_socket, SHUT_WR);
    }

    /// All that arrives until the server ends its side.
    std::string ReadToEnd()
    {
        std::string read;
        char buffer[4096];
        ssize_t count = 0;
        while ((count = recv(m_socket, buffer, sizeof buffer, 0)) > 0) {
            read.append(buffer, static_cast<size_t>(count));
        }
        EXPECT_EQ(count, 0) << "the server did not end its side";
        return read;
    }

private:
    int m_socket;
};

Engine::Bytes BytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

TEST(GameListenerTest, AClosedConnectionSendsWhatCameBeforeTheCloseAndHearsNothingAfter)
{
    // More than a socket takes at once, so that the close comes while it is still being written.
    const std::string told = std::string(4 << 20, '.') + "told";
    std::weak_ptr<Peer> peer;
    std::string heard;
    GameListener listener(0, 0, [&](const std::weak_ptr<Peer>& greeted) -> Engine::ByteSink {
        peer = greeted;
        const std::shared_ptr<Peer> connection = greeted.lock();
        connection->Send(BytesOf(told));
        connection->Close();
        connection->Send(BytesOf("after the close"));
        return [&heard](Engine::ByteView bytes) { heard.append(bytes.begin(), bytes.end()); };
    });
    RawClient client(listener.tcpPort());
    const std::string read = client.ReadToEnd();
    EXPECT_EQ(read.size(), told.size());
    EXPECT_TRUE(read == told);
    // The client goes on writing, and then leaves: the connection reads what it wrote, and ends.
    client.WriteLast("late");
    bool gone = false;
    for (int wait = 0; wait < 1000 && !gone; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        listener.Run([&] { gone = peer.expired(); });
    }
    ASSERT_TRUE(gone);
    listener.Run([&] { EXPECT_EQ(heard, ""); });
}

} // namespace
