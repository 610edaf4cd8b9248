#pragma once

#include "dynamo/bundles/BundleTable.h"

namespace Dynamo {

class AssetBundleManager;

/// Questions about the manager's bundles, for tools and for the log. None of them loads or unloads anything.
class BundleReports {
public:
    explicit BundleReports(AssetBundleManager& manager);

    /// These count as a use of the bundle, and also see one that is being opened.
    Ref<Bundle> GetLoadedAssetBundle(uint64_t guid) const;
    /// A `BundleStatus`, and its name.
    std::pair<int32_t, std::string> GetAssetBundleStatus(uint64_t guid) const;
    Value GetAssetBundleStatusAsJSON(uint64_t guid) const;
    /// The names of the object's members are commands: "pin", "unpin" and "release_pins". True when one was applied.
    bool SetAssetBundleStatusFromJSON(uint64_t guid, const Value& args) const;
    /// 1 when all the bundles that the asset needs are there, 0 when not, and -1 for an unknown asset.
    int32_t CheckAssetBundlesStatus(std::string_view assetPath) const;

    /// These do not.
    std::pair<Shared<BundleInfo>, int32_t> GetAssetBundleRef(uint64_t guid) const;
    BundleCacheItem GetAssetBundleCacheInfo(uint64_t guid) const;

    /// Whether the manifest has that path, or an asset with that file name. In debug mode it logs the asset's bundles.
    bool ValidateAsset(std::string_view assetPath) const;

    /// The files, the bundles and the waiting loads.
    std::string DumpToText() const;
    void Dump() const;

private:
    BundleStatus StatusOf(uint64_t guid) const;
    void LogBundlesOf(std::string_view assetPath, const BundleInfo& root) const;
    std::string DescribeFiles() const;
    std::string DescribeBundle(const BundleTable::Cache::Item& entry) const;
    std::vector<Shared<BundleTable::Cache::Item>> GetSortedABItems() const;

    AssetBundleManager& m_manager;
    BundleTable& m_bundles;
};

} // namespace Dynamo
