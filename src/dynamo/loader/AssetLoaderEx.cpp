/*
 * Stands behind the AssetLoader hooks and chooses, path by path, between the bundles and the
 * built-in resources. A pool spawn needs a template first, which comes from the pool, from a queue
 * that already has it, or from a fresh load. Asynchronous work is held by the LoadReqQueueBank,
 * the bundle manager or DeferredActionQueue, and the kind of id tells which of them has to cancel
 * it. Synchronous results are also offered to requests that wait for the same asset.
 */
#include "dynamo/loader/AssetLoaderEx.h"

#include "dynamo/bundles/AssetBundleManager.h"
#include "dynamo/bundles/BundleReports.h"
#include "dynamo/cache/AssetCache.h"
#include "dynamo/loader/LoadReqQueueBank.h"
#include "engine/assets/Resources.h"
#include "kit/core/assets/caches/AssetManager.h"
#include "kit/core/assets/loading/AssetLoadRecorder.h"
#include "kit/core/services/DeferredActionQueue.h"

namespace Dynamo {
namespace {

using AssetLoader::LoadParams;

LoadReqQueueBank& bank()
{
    return Service<LoadReqQueueBank>();
}

/// The asset's path in the manifest; empty when the bundles do not have it.
std::string_view FindInBundles(LoadParams& params)
{
    const AssetBundleManager* manager = AssetBundleManager::Create();
    // A missing manager, or one that is not loaded yet, counts as not found, so the callers turn
    // to the built-in resources.
    if (!params.mayBeInBundle() || manager == nullptr || !manager->loaded()) {
        return {};
    }
    const std::string_view path = params.ProjectPath(AssetLoader::currentVariant());
    return manager->FindBundle(path) ? path : std::string_view();
}

HandleRef<AssetObject> LoadFromResources(LoadParams& params, AssetLoadFlag flags)
{
    const std::string path(params.ResourcePath(AssetLoader::currentVariant()));
    // Without a resource path for this variant the answer is null, and the engine is not asked.
    if (path.empty()) {
        return nullptr;
    }
    const ABMApi::LoadingSection loading;
    const std::string fullAssetPath(params.ProjectPath(AssetLoader::currentVariant()));
    AssetObject::Objects objects = HasFlag(flags, AssetLoadFlag::LoadAssetWithSubAssets)
                                       ? Resources::LoadAll(path, *params.type)
                                       : AssetObject::Objects{Resources::Load(path, *params.type)};
    const HandleRef<AssetObject> asset = MakeRecord(
        std::move(objects), flags, {.loadPath = path, .loadType = params.type, .fullAssetPath = fullAssetPath});
    // An asynchronous request that waits for the same asset can take this record instead of
    // waiting for the engine.
    bank().resources().OfferSyncResult(path, params.type, flags, asset);
    return asset;
}

// Loads a template for LoadPrefabFromPool and shares it both ways with the queue for the same
// path: a template the queue has is used here, and one loaded here is handed to the queue.
HandleRef<AssetObject> LoadTemplate(std::string_view filePath, AssetLoadFlag flags)
{
    const Shared<LoadReqQueue> queue = bank().FindLoadingQueue(filePath);
    if (queue && queue->loadedObj()) {
        return queue->loadedObj();
    }
    HandleRef<AssetObject> asset = AssetLoaderEx::Load(filePath, &TypeOf<SceneObject>(), flags);
    if (asset && !asset->isSceneObject()) {
        AssetObject::Delete(asset);
    }
    // Handed over even when it is null or no scene object. That ends the queue's wait, and its
    // spawns then fail unless their pool has the template.
    if (queue && !queue->ready()) {
        queue->SetTemplate(asset);
    }
    return asset;
}

} // namespace

void AssetLoaderEx::SetupHooks()
{
    // Only the factory is stored here; the AssetCache is made when the hook is called.
    AssetManager::ImpCtorHookFunc() = [] {
        ULogFile::sharedInstance().Log("AssetManager: create cache class '{0}' loader.",
                                       Types::ReadableName(typeid(AssetCache)));
        return MakeShared<AssetCache>();
    };
    AssetLoader::Hooks& hooks = AssetLoader::hooks();
    hooks.LoadHookFunc = &Load;
    hooks.LoadAsyncHookFunc = &LoadAsync;
    hooks.LoadPrefabFromPoolAsyncHookFunc = &LoadPrefabFromPoolAsync;
    hooks.LoadPrefabFromPoolHookFunc = &LoadPrefabFromPool;
    hooks.TickAsyncLoadingHookFunc = &TickAsyncLoading;
    hooks.IsAsyncLoadingFinishHookFunc = &IsAsyncLoadingFinish;
    hooks.CancelAsyncLoadingHookFunc = &CancelAsyncLoading;
    hooks.StopAllLoadingHookFunc = &StopAllLoading;
    hooks.IsLoadingHookFunc = &IsLoading;
    hooks.DumpFunc = &Dump;
}

HandleRef<AssetObject> AssetLoaderEx::Load(std::string_view filePath, const Type* type, AssetLoadFlag flags)
{
    const AssetLoadRecorder::RecordScope record(filePath, {.type = type, .flags = flags});
    HandleRef<AssetObject> asset;
    Utils::PCall([&] {
        LoadParams params(filePath, type);
        if (const std::string_view path = FindInBundles(params); !path.empty()) {
            asset = ABMApi::Load(path, params.type, flags);
        }
        // Also reached when the manifest has the path but the bundle load gave null. A failure
        // caught by the PCall skips this second try, and the method returns null.
        if (!asset) {
            asset = LoadFromResources(params, flags);
        }
    });
    return asset;
}

ID64 AssetLoaderEx::LoadAsync(std::string_view filePath, const AssetCallback& asyncCallback, const Type* type,
                              AssetLoadFlag flags, std::optional<EnginePriority> priority)
{
    const EnginePriority chosen = EnginePriority::GetCurrent(priority);
    const AssetLoadRecorder::RecordScope record(filePath,
                                                {.type = type, .async = true, .flags = flags, .priority = chosen});
    LoadParams params(filePath, type);
    // The source is chosen here from the manifest alone. Unlike Load, this method makes no second
    // try among the built-in resources.
    if (const std::string_view path = FindInBundles(params); !path.empty()) {
        return AssetBundleManager::sharedInstance().LoadAsync(path, asyncCallback, params.type, flags, chosen);
    }
    const std::string path(params.ResourcePath(AssetLoader::currentVariant()));
    return bank().resources().Load(path, params.ProjectPath(AssetLoader::currentVariant()), asyncCallback, *params.type,
                                   flags, chosen);
}

std::pair<bool, Ref<Transform>> AssetLoaderEx::LoadPrefabFromPool(std::string_view filePath, Ref<SpawnPool> pool,
                                                                  const PoolLoadArgs& args)
{
    PrefabsDictValue entry;
    // A template that the pool already has is used before anything is loaded.
    HandleRef<AssetObject> asset =
        AssetLoader::TryGetPrefab(filePath, pool, entry) ? entry.asset() : LoadTemplate(filePath, args.flags);
    if (!asset) {
        return {false, nullptr};
    }
    // True tells that a template was found, not that the instance is non-null.
    return {true, AssetLoader::PoolInstantiate(filePath, std::move(asset), pool, args, AssetLoader::currentVariant())};
}

bool AssetLoaderEx::LoadPrefabFromPoolAsync(std::string_view filePath, const InstanceCallback& asyncCallback,
                                            Ref<SpawnPool> pool, ID64& asyncGUID, const PoolLoadArgs& args)
{
    asyncGUID = bank().CreateReq(filePath, asyncCallback, pool, args);
    // The request is accepted in every case; a missing template shows later, as a null instance in
    // the callback.
    return true;
}

void AssetLoaderEx::TickAsyncLoading()
{
    bank().Tick();
}

// An id counts as finished when none of the four holders knows it, so an id that was never issued
// gives true as well.
bool AssetLoaderEx::IsAsyncLoadingFinish(ID64 asyncGUID)
{
    const bool isInBundleQueue =
        AssetBundleManager::valid() && AssetBundleManager::sharedInstance().requests().table().FindById(asyncGUID);
    return !isInBundleQueue && !bank().IsReqLoading(asyncGUID) &&
           !bank().resources().IsEngineResourceTaskLoading(asyncGUID) &&
           !DeferredActionQueue::IsAlive(asyncGUID).value_or(false);
}

bool AssetLoaderEx::CancelAsyncLoading(ID64& asyncGUID)
{
    // The id is cleared first, since a cancellation may destroy the object that holds it.
    const auto takeId = [&] { return std::exchange(asyncGUID, ID64::Zero); };
    // takeId is called only inside the branch that matches, since the tests further down still
    // have to read the id.
    if (LoadReq::IsAsyncIDSubsystemMatch(asyncGUID)) {
        return bank().CancelReq(takeId());
    }
    if (AssetBundleManager::IsAsyncIDSubsystemMatch(asyncGUID) && AssetBundleManager::valid()) {
        return AssetBundleManager::sharedInstance().CancelLoading(takeId());
    }
    if (EngineResourceReq::IsAsyncIDSubsystemMatch(asyncGUID)) {
        return bank().resources().CancelEngineResourceLoadTask(takeId());
    }
    // Reached by ids that matched no kind above, and by bundle ids when there is no manager.
    return DeferredActionQueue::Cancel(asyncGUID);
}

void AssetLoaderEx::StopAllLoading()
{
    bank().Clear();
}

bool AssetLoaderEx::IsLoading()
{
    return bank().IsLoading();
}

void AssetLoaderEx::Dump()
{
    // Both dumps share one PCall, so a failure in the first skips the second.
    Utils::PCall([] {
        if (AssetManager::valid()) {
            AssetManager::sharedInstance().Dump();
        }
        if (AssetBundleManager::valid()) {
            BundleReports(AssetBundleManager::sharedInstance()).Dump();
        }
    });
}

} // namespace Dynamo
