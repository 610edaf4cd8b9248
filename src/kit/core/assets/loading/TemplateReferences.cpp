/*
 * Builds the reference for a template, and fills it in from the pool once the template is there.
 * `Preload` makes it with `New`, and on either path ends in `Complete`, which looks the template
 * up by the path and pool that `New` stored.
 */
#include "kit/core/assets/loading/TemplateReferences.h"

#include "kit/core/assets/Silently.h"
#include "kit/core/assets/spawning/SpawnPool.h"

namespace OrvenKit::AssetLoader::TemplateReferences {

HandleRef<AssetReference> New(AssetReferenceType type, std::string_view path, Ref<SpawnPool> pool,
                              AssetLoadOption options)
{
    HandleRef<AssetReference> reference = AssetReference::New(type);
    AssetReference::Holdings& held = reference->holdings();
    held.path = path;
    held.pool = pool;
    held.options = options;
    held.flags = AssetReference::FixAssetLoadFlags(AssetLoadFlag::StrongReferences);
    return reference;
}

PoolLoadArgs LoadArgs(AssetReference& reference, int32_t assetUsageScopeMask)
{
    return {reference.holdings().options, reference.holdings().flags, assetUsageScopeMask};
}

HandleRef<PrefabPool> Complete(AssetReference& reference)
{
    // When there is no pool or the template isn't found in it, `entry` stays empty and the
    // reference keeps its record and name as they were.
    AssetReference::Holdings& held = reference.holdings();
    held.asyncReqId = ID64::Zero;
    PrefabsDictValue entry;
    if (held.pool && TryGetPrefab(held.path, held.pool, entry)) {
        held.assetRef = entry.asset();
        held.name = held.assetRef->name();
    }
    return entry.prefabPool();
}

HandleRef<AssetReference> Preload(AssetReferenceType type, std::string_view path, Ref<SpawnPool> pool, bool strongRef,
                                  int32_t assetUsageScopeMask, AssetVariant variant, const PreloadCallback& callback)
{
    const HandleRef<AssetReference> reference = New(type, path, pool, AssetLoadOption::LoadPrefabAssetOnly);
    AssetReference::Holdings& held = reference->holdings();
    held.strongRef = strongRef;

    // The load may end after the reference has gone, hence the test. `wasLoaded` tells that a load
    // was run, not that it succeeded: a failed one shows as a null `prefabPool`.
    const auto finish = [reference, callback](bool wasLoaded) {
        if (!reference) {
            return;
        }
        AssetReference::Holdings& held = reference->holdings();
        held.prefabPool = Complete(*reference);
        if (held.strongRef && held.prefabPool) {
            held.prefabPool->AddStrongRef();
        }
        Silently([&] { callback(reference, wasLoaded); });
    };
    // A template already in the pool needs no request, so the callback runs before `Preload`
    // returns.
    if (IsInPool(path, pool)) {
        finish(false);
    } else {
        LoadPrefabFromPoolAsyncWithVariant(
            path, [finish](Ref<Transform>) { finish(true); }, pool, held.asyncReqId,
            LoadArgs(*reference, assetUsageScopeMask), variant);
    }
    return reference;
}

} // namespace OrvenKit::AssetLoader::TemplateReferences
