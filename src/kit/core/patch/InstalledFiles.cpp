/*
 * Holds the files on disk against two manifests, the installed one and a pending one in the
 * download folder, and accepts a file that fits either by size and MD5. The folder check walks
 * both lists, removes what fits neither, and then puts the package's copy back or switches on
 * self-validation. Its report is kept for the run, while the lookup for single files keeps both
 * manifests parsed and reloads them when the size or time of either changes. Writers outside the
 * patch flow update the installed manifest after their files are in place.
 */
#include "kit/core/patch/InstalledFiles.h"

#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/base/runtime/text/PathText.h"
#include "kit/core/patch/AssetsVersionManifest.h"
#include "kit/core/patch/PatchSystem.h"
#include "kit/core/patch/download/Assets.h"

#include <filesystem>
#include <optional>

namespace OrvenKit::InstalledFiles {
namespace {

using Manifest = AssetsVersionManifest;
using InstalledAsset = Manifest::Asset;

constexpr std::string_view kInstalledFilesGroup = PatchSystem::GroupName;
constexpr std::string_view kPendingManifestName = "AssetsVersion.pending.json";

// The optional tells "not checked yet" from a check that found nothing, whose report is empty too.
struct Checked {
    std::optional<Report> report;
};

/// A file's size and time, which tell when it has changed.
using Stamp = std::pair<uintmax_t, std::filesystem::file_time_type>;

// Errors are dropped because a missing file gets a stamp as well: the library returns fixed values
// for it, so a manifest that appears or vanishes changes the stamp like one that is rewritten.
Stamp StampOf(const std::string& path)
{
    std::error_code ignored;
    return {std::filesystem::file_size(path, ignored), std::filesystem::last_write_time(path, ignored)};
}

/// The records as a reader last saw them.
struct InstalledRecords {
    // Installed first, pending second. Empty before the first read, which makes the first
    // comparison in `Vouches` differ and load both.
    std::optional<std::pair<Stamp, Stamp>> stamps;
    std::optional<AssetsVersionManifest> installed;
    std::optional<AssetsVersionManifest> pending;
};

// Turns the throw of `FromJson` into an empty result, so that callers handle a damaged manifest
// like a missing one.
std::optional<Manifest> ParseManifest(std::string_view text)
{
    try {
        return Manifest::FromJson(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The size is compared first, so bytes of the wrong length are refused without being hashed. A
// record with an empty MD5 matches nothing.
bool Matches(ByteView bytes, const InstalledAsset& asset)
{
    return std::ssize(bytes) == asset.size && Text::EqualsIgnoreCase(Md5::Hex(bytes), asset.md5);
}

// Compares two records and reads no file. Once a patch has replaced a file, the package still
// lists the older MD5, so this is false and the outdated copy is not put back.
bool IsShippedAsRecorded(const InstalledAsset& asset, const Manifest& packaged)
{
    const InstalledAsset* shipped = packaged.Find(asset.plainPath());
    return shipped != nullptr && shipped->size == asset.size && Text::EqualsIgnoreCase(shipped->md5, asset.md5);
}

/// Writes the package's copy in its place, where that copy is the one recorded.
bool Restore(const std::string& path, const std::string& relativePath, const InstalledAsset& asset)
{
    bool builtin = true;
    StreamingAssetsLoader::AssetLocation location;
    const std::optional<Bytes> shipped = StreamingAssetsLoader::LoadBytes(relativePath, builtin, location, false);
    // The loaded bytes are matched again before they are written, since the package's manifest is
    // only a claim about them. A failed write gives false, and the file then waits for the patch
    // server.
    return shipped && Matches(*shipped, asset) && Utils::PCall([&] { Files::WriteAtomically(path, *shipped); });
}

/// What stands at the path of a recorded file.
struct Found {
    bool absent = false;
    /// The file's bytes, when it is a regular file that can be read.
    std::optional<Bytes> bytes;
    /// Otherwise why it cannot be read as one.
    std::string unreadable;
};

/// Looks before it reads: a pipe in a file's place would keep the read waiting for ever.
Found Look(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Comes before the test of `error`, which can also be set for a missing path; in the other
    // order an absent file would be reported as damaged.
    if (status.type() == std::filesystem::file_type::not_found) {
        return {.absent = true};
    }
    if (error) {
        return {.unreadable = error.message()};
    }
    if (status.type() == std::filesystem::file_type::directory) {
        return {.unreadable = "a folder stands in its place"};
    }
    if (status.type() != std::filesystem::file_type::regular) {
        return {.unreadable = "something that is not a file, such as a pipe, stands in its place"};
    }
    try {
        return {.bytes = Files::Read(path)};
    } catch (const std::filesystem::filesystem_error& failure) {
        return {.unreadable = failure.code().message()};
    }
}

std::string PendingPath()
{
    return Downloads::Assets::GetDownloadDataPath(kPendingManifestName);
}

std::optional<Manifest> ReadManifest(const std::string& path)
{
    const std::optional<Bytes> text = Files::TryRead(path);
    return text ? ParseManifest(AsText(*text)) : std::nullopt;
}

std::optional<Manifest> ReadPending()
{
    return ReadManifest(PendingPath());
}

Report CheckFolder()
{
    Report report;
    LogFile& log = ULogFile::sharedInstance();
    const std::optional<Bytes> text = Files::TryRead(ProjectPath::assetsTransferredTagFilePath());
    const std::optional<Manifest> installed = text ? ParseManifest(AsText(*text)) : std::nullopt;
    // `Check` comes here only after the package has been transferred, so a missing record counts
    // as damaged too. Without the list no file can be judged, and none is touched.
    if (!installed) {
        log.GLogError(kInstalledFilesGroup,
                      "The record of the installed files, {0}, is damaged: every file will be "
                      "checked against the patch server's.",
                      Manifest::FileName);
        report.manifestDamaged = true;
        return report;
    }
    bool builtin = true;
    const std::string packagedText = StreamingAssetsLoader::LoadText(Manifest::FileName, builtin, true, false);
    // An unreadable package list becomes an empty one: nothing then counts as shipped, and each
    // damaged file is left to the patch server.
    const Manifest packaged = ParseManifest(packagedText).value_or(Manifest());

    const std::optional<Manifest> pending = ReadPending();
    // Points into `installed` and `pending`, which must outlive the loop below. With A and B
    // installed and B and C pending, the list is A, B, C: B is visited once, and its pending entry
    // is looked up as `next`.
    std::vector<const InstalledAsset*> listed;
    for (const InstalledAsset& asset : installed->assets()) {
        listed.push_back(&asset);
    }
    if (pending) {
        for (const InstalledAsset& asset : pending->assets()) {
            if (!installed->Find(asset.plainPath())) {
                listed.push_back(&asset);
            }
        }
    }
    const std::string folder = ProjectPath::persistentDataPath_StreamingAssets();
    for (const InstalledAsset* listedAsset : listed) {
        const InstalledAsset& asset = *listedAsset;
        const std::string relativePath = asset.plainPath();
        const std::string path = StringUtils::CombinePath(folder, relativePath);
        // A file that is not there is read from the package, where a bundle or a sound stays until it is needed.
        const Found found = Look(path);
        if (found.absent) {
            continue;
        }
        const InstalledAsset* next = pending ? pending->Find(relativePath) : nullptr;
        // With 10 bytes recorded and 12 pending, a file of 12 bytes passes if its MD5 is the
        // pending one, while a file of 11 bytes fails both tests.
        if (found.bytes && (Matches(*found.bytes, asset) || (next && Matches(*found.bytes, *next)))) {
            continue;
        }
        if (found.bytes) {
            log.GLogError(kInstalledFilesGroup,
                          "The installed file '{0}' is damaged: it has {1} bytes with MD5 {2}, where "
                          "{3} bytes with MD5 {4} were installed.",
                          relativePath, found.bytes->size(), Md5::Hex(*found.bytes), asset.size, asset.md5);
        } else {
            log.GLogError(kInstalledFilesGroup, "The installed file '{0}' is damaged: {1}.", relativePath,
                          found.unreadable);
        }
        // What stands in the file's place goes first, whatever it is, so that the good copy can take it.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        // The records are compared before the package's bytes are loaded. For a path in both
        // manifests it is the installed version that comes back, not the pending one.
        if (IsShippedAsRecorded(asset, packaged) && Restore(path, relativePath, asset)) {
            log.GLog(kInstalledFilesGroup, "'{0}' has been taken again from the package.", relativePath);
            report.restored.push_back(relativePath);
            continue;
        }
        report.awaitingFetch.push_back(relativePath);
    }
    if (!report.awaitingFetch.empty()) {
        // The call is guarded so that a failure to store the request does not lose the report.
        Utils::PCall(PatchSystem::EnableSelfValidation);
    }
    return report;
}

} // namespace

void RecordPending(std::string_view manifestText)
{
    Files::WriteAtomically(Downloads::Assets::GetDownloadDataPath(kPendingManifestName), AsBytes(manifestText));
}

void Record(const std::vector<std::string>& relativePaths)
{
    if (!ProjectPath::hasAssetsTransferred()) {
        return;
    }
    const std::string manifestPath = ProjectPath::assetsTransferredTagFilePath();
    const std::optional<Bytes> text = Files::TryRead(manifestPath);
    std::optional<Manifest> installed = text ? ParseManifest(AsText(*text)) : std::nullopt;
    // Nothing is written over an unreadable record: a new one made of these files alone would lack
    // the entries of all the others.
    if (!installed) {
        return;
    }
    const std::string folder = ProjectPath::persistentDataPath_StreamingAssets();
    bool changed = false;
    for (const std::string& relativePath : relativePaths) {
        const std::string path = StringUtils::CombinePath(folder, relativePath);
        if (const std::optional<Bytes> bytes = Files::Exists(path) ? Files::TryRead(path) : std::nullopt) {
            // `|=` still makes the call once `changed` is true; a short-circuiting `||` would skip
            // every update after the first that changed something.
            changed |= installed->UpdateAssetInfo(relativePath, Md5::Hex(*bytes), static_cast<int32_t>(bytes->size()));
        }
    }
    if (changed) {
        Files::WriteAtomically(manifestPath, AsBytes(installed->ToJson()));
    }
}

bool Vouches(std::string_view relativePath, std::span<const uint8_t> bytes)
{
    InstalledRecords& records = Service<InstalledRecords>();
    const std::string installedPath = ProjectPath::assetsTransferredTagFilePath();
    // Taken before the manifests are read. If one is rewritten in between, the stored stamp is the
    // older one, and the next call loads it again.
    const std::pair stamps{StampOf(installedPath), StampOf(PendingPath())};
    if (records.stamps != stamps) {
        records = {stamps, ReadManifest(installedPath), ReadPending()};
    }
    const std::string path(relativePath);
    const InstalledAsset* asset = records.installed ? records.installed->Find(path) : nullptr;
    const InstalledAsset* next = records.pending ? records.pending->Find(path) : nullptr;
    return (asset && Matches(bytes, *asset)) || (next && Matches(bytes, *next));
}

const Report& Check()
{
    // An empty report from before the transfer is kept as well, so a transfer later in the run
    // does not bring on a check. If the check throws, nothing is stored and the next call tries
    // again.
    std::optional<Report>& report = Service<Checked>().report;
    if (!report) {
        report = ProjectPath::hasAssetsTransferred() ? CheckFolder() : Report();
    }
    return *report;
}

} // namespace OrvenKit::InstalledFiles
