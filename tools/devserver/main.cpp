/*
 * Runs a game server and a content server in one process until a stop signal comes. The command
 * line fills the options, and a deployment adds the receive key before the game server starts. The
 * content server comes last, because it hands out the ports that the game server took. A standard
 * exception from that work ends up in main, which prints it and returns a failure.
 */
#include "app/folders/Folders.h"
#include "devserver/game/Deployment.h"
#include "devserver/game/GameServer.h"
#include "devserver/game/services/OnlineServices.h"
#include "devserver/http/Announcement.h"
#include "devserver/http/LogUploads.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <csignal>

namespace {

using namespace DevServer;

struct Options {
    std::filesystem::path content = App::PackedContentFolder();
    std::filesystem::path dataDir;
    uint16_t httpPort = 8470;
    GameServerOptions game{.tcpPort = 20000};
};

/// Keeps the stop signals from every thread that starts later, so that they can be waited for.
sigset_t HoldStopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&signals, number);
    }
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

void ServeUntilStopped(Options options)
{
    // Comes before anything that may start a thread: a thread inherits its creator's signal mask,
    // and one that left SIGTERM unblocked could let it end the process before sigwait sees it.
    const sigset_t stopSignals = HoldStopSignals();
    if (options.dataDir.empty()) {
        // Joins without a separator, so /a/b becomes /a/b-devserver, a sibling of the default
        // folder and not a child.
        options.dataDir = App::DefaultDataFolder().concat("-devserver");
    }
    options.dataDir = std::filesystem::absolute(options.dataDir);
    const Deployment deployment(options.content / "brightmoor.zip", options.dataDir);

    options.game.receiveKey = deployment.receiveKey();
    options.game.realm = {.savesFile = options.dataDir / "saves.sqlite",
                          .timeZone = Engine::Clock::UtcOffsetSeconds(),
                          .seed = Engine::Random::Global().NextUInt64()};
    const GameServer game(options.game);

    // Before the server that calls it, so that it outlasts it.
    LogUploads logUploads(deployment.logUploadKey(), options.dataDir / "log-uploads");
    ContentServer content(options.content / "server", options.httpPort);
    AnnounceOwnAddress(content, options.content / "server");
    AcceptBeacons(content);
    logUploads.Serve(content);
    ServeOnlineServices(content);
    // Asks the running server for its ports, since an option of 0 does not tell which was taken.
    AnnounceGameServer(content, game.tcpPort(), game.webSocketPort());

    fmt::print("Saves:     {}\nGame:      127.0.0.1:{}\nWebSocket: ws://127.0.0.1:{}\nContent:   {}\n",
               options.dataDir.string(), game.tcpPort(), game.webSocketPort(), content.Url());
    // Output to a pipe is buffered, and without this a reader would wait for the addresses as long
    // as sigwait blocks.
    std::fflush(stdout);
    int received = 0;
    // A stop signal that came during startup is still pending and ends the wait at once. Returning
    // then destroys the servers in reverse order.
    sigwait(&stopSignals, &received);
}

} // namespace

int main(int argc, char** argv)
{
    // Writing to a connection that the peer has closed now fails with EPIPE and does not end the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    CLI::App program("Stands in for Brightmoor's game server and content server, on this machine only.\n"
                     "Port 0 takes a free one. The addresses are printed once it is ready.");
    program.add_option("--game-port", options.game.tcpPort, "For the game over TCP")->capture_default_str();
    program.add_option("--ws-port", options.game.webSocketPort, "For the game over WebSocket")->capture_default_str();
    program.add_option("--http-port", options.httpPort, "For the server list and patches")->capture_default_str();
    program.add_option("--data-dir", options.dataDir, "Where the accounts go (default: under XDG_DATA_HOME)")
        ->type_name("DIR");
    program.add_option("--content", options.content, "What the packer wrote (default: the build's)")->type_name("DIR");
    // Returns from main by itself after --help or a bad option, before anything is started.
    CLI11_PARSE(program, argc, argv);

    try {
        ServeUntilStopped(options);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
