#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Pack {

struct Options {
    /// The content folder, then any overlays on it.
    std::vector<std::filesystem::path> content;

    /// Further overlays, each of which makes the next resource version. These are on the content server only.
    std::vector<std::filesystem::path> patches;

    /// Gets "brightmoor.zip", "brightmoor-downloader.zip" and "server/".
    std::filesystem::path output;

    /// Where slow results are kept between runs; "cache/" under the output when empty. Nothing is ever deleted from a
    /// folder given here, so it may be borrowed from another build.
    std::filesystem::path cache;

    /// The content server's address, in place of the one in package.lua.
    std::string contentUrl;

    /// When given, every texture and sound is also written here as a file, to look at and listen to.
    std::filesystem::path preview;

    /// Whether to make the downloader build's package too. Content that leaves out what a start needs, as a damaged
    /// one made to be tested does, can be packed only without it.
    bool downloader = true;
};

struct Report {
    std::filesystem::path package;
    /// The package of a downloader build: the same, but with only the bundles that a start needs. Unless asked for, it
    /// is left as it was.
    std::filesystem::path downloaderPackage;
    std::filesystem::path serverFolder;
    size_t assetCount = 0;
    size_t remadeCount = 0; ///< Sheets, sounds and fonts that were not in the cache.
    int32_t newestVersion = 0;
};

/// Packs the content. The same content gives the same bytes. Throws ContentError with every fault it found, and then
/// leaves the package and the server folder as they were. Needs a running engine.
Report Run(const Options& options);

} // namespace Pack
