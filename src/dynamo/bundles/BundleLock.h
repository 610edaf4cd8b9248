#pragma once

#include "dynamo/bundles/AssetBundleItem.h"

namespace Dynamo {

/// One load's references on the bundle of its asset and on that bundle's dependencies. It holds the records themselves,
/// and so gives back exactly what it took, whatever has become of the table meanwhile.
class BundleLock {
public:
    BundleLock() = default;
    /// A load without strong references leaves a weak one on each bundle. The cue names it in diagnostics.
    BundleLock(Shared<BundleInfo> root, bool strong, std::string_view cue);
    BundleLock(BundleLock&&) = default;
    BundleLock& operator=(BundleLock other);
    ~BundleLock();

    /// The dependencies come in the manifest's order, and the root after them.
    void Add(const Shared<AssetBundleItem>& record);
    std::span<const Shared<AssetBundleItem>> records() const { return m_records; }
    Ref<Bundle> rootBundle() const { return m_records.back()->tryAssetBundle(); }

    bool hasFailed() const;
    bool isOpen() const;
    /// The share of the dependencies that are open, counted from the first; 1 when there are none.
    float dependencyProgress() const;

    /// What the asset's record needs to take references of its own; nothing without strong references.
    std::optional<AssetBundleRef> MakeReference(const HandleRef<IRefable>& owner) const;

private:
    Shared<Dataset> GetABRefSnapshot() const;

    Shared<BundleInfo> m_root;
    std::string m_cue;
    std::vector<Shared<AssetBundleItem>> m_records;
    BundleRefFlags m_rootFlags = BundleRefFlags::None;
    /// Empty while no dependency is to be referenced.
    std::vector<BundleRefFlags> m_depFlags;
    bool m_strong = false;
};

} // namespace Dynamo
