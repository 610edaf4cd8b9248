/*
 * Keeps an index of bundle files by full path, beside running totals of folder size, memory use
 * and open files, and trims the cache folder when a limit is passed. Warmup fills the index from
 * the folder; EnCache then registers or updates a file and ends in EnsureSpace, which calls
 * onPressure before Evict removes copies. Every change to an indexed item's size, use or read-only
 * flag sits between Count with -1 and Count with 1, or the totals would drift from the index.
 * Nothing here locks, so calls must not overlap across threads.
 */
#include "dynamo/files/BundleFileCache.h"

#include "dynamo/common/Diagnostics.h"
#include "dynamo/common/Settings.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Text.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/FileUtils.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"
#include "kit/core/native/IOUtil.h"

#include <algorithm>

namespace Dynamo {
namespace {

namespace IOUtil = NativeCore::IOUtil;
using StringUtils::FormatMemorySize;

constexpr std::string_view kCacheFolder = "/__cache__";
constexpr std::string_view kBundleExtension = ".ab";

// No value leaves the current limit alone, which is 400 unless something has set another.
std::optional<int32_t> OpenFileLimitOf(BuildPlatformGroup group)
{
    switch (group) {
    case BuildPlatformGroup::Standalone:
    case BuildPlatformGroup::Android:
        return 600;
    case BuildPlatformGroup::iOS:
        return 400;
    case BuildPlatformGroup::WebGL:
        return 200;
    default:
        return std::nullopt;
    }
}

} // namespace

std::string BundleFileCache::DefaultBaseRoot()
{
    return ProjectPath::persistentDataPath();
}

void BundleFileCache::Initialize()
{
    FileUtils::CreateDirectory(ROOT(), false);
    ULogFile::sharedInstance().Log("ABM: ROOT = {0}", ROOT());
    // On a platform with a limit of its own, this replaces one that was set before Initialize.
    if (const std::optional<int32_t> limit = OpenFileLimitOf(EngineUtils::buildPlatformGroup())) {
        SetMaxOpenedFileCount(*limit);
    }
}

std::string BundleFileCache::ROOT() const
{
    return m_baseRoot + std::string(kCacheFolder);
}

// The folder is made before m_baseRoot changes, so a path that is empty or cannot be created
// leaves ROOT() where it was.
const std::string& BundleFileCache::SetBaseRoot(std::string_view path)
{
    const std::string base = Text::Replace(path, "\\", "/");
    if (!base.empty() && IOUtil::MakeDirectories(base + std::string(kCacheFolder))) {
        ULogFile::sharedInstance().Log("ABM: SetBaseRoot: {0} -> {1}", m_baseRoot, base);
        m_baseRoot = base;
    }
    return m_baseRoot;
}

std::string BundleFileCache::MakeCachedFilePath(std::string_view path) const
{
    return ROOT().append("/").append(FileNameOf(path));
}

// With the base root /data, the name hero gives /data/__cache__/hero.ab.
std::string BundleFileCache::GetOutputFilePath(std::string_view abName) const
{
    return MakeCachedFilePath(abName).append(kBundleExtension);
}

std::vector<std::string> BundleFileCache::GetFiles() const
{
    std::vector<std::string> files;
    if (IOUtil::IsDirectory(ROOT())) {
        Utils::PCall([&] { files = FileUtils::GetFileList(ROOT(), nullptr, true); });
    }
    return files;
}

// Accepts a path only if it is exactly the one that GetOutputFilePath builds for its name and the
// manifest knows the id at the front of that name.
bool BundleFileCache::BelongsTo(const AssetBundleManifest& manifest, const std::string& path) const
{
    std::string_view name = FileNameOf(path);
    if (!name.ends_with(kBundleExtension)) {
        return false;
    }
    name.remove_suffix(kBundleExtension.size());
    // The search starts at the second character, so a leading underscore stays in the id: hero_12
    // gives hero, and _ui_7 gives _ui. Without such an underscore the whole name is the id.
    const std::string_view id = name.substr(0, name.find('_', 1));
    return path == GetOutputFilePath(name) && manifest.FindById(id);
}

void BundleFileCache::Warmup(const AssetBundleManifest& manifest)
{
    for (const std::string& path : GetFiles()) {
        const int32_t size = IOUtil::GetFileSize(path);
        // Files that Evict renamed but no worker got to delete end in .deleted, not .ab, so they
        // are removed here too.
        if (size < 0 || !BelongsTo(manifest, path)) {
            Invalidate(path);
        } else if (!m_files.contains(path)) {
            // Registered files are skipped because EnCache would overwrite their last touch and
            // read-only flag.
            EnCache(path, {}, size, false);
        }
    }
}

int64_t BundleFileCache::ClearAll()
{
    ULogFile::sharedInstance().Log("ABM: ClearAll Root = {0}", ROOT());
    int64_t total = 0;
    int32_t count = 0;
    for (const std::string& path : GetFiles()) {
        // The size has to be read before Invalidate deletes the file; a negative one adds nothing.
        total += std::max(IOUtil::GetFileSize(path), 0);
        Invalidate(path);
        count += IOUtil::IsFile(path) ? 0 : 1;
    }
    ULogFile::sharedInstance().Log("ABM: ClearAll: files = {0}, totalSize = {1}", count, FormatMemorySize(total));
    return total;
}

// A read-only file adds nothing to the folder size but still counts by its use: one of 100 bytes
// that is opened adds 0 to the size, and 1 to both the opened and the loaded count.
void BundleFileCache::Count(const FileItem& item, int32_t sign)
{
    m_curFileSizeInTotal += item.readOnly ? 0 : sign * item.size;
    m_curMemoryFileSizeInTotal += item.use == Use::InMemory ? sign * item.size : 0;
    m_curOpenedFileCount += item.use == Use::Opened ? sign : 0;
    m_curLoadedFileCount += item.use != Use::None ? sign : 0;
}

void BundleFileCache::EnCache(const std::string& filePath, std::string_view name, int64_t size, bool readOnly, Use use)
{
    FileItem& item = m_files[filePath];
    // A new item has size 0 and no use, so this changes nothing for it; an existing one is taken
    // out with its old values before they are overwritten.
    Count(item, -1);
    if (item.name.empty()) {
        item.name = name;
    }
    item.size = size;
    item.readOnly = readOnly;
    item.lastTouch = Utils::NowUnixTimeMS();
    // Use::None says nothing new about the use, so a loaded bundle stays counted as loaded until
    // CloseFile resets it.
    if (use != Use::None) {
        item.use = use;
    }
    Count(item, 1);
    // This comes last because eviction may erase the very item that was just registered, which
    // leaves the reference dangling.
    EnsureSpace(use == Use::Opened);
}

bool BundleFileCache::LockFile(const std::string& filePath, bool locked)
{
    const auto found = m_files.find(filePath);
    if (found == m_files.end()) {
        return false;
    }
    found->second.locked = locked;
    found->second.lastTouch = Utils::NowUnixTimeMS();
    return true;
}

void BundleFileCache::CloseFile(const std::string& filePath)
{
    // LockFile also refreshes the last touch, so a copy that was just closed is among the last to
    // be evicted.
    if (LockFile(filePath, false)) {
        FileItem& item = m_files.at(filePath);
        Count(item, -1);
        item.use = Use::None;
        Count(item, 1);
    }
}

void BundleFileCache::Invalidate(const std::string& filePath)
{
    IOUtil::DeleteFile(filePath);
    const auto found = m_files.find(filePath);
    // A bundle that is still loaded keeps its place in the counts.
    if (found != m_files.end() && found->second.use == Use::None) {
        Count(found->second, -1);
        m_files.erase(found);
    }
}

// Standing exactly at a limit is not over it.
bool BundleFileCache::IsOverLimit() const
{
    return m_curFileSizeInTotal > m_maxFileSizeInTotal || m_curOpenedFileCount > m_maxOpenedFileCount;
}

void BundleFileCache::EnsureSpace(bool force)
{
    if (IsWebPlayer() || !IsOverLimit()) {
        return;
    }
    LogFile& log = ULogFile::sharedInstance();
    log.Log("ABM: curOpenedFileCount cur/max = {0}/{1}", m_curOpenedFileCount, m_maxOpenedFileCount);
    // Bundles that the callback closes through CloseFile become evictable, so it has to run before
    // Evict.
    Utils::PCall(onPressure, force);
    Evict();
    if (IsOverLimit()) {
        const std::string message =
            StringUtils::FormatFast("ABM: BundleFileCache EnsureSpace failed, cur/size {0}/{1}", m_curOpenedFileCount,
                                    FormatMemorySize(m_curFileSizeInTotal));
        UDebug::enabled() ? log.LogWarning(message) : log.Log(message);
    }
}

// Only the folder size drives the loop; an excess of open files is left to onPressure. With a
// limit of 512 MB and a total of 530, the oldest copies of 10 and 12 MB go, which leaves 508, and
// the next one stays.
void BundleFileCache::Evict()
{
    std::vector<std::pair<int64_t, std::string>> oldestFirst;
    for (const auto& [path, item] : m_files) {
        if (item.isEvictable()) {
            oldestFirst.emplace_back(item.lastTouch, path);
        }
    }
    std::ranges::sort(oldestFirst);

    std::vector<std::string> doomed;
    for (const auto& [lastTouch, path] : oldestFirst) {
        if (m_curFileSizeInTotal <= m_maxFileSizeInTotal) {
            break;
        }
        // The path is a copy of the key, so it outlives the map entry that is extracted here.
        const FileItem item = std::move(m_files.extract(path).mapped());
        Count(item, -1);
        // Renaming is quick and frees the name; a worker does the slow part.
        if (IOUtil::RenameFile(path, path + ".deleted")) {
            doomed.push_back(path + ".deleted");
        }
        if (UDebug::enabled()) {
            ULogFile::sharedInstance().Log(
                "ABM: BundleFileCache.Delete '{0}': name = '{1}', size = {2}, total = {3}, elapsed = {4}/s", path,
                item.name, FormatMemorySize(item.size), FormatMemorySize(m_curFileSizeInTotal),
                (Utils::NowUnixTimeMS() - lastTouch) / 1000);
        }
    }
    if (!doomed.empty()) {
        // The list moves into the task, so the worker touches no member of the cache.
        Dispatcher::RunOnWorker([doomed = std::move(doomed)] { std::ranges::for_each(doomed, &IOUtil::DeleteFile); });
    }
}

// Only stores the limit; nothing is evicted until the next EnsureSpace.
void BundleFileCache::SetMaxCacheFileSize(int64_t size)
{
    m_maxFileSizeInTotal = size < 1 ? kDefaultMaxFileSize : size;
    ULogFile::sharedInstance().Log("ABM: BundleFileCache.maxFileSizeInTotal = {0}", m_maxFileSizeInTotal);
}

void BundleFileCache::SetMaxOpenedFileCount(int32_t count)
{
    m_maxOpenedFileCount = count < 1 ? kDefaultMaxOpenedFileCount : count;
    ULogFile::sharedInstance().Log("ABM: BundleFileCache.maxOpenCount = {0}", m_maxOpenedFileCount);
}

// These are statistics alone; the folder's size changes through Count.
void BundleFileCache::CountWrite(int64_t bytes, int32_t timeMS)
{
    m_totalABWriteBytes += bytes;
    m_totalABWriteTimeMS += timeMS;
}

} // namespace Dynamo
