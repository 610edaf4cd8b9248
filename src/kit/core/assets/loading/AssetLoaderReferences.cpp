/*
 * AssetReference handles are made for prefabs, generic assets and scenes, and their holdings are
 * filled by a load that runs at once or asynchronously. Prefabs go through a SpawnPool, generic
 * assets through AssetManager, and scenes through a bundle load, if bundles are in use, followed
 * by the engine's scene load. The reference exists before its load begins, and the callbacks for
 * prefabs, generic assets and scene bundles check that it still lives before they fill it.
 */
#include "engine/assets/SceneLoading.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/caches/AssetManager.h"
#include "kit/core/assets/loading/TemplateReferences.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "kit/core/services/GlobalStatus.h"

#include <filesystem>

namespace OrvenKit::AssetLoader {

namespace {

void Tell(const ReferenceCallback& callback, const HandleRef<AssetReference>& reference)
{
    Utils::PCall([&] { callback(reference); });
}

/// False when the reference was released meanwhile, in which case the instance goes back.
bool TakeInstance(const HandleRef<AssetReference>& reference, Ref<SpawnPool> pool, Ref<Transform> instance)
{
    if (!reference) {
        if (pool) {
            pool->Despawn(instance);
        }
        return false;
    }
    reference->holdings().instance = instance;
    // The result is not passed on. True from this function means only that the reference still
    // lives, so the caller's callback also runs after a failed load, with a null instance held.
    TemplateReferences::Complete(*reference);
    return true;
}

/// Changes `path` to the variant's full path if the asset exists there.
void ApplyVariant(std::string& path, AssetVariant assetVariant)
{
    const std::string_view variant = assetVariant.value_or(GlobalStatus::curAssetVariant());
    if (variant.empty()) {
        return;
    }
    // The guard makes the variant current just for this lookup. An asset that is found only
    // without the variant keeps its path as given.
    const VariantGuard guard(variant);
    bool withVariant = true;
    std::string fullPath;
    if (ExistsWithVariant(path, nullptr, withVariant, &fullPath) && withVariant) {
        path = std::move(fullPath);
    }
}

// The reference becomes the owner of the record as well as holding its handle. A null record is
// stored too, and then there is nothing to own.
void KeepSceneRecord(AssetReference& reference, const HandleRef<AssetObject>& record)
{
    reference.holdings().assetRef = record;
    if (record) {
        record->SetOwner(AssetOwner::Scope_Custom, &reference);
    }
}

/// False when it is not the scene that the reference names.
bool NoteScene(AssetReference& reference, Ref<Scene> scene, std::string_view sceneName)
{
    // Scenes are loaded by name but recognised by path. If the reference names a scene "Main" in
    // one folder and the engine returns a "Main" from another, the paths differ and its instance
    // id is not recorded.
    if (!scene || scene->path() != reference.path()) {
        return false;
    }
    reference.holdings().managerId = scene->instanceId();
    reference.holdings().name = sceneName;
    return true;
}

void StartSceneLoad(const HandleRef<AssetReference>& reference, const std::string& sceneName,
                    const ReferenceCallback& callback)
{
    const Shared<SceneRequest> request = SceneLoading::LoadAsync(sceneName);
    if (!request) {
        return;
    }
    // The task polls the request: false keeps it waiting and true ends it. Its id is kept in the
    // reference for as long as the load is pending.
    reference->holdings().deferredActionId = DeferredActionQueue::PostTask([=] {
        if (!request->isDone()) {
            return false;
        }
        // Cleared before the callback, so that code run from there sees no action pending.
        reference->holdings().deferredActionId = ID64::Zero;
        // The result is ignored, so the callback also runs when the scene is missing or is not the
        // one named. The reference then has no new instance id or name.
        NoteScene(*reference, request->scene(), sceneName);
        Tell(callback, reference);
        return true;
    });
}

bool StartSceneBundleLoad(const HandleRef<AssetReference>& reference, const std::string& sceneName,
                          const ReferenceCallback& callback)
{
    const auto onBundle = [=](HandleRef<AssetObject> record) {
        // The scene load starts only after the bundle request has reported back, even if it
        // brought a null record. For a reference released in the meantime nothing more happens,
        // and its callback is not called.
        if (reference) {
            reference->holdings().asyncReqId = ID64::Zero;
            KeepSceneRecord(*reference, record);
            StartSceneLoad(reference, sceneName, callback);
        }
    };
    AssetReference::Holdings& held = reference->holdings();
    held.asyncReqId = ABMApi::LoadAsync(held.path, onBundle, nullptr, held.flags);
    // A zero id is taken as a request that did not start, and LoadScene then releases the
    // reference.
    return held.asyncReqId != ID64::Zero;
}

} // namespace

HandleRef<AssetReference> PreloadPrefab(std::string_view prefabPath, bool strongRef, int32_t assetUsageScopeMask,
                                        const PreloadCallback& callback)
{
    // Preloads go to the Default pool, while LoadPrefab takes its pool from args.poolName. A
    // preload therefore helps a later load only if that names the same pool.
    const Ref<SpawnPool> pool = SceneObjectPool::sharedInstance()->GetPool(PoolName::Default);
    return TemplateReferences::Preload(AssetReferenceType::Prefab, prefabPath, pool, strongRef, assetUsageScopeMask,
                                       kCurrentAssetVariant, callback);
}

HandleRef<AssetReference> LoadPrefab(std::string_view prefabPath, const LoadPrefabArgs& args)
{
    AssetLoadOption options = AssetLoadOption::InstantiatePrefab;
    if (args.poolName == PoolName::UI) {
        options |= AssetLoadOption::Warmup;
    }
    if (args.disableAutoActivation) {
        options |= AssetLoadOption::DisableAutoActivation;
    }
    const Ref<SpawnPool> pool = SceneObjectPool::sharedInstance()->GetPool(args.poolName);
    const auto reference = TemplateReferences::New(AssetReferenceType::Prefab, prefabPath, pool, options);
    PoolLoadArgs load = TemplateReferences::LoadArgs(*reference, args.assetUsageScopeMask);
    load.poolOpArgs = args.poolOpArgs;

    if (!args.async) {
        const auto [isLoaded, instance] = LoadPrefabFromPoolWithVariant(prefabPath, pool, load, args.assetVariant);
        // After a failed load the reference is still returned, but without an instance, so a
        // non-null result does not prove success.
        if (isLoaded) {
            TakeInstance(reference, pool, instance);
        }
        return reference;
    }
    // The pool is captured so that an instance arriving for a released reference can be despawned
    // into it.
    const auto onSpawned = [reference, pool, callback = args.asyncCallback](Ref<Transform> instance) {
        if (TakeInstance(reference, pool, instance)) {
            Tell(callback, reference);
        }
    };
    LoadPrefabFromPoolAsyncWithVariant(prefabPath, onSpawned, pool, reference->holdings().asyncReqId, load,
                                       args.assetVariant);
    return reference;
}

HandleRef<AssetReference> LoadGeneric(std::string_view assetPath, const Type* type, const LoadGenericArgs& args)
{
    AssetManager& manager = AssetManager::sharedInstance();
    const HandleRef<AssetReference> reference = AssetReference::New(AssetReferenceType::Generic);
    AssetReference::Holdings& held = reference->holdings();
    held.path = assetPath;
    // Done before the load, so that the path held is the one really requested, variant included.
    ApplyVariant(held.path, args.assetVariant);
    held.subAssetName = args.subAssetName;
    held.flags = AssetReference::FixAssetLoadFlags(AssetLoadFlag::StrongReferences);
    // Sub-assets are requested along with the main asset only when one of them is named.
    if (!args.subAssetName.empty()) {
        held.flags |= AssetLoadFlag::LoadAssetWithSubAssets;
    }

    if (!args.async) {
        held.genericAsset = manager.Load(held.path, type, args.assetTag, held.flags);
        held.assetRef = reference->asset();
        if (held.assetRef) {
            held.name = held.assetRef->name();
            reference->LoadSubAsset(type);
        }
        return reference;
    }
    const auto onLoaded = [reference, type, callback = args.asyncCallback](uint32_t, HandleRef<AssetObject> record) {
        if (reference) {
            reference->holdings().assetRef = record;
            // A null record leaves the name empty, and the callback still runs, so it has to check
            // what was loaded.
            reference->holdings().name = record ? record->loadPath() : "";
            reference->LoadSubAsset(type);
            Tell(callback, reference);
        }
    };
    held.genericAsset = manager.LoadAsync(held.path, onLoaded, type, args.assetTag, held.flags);
    return reference;
}

HandleRef<AssetReference> LoadScene(std::string_view scenePath, std::string_view sceneName, bool async,
                                    const ReferenceCallback& asyncCallback)
{
    if (Scenes::FindScene(scenePath)) {
        ULogFile::sharedInstance().LogError("Scene {0} has already been loaded.", scenePath);
        return nullptr;
    }
    // Without a given name the file's stem is used: "Levels/Town.scene" gives "Town".
    const std::string name =
        sceneName.empty() ? std::filesystem::path(scenePath).stem().string() : std::string(sceneName);
    HandleRef<AssetReference> reference = AssetReference::New(AssetReferenceType::Scene);
    AssetReference::Holdings& held = reference->holdings();
    held.path = scenePath;
    held.flags = AssetReference::FixAssetLoadFlags(AssetLoadFlag::StrongReferences);

    bool isUnderWay = true;
    if (!async) {
        // The bundle record is taken and owned before the scene is loaded by name, in the same
        // order as on the asynchronous path.
        if (ABMApi::loaded()) {
            KeepSceneRecord(*reference, ABMApi::Load(scenePath, nullptr, held.flags));
        }
        isUnderWay = NoteScene(*reference, SceneLoading::Load(name), name);
    } else if (ABMApi::loaded()) {
        isUnderWay = StartSceneBundleLoad(reference, name, asyncCallback);
    } else {
        StartSceneLoad(reference, name, asyncCallback);
    }
    // This covers a synchronous load that gave no scene or one with another path, and a bundle
    // request that did not start. StartSceneLoad reports nothing, so a load begun directly through
    // it counts as under way.
    if (!isUnderWay) {
        ReleaseAssetHandle(reference);
    }
    return reference;
}

} // namespace OrvenKit::AssetLoader
