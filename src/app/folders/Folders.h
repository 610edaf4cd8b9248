#pragma once

#include <filesystem>

/// The folders that the programs start from when told none: the client's, the development server's and the journey's.
namespace App {

/// The folder that the build packs the content into, beside that of the running program.
std::filesystem::path PackedContentFolder();

/// The game's folder under XDG_DATA_HOME. Throws when the user has no home.
std::filesystem::path DefaultDataFolder();

} // namespace App
