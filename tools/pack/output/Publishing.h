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

/// What a content server serves: every release's list and files, and the announcement of the last.
FileSet MakeServerFolder(std::span<const Release> releases, const Settings& settings);

} // namespace Pack
