#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Checks the files of the writable asset folder against what its manifest records of each (size and MD5), once a
/// run and before anything reads them, so that no reader meets a damaged copy. A damaged file that the package holds
/// as recorded is taken again from there; any other is removed, so that readers fall back to the package, and the
/// patch flow is asked to check every file and fetch it again.
namespace OrvenKit::InstalledFiles {

struct Report {
    /// Below the asset folder: taken again from the package.
    std::vector<std::string> restored;
    /// Below the asset folder: removed, for the patch server to send again.
    std::vector<std::string> awaitingFetch;
    /// The manifest itself cannot be read; the patch flow then checks every file against the patch server's.
    bool manifestDamaged = false;
};

/// Keeps the manifest of a patch whose files are put in place before the folder's own manifest is rewritten, so that
/// a check meanwhile takes each file that matches either. The new manifest ends it, with the download cache.
void RecordPending(std::string_view manifestText);

/// Records the files, below the asset folder, as they are now, for a writer that puts them there outside the patch
/// flow. Files that are not there are left out; nothing is recorded before the package has been transferred. Throws
/// when the record cannot be written.
void Record(const std::vector<std::string>& relativePaths);

/// Whether these are the bytes of a file below the asset folder, as its record gives them, for a reader that must not
/// take a file that no record vouches for. The records are read again when they change.
bool Vouches(std::string_view relativePath, std::span<const uint8_t> bytes);

/// The first call of a run checks; later ones give what it found. Nothing is checked before the package has been
/// transferred.
const Report& Check();

} // namespace OrvenKit::InstalledFiles
