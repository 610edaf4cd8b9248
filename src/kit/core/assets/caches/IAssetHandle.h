#pragma once

#include "kit/core/assets/caches/ImageInfo.h"
#include "kit/core/assets/records/AssetObject.h"

namespace OrvenKit {

/// One user's hold on an asset of the `AssetManager`. It lasts until `AssetHandleHelper::Free`.
class IAssetHandle : public IRefable {
public:
    /// Null while loading, and when the load failed.
    virtual HandleRef<AssetObject> asset() const = 0;
    virtual bool isLoading() const = 0;
    virtual uint32_t id() const = 0;
    virtual AssetTag tag() const = 0;
    virtual std::optional<ImageInfo> imageSize() const = 0;
    /// Does nothing the second time.
    virtual void Dispose() = 0;

    template <class T>
    Ref<T> As() const
    {
        const HandleRef<AssetObject> record = asset();
        return record ? record->obj().As<T>() : nullptr;
    }
};

namespace AssetHandleHelper {

inline void Free(HandleRef<IAssetHandle>& handle)
{
    if (const HandleRef<IAssetHandle> held = std::exchange(handle, nullptr)) {
        held->Dispose();
    }
}

} // namespace AssetHandleHelper
} // namespace OrvenKit
