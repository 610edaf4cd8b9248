/*
 * Reads the command line into Options, runs the packer once and reports the outcome as one printed
 * line and an exit code.
 */
#include "engine/Runtime.h"
#include "pack/Packer.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

int main(int argc, char** argv)
{
    Pack::Options options;
    CLI::App program("Turns the content into the application package and a folder for the content server.");
    program.add_option("content", options.content, "The content folder, then any overlays on it")->required();
    program.add_option("--out", options.output, "Gets brightmoor.zip, brightmoor-downloader.zip and server/")
        ->required();
    program.add_option("--patch", options.patches,
                       "An overlay that makes the next resource version, on the server only");
    program.add_option("--url", options.contentUrl, "The content server's address, in place of package.lua's");
    program.add_option("--cache", options.cache, "Where slow results are kept (default: cache/ under --out)");
    program.add_option("--preview", options.preview, "Also write every texture and sound into this folder");
    // This macro returns from main by itself when the arguments are wrong or help is asked for, so
    // nothing below runs then.
    CLI11_PARSE(program, argc, argv);

    try {
        // The runtime is made inside the try block, so its own failure is reported like any other,
        // and it outlives the whole of Run.
        const Engine::Runtime runtime;
        const Pack::Report report = Pack::Run(options);
        fmt::print("Packed {} assets ({} made anew) into {}; the server has resource version {}.\n", report.assetCount,
                   report.remadeCount, report.package.string(), report.newestVersion);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        // Errors go to stderr, which keeps them apart from the summary on stdout.
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
