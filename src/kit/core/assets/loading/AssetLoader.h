#pragma once

#include "kit/base/runtime/host/BackgroundLoadingPriority.h"
#include "kit/core/assets/loading/AssetPaths.h"
#include "kit/core/assets/records/AssetReference.h"
#include "kit/core/assets/spawning/PoolName.h"
#include "kit/core/assets/spawning/PrefabPoolOpArgs.h"

namespace OrvenKit {

class PrefabsDictValue;

/// Receives the spawned instance, which is null when the load failed or asked for none.
using InstanceCallback = Delegate<Ref<Transform>>;
using ReferenceCallback = Delegate<HandleRef<AssetReference>>;
/// The flag tells whether the template had to be loaded.
using PreloadCallback = Delegate<HandleRef<AssetReference>, bool>;

/// The variant that a load tries first. Empty means none, and `kCurrentAssetVariant` the language's.
using AssetVariant = std::optional<std::string_view>;
inline constexpr AssetVariant kCurrentAssetVariant = std::nullopt;

/// How a template is loaded into a spawn pool.
struct PoolLoadArgs {
    AssetLoadOption options = AssetLoadOption::InstantiatePrefab;
    AssetLoadFlag flags = AssetLoadFlag::None;
    int32_t assetUsageScopeMask = 0;
    PrefabPoolOpArgs poolOpArgs;
    /// For asynchronous loads.
    std::optional<EnginePriority> priority;
};

struct LoadPrefabArgs {
    PoolName poolName = PoolName::Default;
    bool async = false;
    ReferenceCallback asyncCallback;
    int32_t assetUsageScopeMask = 0;
    PrefabPoolOpArgs poolOpArgs;
    bool disableAutoActivation = false;
    AssetVariant assetVariant = "";
};

struct LoadGenericArgs {
    std::string_view subAssetName;
    bool async = false;
    ReferenceCallback asyncCallback;
    AssetTag assetTag = AssetTag::None;
    AssetVariant assetVariant = "";
};

struct LoadVFXArgs {
    /// The path still lacks the effects' folder.
    bool withRootPath = true;
    bool async = false;
    ReferenceCallback asyncCallback;
    int32_t assetUsageScopeMask = 0;
    /// Starts the effect by its completed path, and returns its id. Without it, the effect plays once at the origin.
    std::function<int32_t(std::string_view fullPath)> play;
};

/// An asset of the global cache. All who ask for a path share one hold, which the first release ends.
struct GlobalAssetHandle {
    std::string assetPath;
    std::string alias;
    const Type* objectType = nullptr;
    std::string subAssetName;
    HandleRef<AssetReference> assetRef;
    Ref<Object> asset;
};

/// The one road by which the game loads content, from bundles or else from the built-in resources. Main thread only.
/// A null type lets the extension decide; a path without extension gets the type's.
namespace AssetLoader {

/// Each hook that is set replaces the operation of its name. The bundle library and the global cache set them.
struct Hooks {
    std::function<HandleRef<AssetObject>(std::string_view filePath, const Type*, AssetLoadFlag)> LoadHookFunc;
    std::function<ID64(std::string_view filePath, const AssetCallback&, const Type*, AssetLoadFlag,
                       std::optional<EnginePriority>)>
        LoadAsyncHookFunc;
    std::function<std::pair<bool, Ref<Transform>>(std::string_view filePath, Ref<SpawnPool>, const PoolLoadArgs&)>
        LoadPrefabFromPoolHookFunc;
    std::function<bool(std::string_view filePath, const InstanceCallback&, Ref<SpawnPool>, ID64& asyncGUID,
                       const PoolLoadArgs&)>
        LoadPrefabFromPoolAsyncHookFunc;
    std::function<void()> TickAsyncLoadingHookFunc;
    std::function<bool(ID64 asyncGUID)> IsAsyncLoadingFinishHookFunc;
    std::function<bool(ID64& asyncGUID)> CancelAsyncLoadingHookFunc;
    std::function<void()> StopAllLoadingHookFunc;
    std::function<bool()> IsLoadingHookFunc;
    std::function<void()> DumpFunc;

    std::function<GlobalAssetHandle(std::string_view assetPath, const Type* objectType, std::string_view subAssetName,
                                    std::string_view alias)>
        LoadGlobalAssetHookFunc;
    std::function<bool(GlobalAssetHandle&)> ReleaseGlobalAssetHookFunc;
    std::function<void()> ClearGlobalAssetCacheHookFunc;

    /// Gives the template loader another path to try.
    std::function<std::string(std::string_view path)> GetFallbackResourcePathHookFunc;

    /// Makes loads into spawn pools drop `StrongReferences`.
    bool PrefabPool_DisableStrongReferences = false;
};

/// Empty at the start of each run.
Hooks& hooks();

// Records. The caller owns what it receives: see AssetObject.

/// These ask the bundles, not the built-in resources. `withVariant` has the current variant tried first, and comes back
/// true only when the asset was found there.
bool Exists(std::string_view filePath, const Type* type = nullptr);
bool ExistsWithVariant(std::string_view filePath, const Type* type, bool& withVariant,
                       std::string* outFullPath = nullptr);

HandleRef<AssetObject> Load(std::string_view filePath, const Type* type = nullptr,
                            AssetLoadFlag flags = AssetLoadFlag::None);
/// The callback comes in a later frame, also when there is no such asset.
ID64 LoadAsync(std::string_view filePath, const AssetCallback& asyncCallback, const Type* type = nullptr,
               AssetLoadFlag flags = AssetLoadFlag::None, std::optional<EnginePriority> priority = {});
/// Clears an id that it knows.
bool CancelAsyncLoading(ID64& asyncGUID);
void TickAsyncLoading();
void StopAllLoading();
void Dump();

// Templates in spawn pools, which know them by the path as it is written here.

/// Whether the template is there, and the instance if one was asked for. It goes back with `SpawnPool::Despawn`.
std::pair<bool, Ref<Transform>> LoadPrefabFromPool(std::string_view filePath, Ref<SpawnPool> pool,
                                                   const PoolLoadArgs& args = {});
bool LoadPrefabFromPoolAsync(std::string_view filePath, const InstanceCallback& asyncCallback, Ref<SpawnPool> pool,
                             ID64& asyncGUID, const PoolLoadArgs& args = {});
/// These read the variant's template where there is one.
std::pair<bool, Ref<Transform>> LoadPrefabFromPoolWithVariant(std::string_view filePath, Ref<SpawnPool> pool,
                                                              const PoolLoadArgs& args, AssetVariant assetVariant);
bool LoadPrefabFromPoolAsyncWithVariant(std::string_view filePath, const InstanceCallback& asyncCallback,
                                        Ref<SpawnPool> pool, ID64& asyncGUID, const PoolLoadArgs& args,
                                        AssetVariant assetVariant);

/// Gives a loaded template to the pool, and spawns if the options say so. A second record of a pooled key is deleted.
Ref<Transform> PoolInstantiate(std::string_view poolKey, HandleRef<AssetObject> asset, Ref<SpawnPool> pool,
                               const PoolLoadArgs& args, std::string_view poolVariant);

/// An entry that has become invalid is reported and dropped.
bool TryGetPrefab(std::string_view filePath, Ref<SpawnPool> pool, PrefabsDictValue& prefab);
bool IsInPool(std::string_view filePath, Ref<SpawnPool> pool);

/// These accept a null pool.
void SweepPool(Ref<SpawnPool> pool, bool force, bool includeStrongRef = false);
void ClearPoolWithAssetUsageScopeMask(Ref<SpawnPool> pool, int32_t assetUsageScopeMask, bool includeImmortals = false);
void ClearPool(Ref<SpawnPool> pool, bool includeImmortals = false);
void ClearExcludeVariant(Ref<SpawnPool> pool, std::string_view variant);
void ResetPoolGeneration(Ref<SpawnPool> pool);

// References. Each is held until ReleaseAssetHandle, after which its callback does not come.

/// These load the template without spawning. The callback comes at once when it is pooled already.
HandleRef<AssetReference> PreloadPrefab(std::string_view prefabPath, bool strongRef = false,
                                        int32_t assetUsageScopeMask = 0, const PreloadCallback& callback = {});
HandleRef<AssetReference> PreloadVFX(std::string_view vfxPath, bool strongRef = false, int32_t assetUsageScopeMask = 0,
                                     const PreloadCallback& callback = {});

/// A failed load of these two still gives a reference, which is not loaded.
HandleRef<AssetReference> LoadPrefab(std::string_view prefabPath, const LoadPrefabArgs& args = {});
HandleRef<AssetReference> LoadGeneric(std::string_view assetPath, const Type* type, const LoadGenericArgs& args = {});

/// These give null when they fail at once.
HandleRef<AssetReference> LoadVFX(std::string_view vfxPath, const LoadVFXArgs& args = {});
HandleRef<AssetReference> LoadSFX(std::string_view sfxName, std::string_view clipName, bool async = false,
                                  const ReferenceCallback& asyncCallback = {});
HandleRef<AssetReference> LoadScene(std::string_view scenePath, std::string_view sceneName, bool async = false,
                                    const ReferenceCallback& asyncCallback = {});

/// Both accept a dead handle, and leave it null.
void ReleaseAssetHandle(HandleRef<AssetReference>& handle);
inline void ReleasePreloadHandle(HandleRef<AssetReference>& handle)
{
    ReleaseAssetHandle(handle);
}

// Global assets, by their full path.

bool IsGlobalAssetLoaderUsable();
GlobalAssetHandle LoadGlobalAsset(std::string_view assetPath, const Type* objectType = nullptr,
                                  std::string_view subAssetName = {}, std::string_view alias = {});
bool ReleaseGlobalAsset(GlobalAssetHandle& handle);

} // namespace AssetLoader
} // namespace OrvenKit
