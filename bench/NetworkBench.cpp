/*
 * Times the two directions of the client's networking apart from each other. Receiving feeds
 * prepared bytes through a fake link and lets Update dispatch them to a bound handler; sending
 * goes through a real connection to a server in the same process, which must be connected before
 * the first request.
 */
#include "Allocations.h"
#include "devserver/game/sessions/Frames.h"
#include "devserver/game/sessions/GameListener.h"
#include "devserver/wire/LoginWire.h"
#include "engine/core/Clock.h"
#include "game/messages/LoginMessages.h"
#include "game/net/Networker.h"
#include "support/game/FakeLink.h"
#include "support/kit/KitTest.h"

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
    // The networker unmasks with the key that ServerFrame masks with below, so the two uses must
    // stay the same.
    const Engine::Bytes key{1, 2, 3, 4, 5, 6, 7, 8};
    net.SetDecodeKey(key);
    net.SetIPAddress("127.0.0.1", 1);
    net.AsyncConnect();

    // Counted by the handler itself, so the reported rate covers messages that were really
    // dispatched, not those merely delivered.
    int64_t handled = 0;
    NetMessageReg reg;
    reg.Bind([&](const Msg::G2U_LoginFailed&) { ++handled; });
    const auto message = DevServer::Packet::Of(DevServer::Wire::G2U_LoginFailed{.reason = std::string(25, 'x')});
    Engine::Bytes read;
    for (int i = 0; i < kMessagesPerRead; ++i) {
        // The 200 frames lie back to back in one buffer, so a single Deliver leaves the cutting to
        // the networker.
        Engine::AppendingTo(read)(DevServer::ServerFrame(message, key));
    }
    for (auto _ : state) {
        link.Deliver(read);
        net.Update(1.0F / 60);
    }
    state.SetItemsProcessed(handled);
}
BENCHMARK(NetworkReceive);

/// Building, masking and queuing a request on a real link, to a server that throws away what it receives: over TCP, and
/// over WebSocket.
void NetworkSend(benchmark::State& state)
{
    const bool isTcp = state.range(0) == 0;
    // Declared before the run, so it is destroyed after it. It is given ports of 0, and the ones
    // to connect to are read back from it.
    const DevServer::GameListener server(0, 0, [](std::weak_ptr<DevServer::Peer>) { return [](Engine::ByteView) {}; });
    Testing::TestRun run;
    Testing::StartKit(run);
    Networker& net = Networker::sharedInstance();
    net.SetIPAddress(isTcp ? "127.0.0.1" : "ws://127.0.0.1", isTcp ? server.tcpPort() : server.webSocketPort());
    net.AsyncConnect();
    // Connecting advances through Update, so the condition pumps it first and then, after the
    // comma, yields the connection's state.
    run.RunUntil([&] { return net.Update(0), net.isConnected(); });
    net.SetSignedKey({1, 2, 3, 4, 5, 6, 7, 8});

    const auto send = [&] {
        auto& request = Msg::U2G_Reconect::sharedInstance();
        request.m_sign = "a sign of some length";
        benchmark::DoNotOptimize(net.SendMessage(request));
    };
    // These sends come before the counter and the timed loop, so the costs of a fresh connection
    // stay out of both results.
    for (int warmUp = 0; warmUp < 100000; ++warmUp) {
        send();
    }
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        send();
    }
    state.SetLabel(isTcp ? "TCP" : "WebSocket");
}
BENCHMARK(NetworkSend)->Arg(0)->Arg(1);

} // namespace
