#include "Allocations.h"
#include "devserver/game/sessions/Frames.h"
#include "devserver/wire/LoginWire.h"
#include "engine/core/Clock.h"
#include "game/messages/LoginMessages.h"
#include "game/net/Networker.h"
#include "support/game/FakeLink.h"
#include "support/kit/KitTest.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace {

using namespace TansyGame;

/// Cutting, unmasking, creating and dispatching messages with 32-byte payloads, a full read at a time.
void NetworkReceive(benchmark::State& state)
{
    constexpr int kMessagesPerRead = 200;
    Testing::TestRun run;
    Testing::StartKit(run);
    Engine::Clock::StartReal();
    Testing::FakeLink& link = Testing::FakeLink::current();
    Networker& net = Networker::sharedInstance();
    const Engine::Bytes key{1, 2, 3, 4, 5, 6, 7, 8};
    net.SetDecodeKey(key);
    net.SetIPAddress("127.0.0.1", 1);
    net.AsyncConnect();

    int64_t handled = 0;
    NetMessageReg reg;
    reg.Bind([&](const Msg::G2U_LoginFailed&) { ++handled; });
    const auto message = DevServer::Packet::Of(DevServer::Wire::G2U_LoginFailed{.reason = std::string(25, 'x')});
    Engine::Bytes read;
    for (int i = 0; i < kMessagesPerRead; ++i) {
        Engine::AppendingTo(read)(DevServer::ServerFrame(message, key));
    }
    for (auto _ : state) {
        link.Deliver(read);
        net.Update(1.0F / 60);
    }
    state.SetItemsProcessed(handled);
}
BENCHMARK(NetworkReceive);

/// A socket that throws away what its one client sends.
class Drain {
public:
    Drain()
    {
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        if (bind(m_socket, generic, size) != 0 || listen(m_socket, 1) != 0 ||
            getsockname(m_socket, generic, &size) != 0) {
            throw std::system_error(errno, std::generic_category());
        }
        port = ntohs(address.sin_port);
        m_thread = std::jthread([this] {
            const int client = accept(m_socket, nullptr, nullptr);
            for (std::array<char, 65536> buffer; read(client, buffer.data(), buffer.size()) > 0;) {
            }
            close(client);
            close(m_socket);
        });
    }

    uint16_t port = 0;

private:
    const int m_socket = socket(AF_INET, SOCK_STREAM, 0);
    std::jthread m_thread;
};

/// Building, masking and queuing a request on a real TCP link.
void NetworkSend(benchmark::State& state)
{
    const Drain server;
    Testing::TestRun run;
    Testing::StartKit(run);
    Networker& net = Networker::sharedInstance();
    net.SetIPAddress("127.0.0.1", server.port);
    net.AsyncConnect();
    run.RunUntil([&] { return net.Update(0), net.isConnected(); });
    net.SetSignedKey({1, 2, 3, 4, 5, 6, 7, 8});

    const auto send = [&] {
        auto& request = Msg::U2G_Reconect::sharedInstance();
        request.m_sign = "a sign of some length";
        benchmark::DoNotOptimize(net.SendMessage(request));
    };
    for (int warmUp = 0; warmUp < 100000; ++warmUp) {
        send();
    }
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        send();
    }
}
BENCHMARK(NetworkSend);

} // namespace
