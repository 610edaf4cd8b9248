/*
 * Turns the command line into client options, then boots the client and runs it until it quits.
 * Options are written straight into the `ApplicationInfo` within the options, so they must be
 * parsed before the client is built from them. The exit code is the client's own, or a failure
 * when an exception ends the start or the run.
 */
#include "app/Client.h"
#include "engine/input/Input.h"
#include "engine/platform/SystemLocale.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <csignal>

namespace {

/// The first signal quits in order. A second one, for a game that hangs, ends the process at once.
void QuitOnSignals()
{
    struct sigaction action = {};
    action.sa_handler = [](int) { Engine::Application::Quit(); };
    // The reset flag restores the default action once the handler has run, which is what makes a
    // second signal of the same kind fatal. The restart flag has interrupted system calls resume
    // instead of failing with EINTR.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // Writing to a connection that the other side has closed then fails with an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace

int main(int argc, char** argv)
{
    App::ClientOptions options;
    Engine::ApplicationInfo& info = options.runtime.application;
    std::string size;

    CLI::App program("Brightmoor: one hero against a thousand monsters.");
    program.add_option("--package", info.packagePath, "The application package (default: the one that was built)")
        ->type_name("FILE");
    program.add_option("--data-dir", info.dataDir, "Where saves, patches and logs go (default: under XDG_DATA_HOME)")
        ->type_name("DIR");
    program.add_option("--cdn", info.contentUrl, "The content server, in place of the package's")
        ->type_name("URL")
        ->check([](std::string_view url) {
            return url.starts_with("http://") || url.starts_with("https://") ? ""
                                                                             : "expected http://... or https://...";
        });
    program.add_option("--size", size, "The window's size in pixels (default: to suit the desktop)")
        ->type_name("WxH")
        ->check([](const std::string& text) { return App::ParseSize(text) ? "" : "expected a size such as 540x1170"; });
    // Returns from `main` here for bad arguments and for `--help`.
    CLI11_PARSE(program, argc, argv);
    options.size = App::ParseSize(size).value_or(Engine::PixelSize{});
    // A phone tells the game its language; a desktop says it through its locale.
    Engine::ApplyEnvironmentLocale(info.profile);

    try {
        App::Client client(options);
        QuitOnSignals();
        Engine::Input::ListenToDisplay();
        client.Boot();
        return client.RunUntilQuit();
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
