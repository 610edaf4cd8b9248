/*
 * Tests the HTTP server at three depths. Request text is first passed straight to Answer and the
 * reply compared byte for byte. Then a real socket sends a head that has no end, and lastly a
 * route that needs the main thread is cut short by Stop. The socket tests start the server on port
 * 0 and ask it for the port it got.
 */
#include "engine/core/Bytes.h"
#include "engine/platform/net/HttpServer.h"
#include "engine/platform/net/TcpSocket.h"
#include "support/engine/EngineTest.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

using namespace Engine;

namespace {

void AddItems(HttpServer& server)
{
    // The anchors and \d+ make /items/seven match no route, hence 404, while POST /items/7 matches
    // the path but not the method, hence 405.
    server.AddRoute(R"(^/items/(\d+)$)", "(GET|HEAD)", false,
                    [](const HttpRouteRequest& request, HttpRouteResponse& response) {
                        response.Send("item " + request.match.at(1));
                    });
    // Not anchored: it matches wherever the path holds it.
    server.AddRoute("/free", "GET", false,
                    [](const HttpRouteRequest&, HttpRouteResponse& response) { response.Send("{}", "text/json"); });
}

// The length is passed apart from the body because a HEAD answer announces the length GET would
// send: 7 for "item 42", with no body after it.
std::string Answer(int32_t status, std::string_view reason, std::string_view type, std::string_view body, size_t length)
{
    return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\nContent-Type: " + std::string(type) +
           "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n" + std::string(body);
}

} // namespace

TEST(HttpServer, AnswersEachRequestWithItsStatusItsLengthAndABodyForAllButHead)
{
    HttpServer server;
    AddItems(server);
    struct Case {
        std::string_view request;
        std::string answer;
    };
    const Case cases[] = {
        {"GET /items/7 HTTP/1.1\r\n\r\n", Answer(200, "OK", "text/plain", "item 7", 6)},
        {"HEAD /items/42 HTTP/1.1\r\nHost: here\r\n\r\n", Answer(200, "OK", "text/plain", "", 7)},
        {"GET /api/free/x HTTP/1.1\r\n\r\n", Answer(200, "OK", "text/json", "{}", 2)},
        {"POST /items/7 HTTP/1.1\r\n\r\n", Answer(405, "Method Not Allowed", "text/plain", "", 0)},
        {"GET /items/seven HTTP/1.1\r\n\r\n", Answer(404, "Not Found", "text/plain", "", 0)},
        // A request line that never ends, and one without a path.
        {"GET /items/7 HTTP/1.1", Answer(400, "Bad Request", "text/plain", "", 0)},
        {"GET\r\n\r\n", Answer(400, "Bad Request", "text/plain", "", 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(server.Answer(c.request), c.answer);
    }
}

TEST(HttpServer, AHeadThatNeverEndsIsAnsweredOnceItIsTooLongToBeOne)
{
    HttpServer server;
    AddItems(server);
    server.Start(0);
    TcpSocket client;
    client.Connect("127.0.0.1", server.port());
    // The request line is complete but no blank line follows the padding, so the server can tell
    // what is asked without ever seeing the head end.
    const std::string head = "GET /items/7 HTTP/1.1\r\nX-Padding: " + std::string(20'000, 'a');
    client.Write(AsBytes(head));
    // Should the server wait on for the head's end, the client gives up.
    std::jthread patience([&client](std::stop_token stop) {
        // At most 100 waits of 100 ms, about ten seconds, in steps short enough that a stop
        // request is noticed soon.
        for (int tenth = 0; tenth < 100 && !stop.stop_requested(); ++tenth) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        client.Interrupt();
    });
    std::string answer;
    std::array<uint8_t, 512> buffer{};
    // The connection may end in an error instead of an orderly close, for instance when the server
    // closes with padding still unread. What arrived before that stays in the answer and is judged
    // below.
    try {
        while (const size_t count = client.Read(buffer)) {
            answer.append(AsText({buffer.data(), count}));
        }
    } catch (const std::system_error&) {
    }
    patience.request_stop();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;
}

using HttpServerOfAGame = Testing::EngineTest;

TEST_F(HttpServerOfAGame, AStopAbandonsARouteThatWaitsForTheMainThread)
{
    HttpServer server;
    // The true marks a route whose handler has to run on the main thread; the routes of AddItems
    // pass false.
    server.AddRoute("^/scene$", "GET", true,
                    [](const HttpRouteRequest&, HttpRouteResponse& response) { response.Send("ran"); });
    server.Start(0);
    std::string answer;
    // The client thread writes to the answer without a lock, so the test reads it only after the
    // join.
    std::thread client([&answer, port = server.port()] {
        TcpSocket socket;
        socket.Connect("127.0.0.1", port);
        socket.Write(AsBytes("GET /scene HTTP/1.1\r\n\r\n"));
        std::array<uint8_t, 512> buffer{};
        while (const size_t count = socket.Read(buffer)) {
            answer.append(AsText({buffer.data(), count}));
        }
    });
    // The main thread runs no frame meanwhile, as when it is busy or is itself the one that stops the server.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Stop runs on a thread of its own, so that this one can measure whether it returns without
    // any help from the main thread.
    std::future<void> stopped = std::async(std::launch::async, [&server] { server.Stop(); });
    const bool stoppedAlone = stopped.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    EXPECT_TRUE(stoppedAlone) << "the stop waited for the main thread";
    // A stop that does hang is released by running the main thread. Otherwise the destructor of
    // the future from std::async would block, and the test would hang instead of failing.
    if (!stoppedAlone) {
        RunUntil([&stopped] { return stopped.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    }
    client.join();
    // The abandoned route is answered with 404, and its handler's "ran" is not sent.
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 404 Not Found\r\n")) << answer;
}
