#pragma once

#include "kit/base/collections/Dictionary.h"
#include "kit/core/assets/bundles/BundleInfo.h"
#include "kit/core/assets/records/NTStringComparer.h"

#include <functional>
#include <span>

namespace OrvenKit {

/// Says which bundle holds each asset, and what each bundle needs. Paths and ids are found in any letter case.
class AssetBundleManifest {
public:
    using Flags = BundleFlags;
    using BundleInfo = OrvenKit::BundleInfo;
    using PostProcessor = std::function<void(std::span<const Shared<BundleInfo>> bundles)>;

    static constexpr std::string_view HeaderTag = "header";
    static constexpr std::string_view AssetListTag = "assets";
    static constexpr std::string_view BundleListTag = "bundles";
    static constexpr std::string_view DependenciesTag = "deps";
    static constexpr std::string_view FlagsTag = "flags";
    static constexpr std::string_view AssetTypeTag = "etype";
    static constexpr std::string_view AssetTypeMaskTag = "tmask";

    /// These two bear on the run's later loads. The post-processor sees each manifest that was read; the previous one
    /// is returned.
    static void SetIgnoreDeprecatedDependencies(bool ignore);
    static PostProcessor SetPostProcessor(PostProcessor processor);

    /// A file that is missing or invalid leaves the manifest empty. One that cannot be read throws.
    bool Load(const std::string& filePath, bool removeDefaultBundleDependencies = false, bool debugInfo = false);
    bool LoadFromText(std::string_view source, std::string_view sourceFilePath,
                      bool removeDefaultBundleDependencies = false, bool debugInfo = false);
    /// Reads its file again, and keeps what it has when that fails.
    bool Reload();
    void Clear();

    /// These give null for what the manifest lacks.
    Shared<BundleInfo> Find(std::string_view assetPath) const { return m_asset2bundleLut.GetValueOrDefault(assetPath); }
    Shared<BundleInfo> FindById(std::string_view id) const { return m_bundles.GetValueOrDefault(id); }
    Shared<BundleInfo> FindByGuid(uint64_t guid) const { return m_guid2bundleLut.GetValueOrDefault(guid); }
    /// By file name; of several assets with one name, the last.
    Shared<BundleInfo> FindByName(std::string_view assetName) const;
    bool Exists(std::string_view assetPath) const { return m_asset2bundleLut.ContainsKey(assetPath); }

    /// Sorted.
    const std::vector<std::string>& allAssets() const;
    const std::vector<std::string>& allBundles() const;
    /// In the order of first mention.
    std::span<const Shared<BundleInfo>> bundles() const { return m_bundleArray; }

    /// The manifest's own copy of exactly that path, good until the next load; or empty.
    std::string_view InternAssetPathString(std::string_view assetPath) const;

    const std::string& filePath() const { return m_filePath; }
    const std::string& target() const { return m_target; }
    /// Some bundle came with its debug path.
    bool debug() const { return m_debug; }

private:
    using BundlesByName = Dictionary<std::string, Shared<BundleInfo>, NTStringComparerIgnoreCase>;

    void Read(const Value& root, bool debugInfo);
    Shared<BundleInfo> FindOrAddBundle(std::string_view id);
    void ReadBundle(BundleInfo& bundle, const Value& entry, bool debugInfo);
    void FilterDependencies();

    std::string m_filePath;
    std::string m_target;
    BundlesByName m_bundles;
    Dictionary<uint64_t, Shared<BundleInfo>> m_guid2bundleLut;
    BundlesByName m_asset2bundleLut;
    std::vector<Shared<BundleInfo>> m_bundleArray;
    bool m_debug = false;
    bool m_removeDefaultBundleDependencies = false;

    // Built on first use.
    mutable BundlesByName m_assetName2bundleLut;
    mutable std::vector<std::string> m_allAssets;
    mutable std::vector<std::string> m_allBundles;
};

} // namespace OrvenKit
