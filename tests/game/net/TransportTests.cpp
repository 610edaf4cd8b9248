// The client and the development server, over real sockets.

#include "ConnectionFixture.h"
#include "devserver/game/GameServer.h"
#include "devserver/wire/LoginWire.h"
#include "game/messages/GuideMessages.h"
#include "game/messages/LoginMessages.h"
#include "game/net/GameTime.h"
#include "support/kit/KitTest.h"
#include "tables/loader/TableLoader.h"

#include <gmock/gmock.h>

#include <numeric>
#include <thread>

using namespace TansyGame;
using namespace DevServer;
using namespace std::chrono_literals;

namespace {

constexpr int8_t kGuest = 2;

enum class Transport { Tcp, WebSocket };

// Runs each test once over TCP and once over WebSocket, against a real server on this machine. A
// test calls LogIn first, which creates the server and connects. From then on the handlers bound
// in the constructor collect what arrives: ping serials in echoes, the user's id, and the guide
// list as the sign that login is complete.
class TransportTest : public Testing::KitTest, public testing::WithParamInterface<Transport> {
protected:
    TransportTest()
    {
        // The key bytes are the same eight that LogIn gives to the server. Change both together,
        // or the two ends no longer agree.
        RestartWithPackage({{"Global.cfg", R"({"net_request_cfg": {"U2G_Ping": {"responses": "G2U_Ping"}}})"},
                            {"Network.cfg", R"({"receiveKey": [1, 2, 3, 4, 5, 6, 7, 200]})"}});
        shell = &Testing::StartConnectionServices();
        reg.Bind([this](const Msg::G2U_Ping& msg) { echoes.push_back(msg.m_serial); });
        reg.Bind([this](const Msg::G2U_LoginSuccess& msg) { userId = msg.m_userId; });
        reg.Bind([this](const Msg::G2U_GuideInfoList&) { isReleased = true; });
        net().defaultHandler = [](const BaseMessage&) { return true; };
    }

    // The server stops first: its thread reads the tables, which end with the run.
    void TearDown() override
    {
        server.reset();
        KitTest::TearDown();
    }

    static Networker& net() { return Networker::sharedInstance(); }

    /// Waits in real time, while the game's clock stands still.
    static bool Await(const std::function<bool()>& condition)
    {
        // The condition is tested before the deadline, so one that already holds returns at once
        // without an update. After 20 real seconds the wait gives up with false, and a lost packet
        // fails the test instead of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(200us);
            // A step of zero lets the network work without bringing any game-time timeout closer.
            net().Update(0);
        }
        return true;
    }

    void Connect()
    {
        const bool isTcp = GetParam() == Transport::Tcp;
        net().SetIPAddress(isTcp ? "localhost" : "ws://127.0.0.1", isTcp ? server->tcpPort() : server->webSocketPort());
        net().AsyncConnect();
    }

    void LogIn(bool trickles = false)
    {
        // The server reads the tables on its own thread, so they are read here first, as a deployment does.
        Pack::CacheAllTables();
        server.emplace(GameServerOptions{.receiveKey = {1, 2, 3, 4, 5, 6, 7, 200}, .trickles = trickles});
        Connect();
        // The login is sent only once the reconnector is enabled. A failed ASSERT leaves just this
        // function, so the test that called it goes on and fails further down.
        ASSERT_TRUE(Await([] { return NetReconnector::sharedInstance()->enabled(); }));
        Msg::U2G_RequestLogin login;
        login.m_info = Engine::MakeShared<Msg::LoginBaseInfo>();
        login.m_info->m_accountType = kGuest;
        net().SendMessage(login);
        ASSERT_TRUE(Await([&] { return isReleased; }));
        // Needs the userId that the login's answer has stored, so it comes after the wait for
        // isReleased.
        NetReconnector::SaveConnectionInfo(net().ip(), net().port(), true, kGuest, "guest", userId);
        NetReconnector::SetEnable(true, "", NetReconnector::Status::Established);
        ExpectEcho();
        // Drops the requests of the login itself, so that a test counts only what it causes.
        server->TakeRequests();
    }

    /// Also shows that all that was sent before has been served.
    void ExpectEcho()
    {
        // An echo that came earlier must not satisfy the wait, and the one awaited here must not
        // be counted by the test afterwards.
        echoes.clear();
        NetReconnector::Ping();
        EXPECT_TRUE(Await([&] { return !echoes.empty(); }));
        echoes.clear();
    }

    template <class Request>
    ptrdiff_t CountRequests()
    {
        // Taking the requests empties the server's record, including those of other kinds. Each
        // count therefore covers the time since the last take.
        return std::ranges::count(server->TakeRequests(), Request::kId, &Packet::id);
    }

    void ExpectStreamArrives(int32_t count)
    {
        std::vector<int32_t> serials(count);
        // Serials run on from 1000, so for a count of 50 they are 1000 to 1049. Comparing the
        // whole vectors shows a lost, repeated or reordered packet.
        std::iota(serials.begin(), serials.end(), 1000);
        std::vector<Packet> packets;
        for (const int32_t serial : serials) {
            packets.push_back(Packet::Of(Wire::G2U_Ping{.serial = serial}));
        }
        server->Push(packets);
        EXPECT_TRUE(Await([&] { return echoes.size() >= serials.size(); }));
        EXPECT_EQ(echoes, serials);
    }

    std::optional<GameServer> server;
    Testing::ShellSpy* shell = nullptr;
    NetMessageReg reg;
    std::vector<int32_t> echoes;
    int64_t userId = 0;
    bool isReleased = false;
};

INSTANTIATE_TEST_SUITE_P(Over, TransportTest, testing::Values(Transport::Tcp, Transport::WebSocket),
                         [](const auto& info) { return info.param == Transport::Tcp ? "Tcp" : "WebSocket"; });

} // namespace

TEST_P(TransportTest, AStreamArrivesOneByteAtATime)
{
    LogIn(true);
    ExpectStreamArrives(50);
}

TEST_P(TransportTest, AStreamArrivesAllAtOnce)
{
    LogIn();
    ExpectStreamArrives(3000);
    // The server's time is in seconds, so the clock's milliseconds are divided by 1000.
    EXPECT_EQ(GameTime::GetServerTime(false), Engine::Clock::UnixMilliseconds() / 1000);
}

TEST_P(TransportTest, RequestsStayReadableAcrossKeyRefreshes)
{
    LogIn();
    server->RefreshKeys();
    // The second refresh follows with no client update between them, so the client has two key
    // changes to work through. It confirms each one, hence the count of 2.
    server->RefreshKeys();
    ExpectEcho();
    ExpectEcho();
    EXPECT_EQ(CountRequests<Wire::U2G_ClientMsgKeySetSuccess>(), 2);
}

TEST_P(TransportTest, TheHeartbeatKeepsALinkAndDropsASilentOne)
{
    LogIn();
    shell->state = GameStateId::Login;
    for (int second = 0; second < 70; ++second) {
        // Game time moves by one second, then a ping makes the round trip in real time. The link
        // is thus proven alive at each of the 70 steps.
        RunSeconds(1);
        ExpectEcho();
    }
    EXPECT_EQ(CountRequests<Wire::U2G_Heart>(), 6);

    // The last answer came at about 60 s.
    server->AddFault({.kind = GameFault::Kind::Drop, .requestId = Wire::U2G_Heart::kId, .times = GameFault::kAlways});
    // This leads to 119 s, about 59 s after the last heartbeat answer, and the link still holds.
    // Five more seconds make about 64 s and it is dropped. The ping answered in between does not
    // prevent that: only heartbeat answers count.
    RunSeconds(49);
    ExpectEcho();
    RunSeconds(5);
    EXPECT_FALSE(net().isConnected());
    EXPECT_TRUE(log.Contains("Heartbeat timeout disconnecting..."));
}

TEST_P(TransportTest, ARequestThatACutSwallowedIsReplayedExactlyOnce)
{
    LogIn();
    server->AddFault({.kind = GameFault::Kind::Cut, .requestId = Wire::U2G_Ping::kId});
    NetReconnector::Ping();
    // The cut has to be noticed first; the echo awaited next can then come only over a new link.
    ASSERT_TRUE(Await([] { return !net().isConnected(); }));
    ASSERT_TRUE(RunUntil([&] { return !echoes.empty(); }));
    // Leaves time for a second replay to show itself, which would make two echoes.
    RunSeconds(15);
    EXPECT_EQ(echoes.size(), 1U);
    ExpectEcho();
    // The lost one, its replay, and the echo just now.
    EXPECT_EQ(CountRequests<Wire::U2G_Ping>(), 3);
    EXPECT_THAT(shell->waits, testing::IsEmpty());
}

TEST_P(TransportTest, AKickOutIsHeardThoughTheLinkHasClosedBehindIt)
{
    LogIn();
    server->Kick(-10);
    // A write is refused once the receiving thread has seen the close.
    for (int tries = 0; tries < 20000 && net().SendByType(Msg::U2G_Heart::ID); ++tries) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(net().SendByType(Msg::U2G_Heart::ID)) << "a write to a closed link is no success";
    // Long enough for a reconnect to begin if the closed link were taken for an ordinary loss. The
    // player is asked instead, and is signed out only after answering.
    RunSeconds(10);
    EXPECT_FALSE(NetReconnector::sharedInstance()->isReconnecting());
    EXPECT_EQ(shell->question.value().content, (WindowLink::Text{1010271}));
    shell->Answer(true);
    EXPECT_TRUE(shell->signedOut);
}

TEST_P(TransportTest, UnsentFramesDoNotOpenTheNextLink)
{
    LogIn();
    // Over WebSocket nothing is queued here, and the test shows only that a second Connect gives a
    // working link.
    if (GetParam() == Transport::Tcp) {
        net().SendByType(Msg::U2G_ReconectSign::ID, 60000);
    }
    Connect();
    ASSERT_TRUE(Await([&] { return CountRequests<Wire::U2G_Heart>() > 0; }));
    ExpectEcho();
    EXPECT_EQ(CountRequests<Wire::U2G_ReconectSign>(), 0);
}

TEST_P(TransportTest, AServerThatHasGoneIsReportedWithoutASignal)
{
    LogIn();
    const bool isTcp = GetParam() == Transport::Tcp;
    server.reset();
    // Each round tries a write, as that is what brings the loss to light. Both the refused write
    // and the changed state are required.
    EXPECT_TRUE(Await([] { return !net().SendByType(Msg::U2G_Heart::ID) && !net().isConnected(); }));
    // Cleared here, so that the check for no errors below speaks of the new attempt alone.
    log.Take("OnDisconnected");

    // The name localhost can stand for several addresses. The numeric one leaves a single address
    // to refuse the attempt, which suits the count of 1 below. The port is the old one, where the
    // server no longer listens.
    net().SetIPAddress(isTcp ? "127.0.0.1" : net().ip(), net().port());
    net().AsyncConnect();
    EXPECT_TRUE(Await([] { return net().status() == SocketStatus::Disconnected; }));
    EXPECT_TRUE(log.errors().empty()) << "a refused attempt is told, and its caller decides whether it is a fault";
    EXPECT_EQ(log.Take("Could not connect: Connection refused"), 1);
}
