/*
 * Answers file lookups from ZIP archives held in memory. Setup registers OpenFile and SizeOf with
 * StreamingAssetsLoader, and both go through Find, which searches the base archive and then the
 * expansion packages. Open and OpenExPackage parse bytes with Read and add the result to g_mounts,
 * the one state that everything here shares, reached through its lock. The lock is held for
 * lookups and changes, but not while an archive is parsed or an entry is read.
 */
#include "launcher/bundles/StreamingAssetsPackage.h"

#include "engine/core/Text.h"
#include "engine/platform/Zip.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/FileUtils.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/base/runtime/threads/RunState.h"

#include <algorithm>
#include <sstream>

namespace Launcher::StreamingAssetsPackage {

namespace {

// Expansion packages leave this folder out of their entry names, so Find cuts it off:
// "AssetBundles/ui.ab" is looked up in them as "ui.ab".
constexpr std::string_view kBundleFolder = "AssetBundles/";

using Archive = std::shared_ptr<const ZipReader>;

// The archive is null when the downloaded bytes could not be parsed, so each use must test it.
struct Package {
    std::string name;
    Archive archive;
};

struct Mounts {
    bool isSetUp = false;
    Archive base;
    std::vector<Package> packages;
};

RunState<Mounts> g_mounts;

/// An entry, which keeps its archive open.
struct Found {
    // A folder entry counts as not found, since it has no content to serve.
    explicit operator bool() const { return entry != nullptr && !entry->isFolder(); }

    // The entry pointer leads into this archive. Sharing ownership keeps it valid after the lock
    // is released, even if Close drops the mounts meanwhile.
    Archive archive;
    const ZipEntry* entry = nullptr;
};

Found Find(std::string_view path)
{
    const auto mounts = g_mounts.Lock();
    if (const Found found{mounts->base, mounts->base ? mounts->base->Find(path) : nullptr}) {
        return found;
    }
    // The folder's case does not matter here, but the rest of the path is passed on as it came.
    // Packages are searched in mounting order, so a later one cannot replace a file of an earlier
    // one.
    if (Text::StartsWithIgnoreCase(path, kBundleFolder)) {
        for (const Package& package : mounts->packages) {
            const ZipEntry* entry =
                package.archive ? package.archive->Find(path.substr(kBundleFolder.size())) : nullptr;
            if (const Found found{package.archive, entry}) {
                return found;
            }
        }
    }
    return {};
}

// Gives -1 for a missing file, which keeps it apart from an empty one, whose size is 0.
int64_t SizeOf(std::string_view path)
{
    const Found found = Find(path);
    return found ? static_cast<int64_t>(found.entry->size) : -1;
}

StreamingAssetsLoader::PackageFile OpenFile(std::string_view path)
{
    // The lock ends with Find, so the read below does not hold up lookups from other threads.
    const Found found = Find(path);
    if (!found) {
        return {};
    }
    FileUtils::SendFileLoadEvent(path);
    // The stream owns a copy of the content, so it does not depend on the archive staying mounted.
    return {.length = static_cast<int64_t>(found.entry->size),
            .stream = std::make_shared<std::istringstream>(std::string(AsText(found.archive->Read(*found.entry))))};
}

/// Null when the bytes are no archive. `inPlace` tells the log whether the archive reads a download's own buffer.
Archive Read(Bytes bytes, std::string_view title, bool inPlace)
{
    Archive archive;
    // A parse that throws leaves the archive null, and that null is the callers' only sign of
    // failure.
    if (Utils::PCall([&] { archive = std::make_shared<ZipReader>(std::move(bytes)); })) {
        int32_t count = 0;
        int64_t size = 0;
        for (const ZipEntry& entry : archive->entries()) {
            count += entry.isFolder() ? 0 : 1;
            size += static_cast<int64_t>(entry.size);
        }
        // The listing of the entries is left empty, so that opening a large archive stays cheap.
        ULogFile::sharedInstance().Log("{0}\nTotal Count = {1}, Size = {2}, Unmanaged = {3}\n\n{4}\n", title, count,
                                       StringUtils::FormatMemorySize(size), inPlace, "");
    }
    return archive;
}

// Compares names exactly, case included, and also finds packages whose archive is null.
bool IsMounted(std::string_view name)
{
    const auto mounts = g_mounts.Lock();
    return std::ranges::find(mounts->packages, name, &Package::name) != mounts->packages.end();
}

} // namespace

void Setup()
{
    // Marks and tests in one step under the lock, so the hooks are registered once until Close
    // clears the mark. The lock is released before the hooks are set.
    if (!std::exchange(g_mounts.Lock()->isSetUp, true)) {
        StreamingAssetsLoader::SetFindPackageFileHook(OpenFile);
        StreamingAssetsLoader::SetPackageFileSizeHook(SizeOf);
        // Only the base archive counts as an installed package; mounted expansions do not change
        // the answer.
        StreamingAssetsLoader::SetPackageInstallChecker([] { return g_mounts.Lock()->base != nullptr; });
    }
}

bool Open(Bytes archive)
{
    // An open base archive is kept and the new bytes are dropped, yet the answer is true, because
    // there is an archive to serve from.
    if (g_mounts.Lock()->base) {
        ULogFile::sharedInstance().LogWarning("StreamingAssetsPackage is already opened.");
        return true;
    }
    if (archive.empty()) {
        ULogFile::sharedInstance().Log("StreamingAssetsPackage.Open input data is null or empty.");
        return false;
    }
    // Parsing happens outside the lock, so a large archive does not block loads on other threads.
    const Archive base = Read(std::move(archive), "StreamingAssetsPackage.Open", false);
    g_mounts.Lock()->base = base;
    return base != nullptr;
}

bool OpenExPackage(std::string_view name, Bytes archive)
{
    // The check and the later push take the lock separately. That holds together because mounting
    // belongs to the main thread.
    if (IsMounted(name)) {
        ULogFile::sharedInstance().LogError("The Expasion package '{0}' is already mounted.", name);
        return false;
    }
    // A download that is no archive is still mounted, empty: lookups miss it, and the name stays taken.
    const Archive opened =
        Read(std::move(archive), StringUtils::Format("StreamingAssetsPackage.OpenExPackage( '{0}' )", name), true);
    g_mounts.Lock()->packages.push_back({std::string(name), opened});
    return true;
}

bool containsAssetBundle()
{
    const auto mounts = g_mounts.Lock();
    // Before Setup the loader has no hooks into these archives, so their content must not be
    // reported as available.
    if (!mounts->isSetUp) {
        return false;
    }
    const auto holdsManifest = [](const Archive& archive, std::string_view path) {
        const ZipEntry* entry = archive ? archive->Find(path) : nullptr;
        // An empty manifest entry counts as none.
        return entry != nullptr && !entry->isFolder() && entry->size > 0;
    };
    // Asked afresh each time, so that a package mounted after the first question counts.
    return holdsManifest(mounts->base, "AssetBundles/AssetBundleManifest.json") ||
           std::ranges::any_of(mounts->packages, [&](const Package& package) {
               return holdsManifest(package.archive, "AssetBundleManifest.json");
           });
}

// Clears the setup mark along with the archives, so Setup must run again before
// containsAssetBundle can be true. Files opened earlier stay readable, as their streams hold their
// own bytes.
void Close()
{
    ULogFile::sharedInstance().Log("StreamingAssetsPackage.Close");
    *g_mounts.Lock() = {};
}

} // namespace Launcher::StreamingAssetsPackage
