/*
 * Ties each handle to one reference on its item, which `New` takes and `Dispose` returns.
 */
#include "dynamo/cache/AssetHandle.h"

namespace Dynamo {

HandleRef<IAssetHandle> AssetHandle::New(AssetItem& item, AssetTag tag)
{
    item.AddRef();
    item.tag |= tag;
    AssetHandle& handle = Take();
    handle.m_ref = &item;
    handle.m_reqId = static_cast<uint32_t>(handle.GetRefID().Value());
    handle.m_tag = tag;
    return &handle;
}

void AssetHandle::Dispose()
{
    if (!Revoke()) {
        return;
    }
    if (const HandleRef<AssetItem> item = std::exchange(m_ref, nullptr)) {
        // The callback is withdrawn before the reference goes. If the cache has already dropped
        // the item, `item` is empty and both steps are skipped.
        item->RemoveReq(m_reqId);
        item->Release();
    }
    GiveBack();
}

} // namespace Dynamo
