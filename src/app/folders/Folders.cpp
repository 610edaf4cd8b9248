/*
 * Finds the default places for the player's data and the game's content on Linux, from the
 * environment and from the program's own location.
 */
#include "app/folders/Folders.h"

#include <cstdlib>
#include <stdexcept>

namespace App {

std::filesystem::path DefaultDataFolder()
{
    // A relative XDG_DATA_HOME is passed over, as the XDG standard asks, and HOME decides instead.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        return std::filesystem::path(data) / "brightmoor";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local/share/brightmoor";
    }
    throw std::runtime_error("There is no home folder to keep the game's data in. Name one with --data-dir.");
}

std::filesystem::path PackedContentFolder()
{
    // Goes up from the program's file twice: /games/a/bin/client gives /games/a/content, whatever
    // the working folder is.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "content";
}

} // namespace App
