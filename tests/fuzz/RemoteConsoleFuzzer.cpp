// Reads the input as the head of a request to the development tools' HTTP server, with the remote console's routes
// and a console line's route. Whatever the request, the answer is a whole HTTP response.

#include "engine/core/Bytes.h"
#include "engine/platform/net/HttpServer.h"
#include "engine/platform/net/Url.h"
#include "launcher/debug/SceneObjectRoutes.h"
#include "support/engine/TestRun.h"

#include <cstdlib>

namespace {

/// The server reads no more of a head than this and what one read of the socket adds to it.
constexpr size_t kLongestRequest = 20 * 1024;

Engine::HttpServer& Server()
{
    static Engine::HttpServer server;
    [[maybe_unused]] static const bool isReady = [] {
        Launcher::SceneObjectRoutes::AddTo(server);
        server.AddRoute("^/console/run=(.+)$", "GET", true,
                        [](const Engine::HttpRouteRequest& request, Engine::HttpRouteResponse& response) {
                            response.Send(Engine::Url::Unescape(request.match.at(1)));
                        });
        return true;
    }();
    return server;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Testing::TestRun run;
    run.log.Clear();
    const std::string_view request = Engine::AsText({data, std::min(size, kLongestRequest)});
    const std::string answer = Server().Answer(request);
    const size_t headEnd = answer.find("\r\n\r\n");
    if (!answer.starts_with("HTTP/1.1 ") || headEnd == std::string::npos) {
        std::abort();
    }
    return 0;
}
