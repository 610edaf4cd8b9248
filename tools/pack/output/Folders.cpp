/*
 * Brings a folder on disk in line with a set of files while touching as little as possible.
 * WriteFolder writes the files that differ and then has RemoveFilesExcept delete the rest, so a
 * write that throws leaves the stale files in place.
 */
#include "pack/output/Folders.h"

#include "engine/platform/Files.h"

#include <vector>

namespace Pack {

using namespace Engine;

void WriteIfChanged(const std::filesystem::path& file, ByteView bytes)
{
    const std::optional<Bytes> present = Files::TryRead(file);
    // A file that could not be read counts as changed.
    if (!present || AsText(*present) != AsText(bytes)) {
        Files::WriteAtomically(file, bytes);
    }
}

void WriteFolder(const std::filesystem::path& folder, const FileSet& files)
{
    std::set<std::filesystem::path> written;
    for (const auto& [name, bytes] : files) {
        WriteIfChanged(folder / name, bytes);
        written.insert(folder / name);
    }
    RemoveFilesExcept(folder, written);
}

void RemoveFilesExcept(const std::filesystem::path& folder, const std::set<std::filesystem::path>& kept)
{
    std::vector<std::filesystem::path> stale;
    // With the error code, a folder that cannot be opened yields an empty walk instead of an
    // exception.
    std::error_code missing;
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder, missing)) {
        // Paths are compared as written, so the kept ones must start with the same spelling of the
        // folder.
        if (file.is_regular_file() && !kept.contains(file.path())) {
            stale.push_back(file.path());
        }
    }
    // Deleting waits until the walk is over, so that the folder does not change under the
    // iterator. Emptied folders remain.
    for (const std::filesystem::path& file : stale) {
        std::filesystem::remove(file);
    }
}

} // namespace Pack
