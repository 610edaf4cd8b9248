/*
 * Loads assets in two separate ways. Load() is static and only starts a preload, keeping nothing
 * in a component. A component loads its own reference on the first frame, takes the record in
 * OnLoaded(), and gives it up in OnTeardown().
 */
#include "objects/assets/GOU_AssetsLoader.h"

#include "engine/core/types/Register.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/loading/TemplateReferences.h"
#include "kit/core/assets/records/AssetObject.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"

namespace GOUtility {

using namespace Engine;
using namespace OrvenKit;

ENGINE_REGISTER(GOU_AssetsLoader)
{
    type.Field("m_assetReference", &GOU_AssetsLoader::m_assetReference);
    type.Field("m_persistent", &GOU_AssetsLoader::m_persistent);
    type.Field("m_async", &GOU_AssetsLoader::m_async);
    type.Field("m_assetLoadFlags", &GOU_AssetsLoader::m_assetLoadFlags);
}

void GOU_AssetsLoader::Load(const AssetReferencePath& assetRef, bool async, int32_t assetUsageScopeMask)
{
    if (assetRef.fullPath.empty() || !async) {
        return;
    }
    constexpr bool kStrongReference = true;
    if (assetRef.loaderType == LoaderType::VFX) {
        AssetLoader::PreloadVFX(assetRef.path, kStrongReference, assetUsageScopeMask);
    } else if (assetRef.loaderType == LoaderType::Prefab) {
        const Ref<SpawnPool> pool = SceneObjectPool::sharedInstance()->GetPool(PoolName::Default);
        AssetLoader::TemplateReferences::Preload(AssetReferenceType::Prefab, assetRef.path, pool, kStrongReference,
                                                 assetUsageScopeMask, "", {});
    }
}

void GOU_AssetsLoader::OnFirstFrame()
{
    // Only project paths are loaded; with any other path type m_loaded stays null.
    if (m_assetReference.path.empty() || m_assetReference.pathType != AssetPathType::Project) {
        return;
    }
    const Type* assetType = AssetReferencePath::GetAssetType(m_assetReference.assetType);
    if (!m_async) {
        // The synchronous result goes through the same OnLoaded() as the asynchronous one, so
        // ownership is settled in one place.
        OnLoaded(AssetLoader::Load(m_assetReference.fullPath, assetType, m_assetLoadFlags));
        return;
    }
    m_asyncID = AssetLoader::LoadAsync(m_assetReference.fullPath, {this, &GOU_AssetsLoader::OnLoaded}, assetType,
                                       m_assetLoadFlags);
}

void GOU_AssetsLoader::OnLoaded(HandleRef<AssetObject> record)
{
    // A record that already has an owner keeps it and is only referred to here. A null record is
    // stored as null.
    if (record && !record->hasOwner()) {
        record->SetOwner(AssetOwner::Scope_Custom, this);
    }
    m_loaded = record;
}

void GOU_AssetsLoader::OnTeardown()
{
    // Cancelled first, so that a load still under way does not call OnLoaded() on a component that
    // is being torn down.
    AssetLoader::CancelAsyncLoading(m_asyncID);
    // Deletes only a record this component owns; one owned elsewhere is merely let go.
    if (m_loaded && m_loaded->IsOwnedBy(AssetOwner::Scope_Custom, this)) {
        AssetObject::Delete(m_loaded);
    }
    m_loaded = nullptr;
}

} // namespace GOUtility
