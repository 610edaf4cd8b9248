#pragma once

#include "pack/output/Folders.h"
#include "pack/output/Settings.h"

#include <span>

namespace Pack {

/// One resource version of the content, ready to ship.
struct Release {
    int32_t version = 0;
    FileSet files;
    Engine::Bytes builtIn;
};

/// The application package: a ZIP with the files under "assets/".
Engine::Bytes MakePackage(const Release& release, const Settings& settings);

/// The release of a downloader build, which a tester starts to try fetching the expansion packages: only the bundles
/// that a start needs before anything is fetched, the launcher's and those of the settings' downloader assets with
/// all that they depend on, and the list of bundles names only those. The manifests still name every asset, so that
/// what the expansion brings is found once it is there. Its configuration asks the settings' downloader beacon, if
/// any, whether it runs on the makers' network. Throws ContentError for a downloader asset that no bundle has.
Release DownloaderRelease(const Release& release, const Settings& settings);

/// What a content server serves: every release's list and files, and the announcement of the last.
FileSet MakeServerFolder(std::span<const Release> releases, const Settings& settings);

} // namespace Pack
