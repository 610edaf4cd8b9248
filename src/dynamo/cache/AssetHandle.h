#pragma once

#include "dynamo/cache/AssetItem.h"
#include "kit/base/pools/Pooled.h"

namespace Dynamo {

/// One reference on an item of the `AssetCache`. It reads as empty once the cache has dropped that item.
class AssetHandle final : public Pooled<AssetHandle, IAssetHandle> {
public:
    static HandleRef<IAssetHandle> New(AssetItem& item, AssetTag tag);

    HandleRef<AssetObject> asset() const override { return m_ref ? m_ref->asset() : nullptr; }
    bool isLoading() const override { return m_ref && m_ref->isLoading(); }
    uint32_t id() const override { return m_reqId; }
    AssetTag tag() const override { return m_tag; }
    std::optional<ImageInfo> imageSize() const override { return m_ref ? m_ref->imageSize : std::nullopt; }
    std::string ToString() const { return m_ref ? m_ref->assetPath : std::string(); }

    /// Also withdraws its callback.
    void Dispose() override;

private:
    HandleRef<AssetItem> m_ref;
    uint32_t m_reqId = 0;
    AssetTag m_tag = AssetTag::None;
};

} // namespace Dynamo
