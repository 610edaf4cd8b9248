/*
 * Loads a component's asset at the first Get and holds its handle until Close. Open arms the
 * reference, Get makes the single attempt, and Close releases the handle and allows another Open.
 * Later calls to Get return what that attempt left.
 */
#include "kit/core/assets/paths/StaticAssetReferencePath.h"

#include "engine/core/types/Register.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/caches/GlobalAssetCache.h"

namespace OrvenKit {

namespace {

/// Static references load through the global asset cache, which is always there to load; this is said once a run.
struct LoaderSetup {
    LoaderSetup() { ULogFile::sharedInstance().Log("StaticAssetReferencePath.loader is {0}.", "ready"); }
};

} // namespace

ENGINE_REGISTER(StaticAssetReferencePath)
{
    type.Field("path", &StaticAssetReferencePath::path);
    type.Field("releaseWithoutDeepUnload", &StaticAssetReferencePath::releaseWithoutDeepUnload);
}

ENGINE_REGISTER(StaticAssetReferenceStorage)
{
    type.Field("assetReference", &StaticAssetReferenceStorage::m_assetReference);
}

// Status and handle are left out on purpose: the target keeps its own, and a newly copied
// reference starts closed without a handle.
StaticAssetReferencePath& StaticAssetReferencePath::operator=(const StaticAssetReferencePath& other)
{
    path = other.path;
    releaseWithoutDeepUnload = other.releaseWithoutDeepUnload;
    return *this;
}

bool StaticAssetReferencePath::Open()
{
    if (m_status != Status::Closed) {
        return false;
    }
    m_status = Status::Open;
    return true;
}

void StaticAssetReferencePath::Close()
{
    m_status = Status::Closed;
    AssetLoader::ReleaseAssetHandle(m_handle);
}

Ref<Object> StaticAssetReferencePath::Get(const Dataset* extraParams)
{
    if (m_status == Status::Open) {
        Service<LoaderSetup>();
        // Set before loading, so a load that fails, or that asks for this same reference again,
        // does not start a second one.
        m_status = Status::Tried;
        Utils::PCall([&] { Load(extraParams); });
    }
    return m_handle ? m_handle->object() : nullptr;
}

void StaticAssetReferencePath::Load(const Dataset* extraParams)
{
    AssetReferencePath wanted = path;
    // Default means no loader is named yet, so the reference is rebuilt from fullPath. The rebuilt
    // one lacks customLoaderArgs, hence the copy; `path` itself stays as authored.
    if (wanted.loaderType == LoaderType::Default) {
        const Type* type = AssetReferencePath::GetAssetType(path.assetType);
        wanted = GlobalAssetCache::CreateAssetReferencePath(path.fullPath, type, path.subAssetName);
        wanted.customLoaderArgs = path.customLoaderArgs;
    }
    m_handle = GlobalAssetCache::LoadAsset(wanted, nullptr, extraParams);
    if (releaseWithoutDeepUnload && m_handle && m_handle->asset()) {
        m_handle->asset()->Discard();
    }
}

} // namespace OrvenKit
