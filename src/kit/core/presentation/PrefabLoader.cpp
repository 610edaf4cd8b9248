/*
 * Loads prefab instances through two separate pools, one for models and one for interface prefabs,
 * and hands them back. A model path first passes through an optional text replacement, then goes
 * to AssetLoader, and a hook may name another path when that yields nothing. The pools and the
 * replacement pair share one LoaderState. Unload despawns into the pool of its own namespace, so
 * an instance has to go back through the loader that made it.
 */
#include "kit/core/presentation/PrefabLoader.h"

#include "engine/core/Service.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"

#include <memory>

namespace OrvenKit {

Ref<Transform> ResHolder::transform() const
{
    return go ? go->transform() : nullptr;
}

namespace {

/// What the loaders keep for a run.
struct LoaderState {
    Ref<SpawnPool> modelPool;
    Ref<SpawnPool> interfacePool;
    std::string replacementSource;
    std::string replacementDestination;
};

LoaderState& PrefabLoaderState()
{
    return Service<LoaderState>();
}

// Without a hook the path comes back unchanged. An empty answer from the hook means there is
// nothing else to try, which both model loads check for.
std::string Fallback(std::string_view path)
{
    const auto& hook = AssetLoader::hooks().GetFallbackResourcePathHookFunc;
    return hook ? hook(path) : std::string(path);
}

// The caller's reference is cleared even when there is no pool to despawn into, so the same
// reference cannot return an instance twice.
void Give(Ref<SpawnPool> pool, Ref<Transform>& instance)
{
    if (!instance) {
        return;
    }
    if (pool) {
        pool->Despawn(instance);
    }
    instance = nullptr;
}

} // namespace

namespace PrefabLoader {

// Asks for the pool only if its owner already exists, so a call such as Sweep does not create one.
// A null result is not kept: the next call looks again.
Ref<SpawnPool> pool()
{
    LoaderState& state = PrefabLoaderState();
    if (!state.modelPool && SceneObjectPool::valid()) {
        state.modelPool = SceneObjectPool::sharedInstance()->GetPool(PoolName::Default);
    }
    return state.modelPool;
}

void SetReplacementPathPair(std::string source, std::string destination)
{
    PrefabLoaderState().replacementSource = std::move(source);
    PrefabLoaderState().replacementDestination = std::move(destination);
}

std::pair<std::string, std::string> GetReplacementPathPair()
{
    return {PrefabLoaderState().replacementSource, PrefabLoaderState().replacementDestination};
}

std::string GetReplacementPath(std::string_view path)
{
    const LoaderState& state = PrefabLoaderState();
    // An empty source has to be ruled out first: find would match it at 0, and the destination
    // would be put in front of the path.
    const size_t at = state.replacementSource.empty() ? std::string_view::npos : path.find(state.replacementSource);
    if (at == std::string_view::npos) {
        return std::string(path);
    }
    // Only the first match is replaced: with "old/" and "new/", "a/old/b" matches at 2 and becomes
    // "a/new/b". If no such asset exists, the path is returned as it was given.
    std::string replaced = std::string(path.substr(0, at)) + state.replacementDestination +
                           std::string(path.substr(at + state.replacementSource.size()));
    bool withVariant = true;
    return AssetLoader::ExistsWithVariant(replaced, &TypeOf<SceneObject>(), withVariant) ? replaced : std::string(path);
}

ResHolder LoadModelFromFile(std::string_view requested, AssetLoadOption options, AssetLoadFlag flags,
                            int32_t assetUsageScopeMask)
{
    std::string path = GetReplacementPath(requested);
    const PoolLoadArgs args{.options = options, .flags = flags, .assetUsageScopeMask = assetUsageScopeMask};
    const bool mayFallBack =
        HasFlag(options, AssetLoadOption::InstantiatePrefab) && AssetLoader::hooks().GetFallbackResourcePathHookFunc;
    Ref<Transform> instance;
    // The first pass tries the path itself, the second the hook's answer where falling back is
    // allowed. Success ends the loop before the path changes again, so the holder names the one
    // that loaded.
    for (int32_t attempt = 0; attempt < 2 && !instance; ++attempt) {
        instance = AssetLoader::LoadPrefabFromPool(path, pool(), args).second;
        if (!instance && mayFallBack) {
            path = Fallback(path);
            if (path.empty()) {
                break;
            }
        }
    }
    return {ModelLODLevel::Default, instance ? instance->sceneObject() : nullptr, path};
}

ResHolder LoadModelFromFileAsync(std::string_view requested, LoadCallback callback, AssetLoadOption options,
                                 AssetLoadFlag flags, int32_t assetUsageScopeMask,
                                 std::optional<EnginePriority> priority)
{
    struct Record {
        std::string path;
        LoadCallback callback;
        ResHolder holder;
    };
    // Shared by this call and the arrival callback, which may still need it after this call has
    // returned.
    const auto record = std::make_shared<Record>(GetReplacementPath(requested), std::move(callback),
                                                 ResHolder(ModelLODLevel::Default, nullptr, ""));
    const InstanceCallback arrived = [record](Ref<Transform> instance) {
        if (!record->callback) {
            // Nobody would receive the instance, so it goes back to the pool.
            PrefabLoader::Unload(instance);
            return;
        }
        const ResHolder& old = record->holder;
        // Adds the object and carries over the async mark and guid. Those are set only after the
        // load call below returns, so an instance that arrives during it is reported without them.
        record->holder =
            ResHolder(old.lod, instance ? instance->sceneObject() : nullptr, record->path, old.async, old.asyncGUID);
        try {
            record->callback(record->holder);
        } catch (const std::exception& error) {
            ULogFile::sharedInstance().LogException(error);
        }
    };
    ID64 guid;
    AssetLoader::LoadPrefabFromPoolAsync(
        record->path, arrived, pool(), guid,
        {.options = options, .flags = flags, .assetUsageScopeMask = assetUsageScopeMask, .priority = priority});
    if (guid != ID64::Zero) {
        record->holder.asyncGUID = guid;
        record->holder.async = true;
    } else if (AssetLoader::hooks().GetFallbackResourcePathHookFunc) {
        const std::string other = Fallback(record->path);
        // An answer equal to the path just tried would recurse without end. The other path goes
        // through the replacement as well, and its holder takes the place of this one.
        if (!other.empty() && other != record->path) {
            record->holder =
                LoadModelFromFileAsync(other, record->callback, options, flags, assetUsageScopeMask, priority);
        }
    }
    // This is a copy: an object that arrives later reaches the caller only through the callback.
    return record->holder;
}

void Unload(Ref<Transform>& instance)
{
    Give(pool(), instance);
}

void Unload(Ref<SceneObject>& instance)
{
    if (!instance) {
        return;
    }
    // The other overload clears the reference it is given, here a local one, so the caller's own
    // is cleared separately.
    Ref<Transform> t = instance->transform();
    Unload(t);
    instance = nullptr;
}

void Sweep(bool force, bool includeImmortals)
{
    AssetLoader::SweepPool(pool(), force, includeImmortals);
}

void ClearPoolWithAssetUsageScopeMask(int32_t mask, bool includeImmortals)
{
    AssetLoader::ClearPoolWithAssetUsageScopeMask(pool(), mask, includeImmortals);
}

void ResetPoolGeneration()
{
    AssetLoader::ResetPoolGeneration(pool());
}

void TrimUnusedPrefabPools()
{
    if (const Ref<SpawnPool> spawnPool = pool()) {
        spawnPool->TrimUnusedPools();
    }
}

} // namespace PrefabLoader

namespace UILoader {

Ref<SpawnPool> pool()
{
    // The owner is made on first use, but not once the program is quitting: the pool is then null, as the model
    // loader's is without an owner.
    LoaderState& state = PrefabLoaderState();
    if (!state.interfacePool) {
        if (const Ref<SceneObjectPool> owner = SceneObjectPool::sharedInstance()) {
            state.interfacePool = owner->GetPool(PoolName::UI);
        }
    }
    return state.interfacePool;
}

// Interface paths get neither the text replacement nor the hook's fallback here, and the caller
// receives the transform alone, without the path that was used.
Ref<Transform> LoadPrefabFromPool(std::string_view path, AssetLoadFlag flags, int32_t assetUsageScopeMask)
{
    const PoolLoadArgs args{
        .options = AssetLoadOption::InstantiatePrefab, .flags = flags, .assetUsageScopeMask = assetUsageScopeMask};
    return AssetLoader::LoadPrefabFromPoolWithVariant(path, pool(), args, kCurrentAssetVariant).second;
}

void Unload(Ref<Transform>& instance)
{
    Give(pool(), instance);
}

void Sweep(bool force, bool includeImmortals)
{
    AssetLoader::SweepPool(pool(), force, includeImmortals);
}

void ClearPoolWithAssetUsageScopeMask(int32_t mask, bool includeImmortals)
{
    AssetLoader::ClearPoolWithAssetUsageScopeMask(pool(), mask, includeImmortals);
}

void ResetPoolGeneration()
{
    AssetLoader::ResetPoolGeneration(pool());
}

void TrimUnusedPrefabPools()
{
    // The pool can be null when the program is quitting, and then there is nothing to trim.
    if (const Ref<SpawnPool> spawnPool = pool()) {
        spawnPool->TrimUnusedPools();
    }
}

} // namespace UILoader

} // namespace OrvenKit
