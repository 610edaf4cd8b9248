/*
 * Loads assets through the functions given to `SetLoader` and wraps each result in a pooled handle
 * of its own. A handle starts out loading; `Finish` gives it the record and ends that state, at
 * once in `Load` and from the callback in `LoadAsync`. Disposing of a handle discards its record
 * and returns the handle to the pool.
 */
#include "kit/core/assets/caches/BaseAssetCache.h"

namespace OrvenKit {

namespace {

/// Other handles may hold the same objects, so these stay loaded.
void DeleteWeakly(HandleRef<AssetObject> record)
{
    if (record) {
        record->Discard();
        AssetObject::Delete(record);
    }
}

class SimpleAssetHandle final : public Pooled<SimpleAssetHandle, IAssetHandle> {
public:
    static HandleRef<SimpleAssetHandle> New(AssetTag tag, std::string_view assetPath)
    {
        // The object may have been used before, so tag, image size and loading state are all set
        // again here; `Dispose` has already emptied `m_asset`.
        SimpleAssetHandle& handle = Take();
        handle.m_tag = tag;
        // Looked up by path, so the size can be asked for while the asset is still loading.
        handle.m_imageSize = tag == AssetTag::Image2d ? ImageInfo::GetImageInfo(assetPath) : std::nullopt;
        handle.m_isLoading = true;
        return &handle;
    }

    HandleRef<AssetObject> asset() const override { return m_asset; }
    bool isLoading() const override { return m_isLoading; }
    uint32_t id() const override { return static_cast<uint32_t>(GetRefID().Value()); }
    AssetTag tag() const override { return m_tag; }
    std::optional<ImageInfo> imageSize() const override { return m_imageSize; }

    void Finish(HandleRef<AssetObject> asset)
    {
        m_asset = std::move(asset);
        m_isLoading = false;
    }

    void Dispose() override
    {
        // Record and handle are given back only if `Revoke` succeeds. The record goes first, since
        // the object may be reused after `GiveBack`.
        if (Revoke()) {
            DeleteWeakly(std::exchange(m_asset, nullptr));
            GiveBack();
        }
    }

private:
    HandleRef<AssetObject> m_asset;
    AssetTag m_tag = AssetTag::None;
    std::optional<ImageInfo> m_imageSize;
    bool m_isLoading = false;
};

} // namespace

void BaseAssetCache::SetLoader(LoadFunc load, LoadAsyncFunc loadAsync, ExistsFunc exists)
{
    m_loadFunc = std::move(load);
    m_loadAsyncFunc = std::move(loadAsync);
    m_existsFunc = std::move(exists);
}

HandleRef<IAssetHandle> BaseAssetCache::Load(std::string_view assetPath, const Type* type, AssetTag tag,
                                             AssetLoadFlag flags)
{
    // Null means that no loader is set; a failed load gives a finished handle with a null asset.
    if (!m_loadFunc) {
        return nullptr;
    }
    const HandleRef<AssetObject> asset = m_loadFunc(assetPath, type, flags);
    const HandleRef<SimpleAssetHandle> handle = SimpleAssetHandle::New(tag, assetPath);
    handle->Finish(asset);
    return handle;
}

HandleRef<IAssetHandle> BaseAssetCache::LoadAsync(std::string_view assetPath, const AssetHandleCallback& asyncCallback,
                                                  const Type* type, AssetTag tag, AssetLoadFlag flags,
                                                  std::optional<EnginePriority> priority)
{
    if (!m_loadAsyncFunc) {
        return nullptr;
    }
    const HandleRef<SimpleAssetHandle> handle = SimpleAssetHandle::New(tag, assetPath);
    const auto onLoaded = [handle, asyncCallback](HandleRef<AssetObject> asset) {
        // The handle was freed during the load, so nobody will own the record that arrives now and
        // it is dropped here.
        if (!handle) {
            DeleteWeakly(asset);
            return;
        }
        // Finished before the callback, which therefore finds the handle with its asset and no
        // longer loading.
        handle->Finish(asset);
        asyncCallback(handle->id(), asset);
    };
    m_loadAsyncFunc(assetPath, onLoaded, type, flags, priority);
    return handle;
}

} // namespace OrvenKit
