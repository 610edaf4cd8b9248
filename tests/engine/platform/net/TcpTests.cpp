#include "engine/core/Bytes.h"
#include "engine/platform/net/Link.h"
#include "engine/platform/net/TcpLink.h"
#include "engine/platform/net/TcpListener.h"
#include "engine/platform/net/TcpSocket.h"
#include "engine/platform/net/WebSocketLink.h"
#include "support/engine/WebSocketHandshake.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

using namespace Engine;

namespace {

/// A socket of ours connected to a listener, and the connection as the listener took it.
struct Connected {
    Connected()
    {
        client->Connect("127.0.0.1", listener.port());
        server = listener.Accept();
    }

    TcpListener listener{0};
    std::unique_ptr<TcpSocket> client = std::make_unique<TcpSocket>();
    std::unique_ptr<TcpStream> server;
};

/// Sets a signal's handling for the scope, and puts back what was there.
class SignalHandling {
public:
    SignalHandling(int signal, void (*handler)(int)) : m_signal(signal)
    {
        struct sigaction handling{};
        handling.sa_handler = handler;
        sigemptyset(&handling.sa_mask);
        // No SA_RESTART: a call that the signal breaks into returns EINTR, as it does under many handlers.
        sigaction(signal, &handling, &m_before);
    }
    ~SignalHandling() { sigaction(m_signal, &m_before, nullptr); }
    SignalHandling(const SignalHandling&) = delete;
    SignalHandling& operator=(const SignalHandling&) = delete;

private:
    int m_signal;
    struct sigaction m_before{};
};

void Ignore(int) {}

std::error_code ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::system_error& error) {
        return error.code();
    }
    return {};
}

} // namespace

TEST(Tcp, AWriteToAPeerThatHasGoneThrowsAndTheProgramGoesOn)
{
    // The development server serves clients that may leave in the middle of an answer: their going must not end it.
    const SignalHandling pipes(SIGPIPE, SIG_DFL);
    for (const bool fromTheListener : {false, true}) {
        SCOPED_TRACE(fromTheListener ? "the listener's side" : "the connecting side");
        Connected link;
        const auto write = [&] {
            const std::array<uint8_t, 1024> bytes{};
            // The first write may still be taken in; the peer's refusal of it breaks those after.
            for (int attempt = 0; attempt < 100; ++attempt) {
                fromTheListener ? link.server->Write(bytes) : link.client->Write(bytes);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
        if (fromTheListener) {
            link.client.reset();
        } else {
            link.server.reset();
        }
        const std::error_code error = ErrorOf(write);
        EXPECT_TRUE(error == std::errc::broken_pipe || error == std::errc::connection_reset) << error.message();
    }
}

TEST(Tcp, AReadThatASignalBreaksIntoGoesOnWaiting)
{
    const SignalHandling signals(SIGUSR1, &Ignore);
    Connected link;
    std::string heard;
    std::error_code error;
    std::thread reader([&] {
        std::array<uint8_t, 16> buffer{};
        error = ErrorOf([&] { heard.assign(AsText({buffer.data(), link.client->Read(buffer)})); });
    });
    // Each signal that comes while the reader waits breaks into its wait.
    for (int signal = 0; signal < 5; ++signal) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pthread_kill(reader.native_handle(), SIGUSR1);
    }
    link.server->Write(AsBytes("ok"));
    reader.join();
    EXPECT_EQ(heard, "ok");
    EXPECT_FALSE(error) << error.message();
}

TEST(Tcp, AWriteAndAnAcceptThatASignalBreaksIntoGoOnWaiting)
{
    const SignalHandling signals(SIGUSR1, &Ignore);
    const auto breakInto = [](std::thread& waiting) {
        for (int signal = 0; signal < 5; ++signal) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            pthread_kill(waiting.native_handle(), SIGUSR1);
        }
    };
    // Far more than the two sides' buffers hold, so that the write waits for the reader.
    constexpr size_t kLots = size_t{16} << 20;
    Connected link;
    std::error_code writeError;
    std::thread writer([&] {
        writeError = ErrorOf([&] { link.client->Write(Bytes(kLots, 7)); });
        // A write that gave up leaves the reader nothing to wait for.
        link.client->Interrupt();
    });
    breakInto(writer);
    size_t read = 0;
    std::array<uint8_t, 64 * 1024> buffer{};
    while (read < kLots) {
        const size_t count = link.server->Read(buffer);
        if (count == 0) {
            break;
        }
        read += count;
    }
    writer.join();
    EXPECT_FALSE(writeError) << writeError.message();
    EXPECT_EQ(read, kLots);

    TcpListener listener(0);
    std::unique_ptr<TcpStream> accepted;
    std::error_code acceptError;
    std::thread acceptor([&] { acceptError = ErrorOf([&] { accepted = listener.Accept(); }); });
    breakInto(acceptor);
    TcpSocket().Connect("127.0.0.1", listener.port());
    acceptor.join();
    EXPECT_FALSE(acceptError) << acceptError.message();
    EXPECT_TRUE(accepted);
}

TEST(Tcp, NamesOnlyPortsThatThereAre)
{
    const TcpListener listener(0);
    for (const int32_t port : {-1, 65536, 65536 + listener.port()}) {
        SCOPED_TRACE(port);
        EXPECT_THROW(TcpListener{port}, std::out_of_range);
        EXPECT_THROW(TcpSocket().Connect("127.0.0.1", port), std::out_of_range);
    }
}

TEST(Tcp, AListenerWhosePortIsTakenSaysSoAndLeavesNothingOpen)
{
    const auto openDescriptors = [] {
        const std::filesystem::directory_iterator listed("/proc/self/fd");
        return std::distance(std::filesystem::begin(listed), std::filesystem::end(listed));
    };
    const TcpListener taken(0);
    const std::ptrdiff_t before = openDescriptors();
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(ErrorOf([&] { TcpListener{taken.port()}; }), std::errc::address_in_use);
    }
    EXPECT_EQ(openDescriptors(), before);
}

TEST(Tcp, AClosedPortRefusesAndAnInterruptedSocketConnectsNoMore)
{
    const int32_t closed = TcpListener(0).port();
    EXPECT_EQ(ErrorOf([&] { TcpSocket().Connect("127.0.0.1", closed); }), std::errc::connection_refused);

    // A link closed before its thread began to connect must not connect and wait for the server's words.
    const TcpListener open(0);
    TcpSocket socket;
    socket.Interrupt();
    EXPECT_EQ(ErrorOf([&] { socket.Connect("127.0.0.1", open.port()); }), std::errc::operation_canceled);
}

namespace {

/// An address of this machine on a network, which a connection from elsewhere would come to; none on a machine that
/// has none.
std::optional<std::string> AddressOnANetwork()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return std::nullopt;
    }
    std::optional<std::string> found;
    for (const ifaddrs* at = interfaces; at && !found; at = at->ifa_next) {
        if (at->ifa_addr && at->ifa_addr->sa_family == AF_INET) {
            const in_addr address = reinterpret_cast<const sockaddr_in*>(at->ifa_addr)->sin_addr;
            if ((ntohl(address.s_addr) >> 24) != 127) {
                std::array<char, INET_ADDRSTRLEN> text{};
                found = inet_ntop(AF_INET, &address, text.data(), text.size());
            }
        }
    }
    freeifaddrs(interfaces);
    return found;
}

} // namespace

TEST(Tcp, AListenerCanBeReachedFromThisMachineOnly)
{
    const TcpListener listener(0);
    const std::optional<std::string> outside = AddressOnANetwork();
    if (!outside) {
        GTEST_SKIP() << "this machine is on no network";
    }
    EXPECT_EQ(ErrorOf([&] { TcpSocket().Connect(*outside, listener.port()); }), std::errc::connection_refused)
        << *outside;
}

namespace {

/// A resolver that knows no name, and takes its time over each until it is let go: the names it was asked, and
/// whether it is let go.
struct SlowResolver {
    static std::optional<uint32_t> LookUp(const std::string& host)
    {
        std::unique_lock lock(mutex);
        asked.push_back(host);
        letGo.wait_for(lock, std::chrono::seconds(5), [] { return isLetGo; });
        return std::nullopt;
    }

    SlowResolver()
    {
        {
            const std::lock_guard lock(mutex);
            isLetGo = false;
            asked.clear();
        }
        TcpSocket::SetResolver(&LookUp);
    }
    ~SlowResolver()
    {
        TcpSocket::SetResolver(nullptr);
        {
            const std::lock_guard lock(mutex);
            isLetGo = true;
        }
        letGo.notify_all();
    }
    SlowResolver(const SlowResolver&) = delete;
    SlowResolver& operator=(const SlowResolver&) = delete;

    static std::vector<std::string> names()
    {
        const std::lock_guard lock(mutex);
        return asked;
    }

    static inline std::mutex mutex;
    static inline std::condition_variable letGo;
    static inline bool isLetGo = false;
    static inline std::vector<std::string> asked;
};

} // namespace

TEST(Tcp, ALookUpThatTakesItsTimeEndsAtAnInterruptionAndThisMachineNeedsNone)
{
    const SlowResolver resolver;
    const TcpListener listener(0);
    TcpSocket socket;
    std::thread interrupter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        socket.Interrupt();
    });
    // Not left waiting for the lookup's answer, which is that there is no such host.
    std::string said;
    try {
        socket.Connect("game.example", listener.port());
    } catch (const std::exception& error) {
        said = error.what();
    }
    interrupter.join();
    EXPECT_EQ(said, std::make_error_code(std::errc::operation_canceled).message());

    // Known without asking anyone, even on a system that has no list of hosts to say so.
    EXPECT_NO_THROW(TcpSocket().Connect("localhost", listener.port()));
    EXPECT_EQ(SlowResolver::names(), std::vector<std::string>{"game.example"});
}

TEST(Tcp, AConnectionThatTheServerLeavesWaitingWaitsUntilInterrupted)
{
    // A listener whose queue is full lets a new connection's first step go unanswered, as a server far away does.
    const TcpListener listener(0, 0);
    TcpSocket queued;
    queued.Connect("127.0.0.1", listener.port());
    TcpSocket waiting;
    std::thread interrupter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        waiting.Interrupt();
    });
    // Cut off as it waits, whichever word the system gives for it; never taken as connected.
    EXPECT_TRUE(ErrorOf([&] { waiting.Connect("127.0.0.1", listener.port()); }));
    interrupter.join();
}

namespace {

/// What a link told its listener, for the test's thread to wait for.
class Heard final : public Link::Listener {
public:
    void OnOpened() override { Note("opened;"); }
    void OnReceived(ByteView bytes) override { Note(std::string(AsText(bytes))); }
    void OnClosed(std::string error) override { Note("closed:" + error); }

    /// Waits until what was heard holds `text`, and gives all of it.
    std::string Await(std::string_view text)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_heard.find(text) != std::string::npos; });
        return m_heard;
    }

private:
    void Note(const std::string& news)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_heard += news;
        }
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_heard;
};

/// Reads what the peer sends until `end` has come, or the peer has closed.
std::string ReadUntil(const TcpStream& stream, std::string_view end)
{
    std::string read;
    std::array<uint8_t, 256> buffer{};
    while (read.find(end) == std::string::npos) {
        const size_t count = stream.Read(buffer);
        if (count == 0) {
            break;
        }
        read.append(AsText({buffer.data(), count}));
    }
    return read;
}

} // namespace

TEST(TcpLink, SendsEachByteOnceInOrderAcrossItsPausesAndHandsOnWhatTheServerSaid)
{
    TcpListener listener(0);
    Heard heard;
    TcpLink link("127.0.0.1", listener.port(), heard);
    const std::unique_ptr<TcpStream> server = listener.Accept();
    link.Send(AsBytes("ab"), 0);
    link.Send(AsBytes("cd"), 30);
    link.Send(AsBytes("ef"), 0);
    link.Send(AsBytes("gh"), 20);
    link.Send(AsBytes("!"), 0);
    EXPECT_EQ(ReadUntil(*server, "!"), "abcdefgh!");

    // Each pause, down to the shortest, holds back what follows it by its whole length.
    const auto sent = std::chrono::steady_clock::now();
    for (const std::string_view piece : {"i", "j", "k", "l", "m"}) {
        link.Send(AsBytes(piece), 1);
    }
    EXPECT_EQ(ReadUntil(*server, "m"), "ijklm");
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(5));

    server->Write(AsBytes("welcome"));
    EXPECT_EQ(heard.Await("welcome"), "opened;welcome");
    server->Shutdown();
    EXPECT_EQ(heard.Await("closed"), "opened;welcomeclosed:") << "the server closed in good order";
}

TEST(TcpLink, AServerThatTakesNothingInClosesTheLinkWithTheWritesError)
{
    TcpListener listener(0);
    Heard heard;
    TcpLink link("127.0.0.1", listener.port(), heard, std::chrono::milliseconds(100));
    // Accepted, and never read: far more than the two sides' buffers hold waits for it.
    const std::unique_ptr<TcpStream> server = listener.Accept();
    link.Send(Bytes(size_t{16} << 20, 7), 0);
    const std::string told = heard.Await("closed:");
    EXPECT_TRUE(told.starts_with("opened;closed:")) << told;
    EXPECT_NE(told, "opened;closed:") << "a link that could not write has not closed in good order";
}

TEST(TcpLink, ALinkThatCannotConnectClosesWithTheReasonAndNeverOpens)
{
    const int32_t closed = TcpListener(0).port();
    Heard heard;
    const TcpLink link("127.0.0.1", closed, heard);
    const std::string told = heard.Await("closed:");
    EXPECT_TRUE(told.starts_with("closed:")) << told;
    EXPECT_THAT(told, testing::HasSubstr(std::make_error_code(std::errc::connection_refused).message()))
        << "a refused link has not closed in good order";
}

TEST(PlainWebSocket, TellsAServerThatClosedInGoodOrderFromOneThatBrokeTheLinkOff)
{
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "broken off" : "closed");
        // Listened for by hand, so that the server's side can break the connection off rather than close it.
        const int listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), size), 0);
        ASSERT_EQ(listen(listening, 1), 0);
        ASSERT_EQ(getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size), 0);
        Heard heard;
        const auto link =
            OpenPlainWebSocket(WebSocketAddress("ws://127.0.0.1:" + std::to_string(ntohs(address.sin_port))), heard);
        const int accepted = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        close(listening);
        auto server = std::make_unique<TcpStream>(accepted);
        server->Write(AsBytes(Testing::AcceptWebSocket(ReadUntil(*server, "\r\n\r\n")) + "\x82\x02ok"));
        EXPECT_EQ(heard.Await("ok"), "opened;ok");
        if (broken) {
            // Closed with no lingering, as a server that crashed is.
            const linger atOnce{.l_onoff = 1, .l_linger = 0};
            setsockopt(accepted, SOL_SOCKET, SO_LINGER, &atOnce, sizeof atOnce);
        }
        server.reset();
        const std::string told = heard.Await("closed:");
        EXPECT_TRUE(told.starts_with("opened;okclosed:")) << told;
        EXPECT_EQ(told == "opened;okclosed:", !broken) << told;
    }
}
