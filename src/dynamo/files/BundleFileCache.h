#pragma once

#include "dynamo/Dynamo.h"
#include "engine/core/Service.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace OrvenKit {
class AssetBundleManifest;
}

namespace Dynamo {

/// The folder of decompressed bundle copies, and the index of every bundle file in use: `Service<BundleFileCache>()`.
/// It keeps the folder within a size and counts the open files; the copies that were used longest ago go first.
class BundleFileCache {
public:
    static constexpr int64_t kDefaultMaxFileSize = int64_t{512} << 20;
    static constexpr int32_t kDefaultMaxOpenedFileCount = 400;

    /// How a bundle holds its file.
    enum class Use { None, InMemory, Opened };

    /// Creates the folder, and sets the platform's limit of open files.
    void Initialize();

    const std::string& BASE_ROOT() const { return m_baseRoot; }
    std::string ROOT() const;
    /// Keeps the old one when no cache folder can be made there. Returns the one that holds.
    const std::string& SetBaseRoot(std::string_view path);
    /// Where the copy of a source file goes.
    std::string MakeCachedFilePath(std::string_view path) const;
    std::string GetOutputFilePath(std::string_view abName) const;

    /// Registers the copies that belong to the manifest's bundles, and deletes every other file.
    void Warmup(const AssetBundleManifest& manifest);
    /// Deletes every file, and returns the sum of their sizes.
    int64_t ClearAll();

    /// Registers a file, or notes its use. A read-only one is neither counted nor evicted.
    void EnCache(const std::string& filePath, std::string_view name, int64_t size, bool readOnly, Use use = Use::None);
    /// A locked file is not evicted. False for one that is not registered.
    bool LockFile(const std::string& filePath, bool locked = true);
    /// The file's bundle has been unloaded.
    void CloseFile(const std::string& filePath);
    /// Forgets a copy and deletes it, also one that is not registered.
    void Invalidate(const std::string& filePath);

    /// When a limit is exceeded, has `onPressure` unload bundles and then evicts.
    void EnsureSpace(bool force);
    std::function<void(bool force)> onPressure;

    /// A limit below 1 means the default.
    int64_t maxCacheFileSize() const { return m_maxFileSizeInTotal; }
    void SetMaxCacheFileSize(int64_t size);
    int32_t maxOpenedFileCount() const { return m_maxOpenedFileCount; }
    void SetMaxOpenedFileCount(int32_t count);

    int64_t curCacheFileSize() const { return m_curFileSizeInTotal; }
    int64_t curMemoryFileSize() const { return m_curMemoryFileSizeInTotal; }
    int32_t curOpenedFileCount() const { return m_curOpenedFileCount; }
    int32_t curLoadedFileCount() const { return m_curLoadedFileCount; }
    int32_t curRemainOpenFileCount() const { return m_maxOpenedFileCount - m_curOpenedFileCount; }
    bool isReachMaxOpenFileCount() const { return curRemainOpenFileCount() <= 0; }

    /// The bytes that decompression has written in this run, and the time that took.
    void CountWrite(int64_t bytes, int32_t timeMS);
    int64_t totalABWriteBytes() const { return m_totalABWriteBytes; }
    int32_t totalABWriteTimeMS() const { return m_totalABWriteTimeMS; }

private:
    struct FileItem {
        bool isEvictable() const { return use != Use::Opened && !locked && !readOnly; }

        std::string name;
        int64_t size = 0;
        int64_t lastTouch = 0;
        Use use = Use::None;
        bool locked = false;
        bool readOnly = false;
    };

    static std::string DefaultBaseRoot();
    std::vector<std::string> GetFiles() const;
    bool BelongsTo(const AssetBundleManifest& manifest, const std::string& path) const;
    /// Adds the item to the totals, or with -1 takes it out of them.
    void Count(const FileItem& item, int32_t sign);
    bool IsOverLimit() const;
    void Evict();

    std::string m_baseRoot = DefaultBaseRoot();
    std::map<std::string, FileItem> m_files;
    int64_t m_maxFileSizeInTotal = kDefaultMaxFileSize;
    int32_t m_maxOpenedFileCount = kDefaultMaxOpenedFileCount;
    int64_t m_curFileSizeInTotal = 0;
    int64_t m_curMemoryFileSizeInTotal = 0;
    int32_t m_curOpenedFileCount = 0;
    int32_t m_curLoadedFileCount = 0;
    int64_t m_totalABWriteBytes = 0;
    int32_t m_totalABWriteTimeMS = 0;
};

} // namespace Dynamo
