/*
 * Starts as one of two programs: the puppet client, when its sole argument is kArgument, or else
 * the runner, which parses its options and plays a script.
 */
#include "app/folders/Folders.h"
#include "journey/client/Puppet.h"
#include "journey/runner/Runner.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <csignal>

int main(int argc, char** argv)
{
    // Writing to a pipe whose reader has gone then fails with an error instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    // Tested before the parser, which would take the argument for an option or a script's path.
    if (argc == 2 && std::string_view(argv[1]) == Journey::ClientProcess::kArgument) {
        return Journey::RunPuppet();
    }

    Journey::RunnerOptions options{.verbsFile = JOURNEY_VERBS_FILE, .content = App::PackedContentFolder()};
    CLI::App program("Plays the real client by a script. See tests/journeys/README.md.");
    program.add_option("journey", options.journey, "The script")->required()->check(CLI::ExistingFile);
    program.add_option("--shots", options.shots, "Keep the screenshots in this folder");
    program.add_option("--content", options.content, "What the packer wrote (default: the build's)");
    program.add_flag("--watch", options.watches, "Play in a window, at the game's pace");
    program.add_flag("--log", options.printsLog, "Print the game's log as it is written");
    program.add_flag("--check-walks", options.checksWalks,
                     "Walk the canvases at every picture, and fail where a skipped walk would have kept a stale one");
    program.add_option("--windows", options.windows,
                       "Write each window that opened to this file, with whether a tap of the player's opened it");
    // Returns from main on a parsing error or a call for help; options not given keep the defaults
    // set above.
    CLI11_PARSE(program, argc, argv);

    try {
        return Journey::Runner(options).Play() ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
