#pragma once

#include "dynamo/bundles/BundleTable.h"

#include <array>

namespace Dynamo {

class AssetBundleManager;

/// The order of the lists of bundles in reports and tools: fields compared in turn. A tool may bring any field first.
struct ABCacheItemSortHelper {
    enum class ABCacheItemField : int32_t {
        Entry,
        Immortal,
        Generation,
        LivedTime,
        LastTouchedTime,
        WeakRefCount,
        RefCount,
        LoadFromMemory,
        Isolated,
        _Count
    };
    static constexpr size_t kFieldCount = static_cast<size_t>(ABCacheItemField::_Count);

    static ABCacheItemSortHelper& Get();
    /// Below 0 when `l` comes first.
    static int32_t Compare(const BundleTable::Cache::Item& l, const BundleTable::Cache::Item& r);
    /// Swaps the field at `place` of the order with the first one.
    static void MakePrimary(size_t place);

    std::array<ABCacheItemField, kFieldCount> TypeComparers{
        ABCacheItemField::Entry,     ABCacheItemField::Immortal,        ABCacheItemField::Generation,
        ABCacheItemField::LivedTime, ABCacheItemField::LastTouchedTime, ABCacheItemField::WeakRefCount,
        ABCacheItemField::RefCount,  ABCacheItemField::LoadFromMemory,  ABCacheItemField::Isolated};
    /// In the order of `TypeComparers`.
    std::array<std::string_view, kFieldCount> FieldNames{"Entry",     "Immortal",        "Generation",
                                                         "LivedTime", "LastTouchedTime", "WeakRefCount",
                                                         "RefCount",  "LoadFromMemory",  "Isolated"};
};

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
    /// The figures of the bundle files, a line each.
    std::string DescribeFiles() const;
    /// The cached bundles that have a loader, in the order of `ABCacheItemSortHelper`.
    std::vector<Shared<BundleTable::Cache::Item>> GetSortedABItems() const;

private:
    BundleStatus StatusOf(uint64_t guid) const;
    void LogBundlesOf(std::string_view assetPath, const BundleInfo& root) const;
    std::string DescribeBundle(const BundleTable::Cache::Item& entry) const;

    AssetBundleManager& m_manager;
    BundleTable& m_bundles;
};

} // namespace Dynamo
