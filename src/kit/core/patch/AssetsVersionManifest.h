#pragma once

#include "kit/base/Kit.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace OrvenKit {

/// One complete set of content files: a resource version, and each file's path, size and MD5.
class AssetsVersionManifest {
public:
    static constexpr std::string_view RemoteVersioningFileName = "RemoteVersioning.json";
    static constexpr std::string_view FileNameWithoutExtension = "AssetsVersion";
    static constexpr std::string_view Extension = ".json";
    static constexpr std::string_view FileName = "AssetsVersion.json";
    /// The most files, and bytes of them, that a manifest may list. Each file listed is fetched and checked, so a
    /// manifest from outside must not say how much work that is; a game's content is far below both.
    static constexpr size_t kMaxFiles = 100'000;
    static constexpr int64_t kMaxTotalBytes = int64_t{32} << 30;
    /// The longest manifest text that is downloaded: some hundred bytes an entry.
    static constexpr uint64_t kMaxTextBytes = uint64_t{64} << 20;

    struct Asset {
        /// Below the asset root, without any hash.
        std::string plainPath() const;
        /// With the hash before the extension: the file's name on the content server.
        std::string ToString() const;

        /// The folder without a closing slash, the name without hash or extension, and the extension without its dot.
        std::string basePath;
        std::string name;
        std::string extension;
        int32_t size = 0;
        /// Empty after a scan without hashing.
        std::string md5;
    };

    enum class DiffStatus : int32_t { Equal, NotEqual, New, Delete };

    static constexpr int32_t kAllButEqual = ~(1 << static_cast<int32_t>(DiffStatus::Equal));

    /// `Equal` and `Delete` carry the receiver's asset, the others that of the manifest it was compared with.
    struct Difference {
        DiffStatus status;
        Asset asset;
    };

    /// The MD5 of the file at a relative path.
    using HashFile = std::function<std::string(const std::string& path)>;

    struct ScanOptions {
        bool computeFileHash = false;
        /// With `computeFileHash`: renames the files so that they carry their hashes, and deletes older such copies.
        bool appendFileHash = false;
        int32_t version = 0;
    };

    /// Throws for a text that is no manifest, and for one with a bad index, size or hash, with a path listed twice,
    /// with a path that would lead out of the asset root, or with more files or bytes than `kMaxFiles` and
    /// `kMaxTotalBytes`.
    static AssetsVersionManifest FromJson(std::string_view text);
    std::string ToJson() const;

    /// Nothing for a folder that is missing or has no content files. An empty `folder` is the writable asset folder.
    static std::optional<AssetsVersionManifest> Scan(std::string folder, const ScanOptions& options);
    /// The content files under a folder, by their relative paths.
    static std::vector<std::string> CollectLocalAssets(const std::string& folder, bool withVersionFile,
                                                       bool withAssetBundles);
    /// The name without a final "_" and 32 hexadecimal digits.
    static std::string_view DetachSuffixHash32(std::string_view fileNameWithoutExtension);

    const std::vector<Asset>& assets() const { return m_assets; }
    int32_t totalFileCount() const { return static_cast<int32_t>(m_assets.size()); }
    int64_t totalSize() const;
    /// Where the asset lies on the disk: with its hash if the manifest says so.
    std::string FullPathOf(const Asset& asset) const { return m_appendHash ? asset.ToString() : asset.plainPath(); }
    /// Null when it is not listed.
    const Asset* Find(const std::string& plainPath) const;

    /// An entry for every path of either. A missing hash is computed only where the sizes agree.
    std::vector<Difference> Diff(const AssetsVersionManifest& other, const HashFile& hashFile = {}) const;
    /// Prints the entries whose status has its bit in the mask.
    static void DumpDiffResult(const std::vector<Difference>& result, std::string_view title, int32_t diffMask);

    /// Records a file that has been installed. False when that changes nothing.
    bool UpdateAssetInfo(const std::string& path, std::string_view hash, int32_t size);

    /// 0 when it is not known.
    int32_t version = 0;
    std::string buildTime;
    std::string platform;

private:
    void Add(Asset asset);

    bool m_appendHash = false;
    std::vector<Asset> m_assets;
    std::unordered_map<std::string, size_t> m_indexByPath;
};

} // namespace OrvenKit
