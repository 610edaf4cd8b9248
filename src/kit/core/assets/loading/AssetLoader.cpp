/*
 * Finds and loads single assets, trying the bundles first and the built-in resources second, and
 * forwards to hooks where these are set. LoadParams turns the requested path into the forms that
 * each source needs, and ResourceLoad carries a built-in load from its start until a record is
 * made. Synchronous loads make that record at once; asynchronous ones go through the deferred
 * action queue, whose id the caller can cancel. Global assets are handled by hooks alone, so
 * without a cache that sets them nothing is loaded.
 */
#include "kit/core/assets/loading/AssetLoader.h"

#include "engine/assets/Resources.h"
#include "engine/platform/Files.h"
#include "kit/base/collections/KeyComparer.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/ProfilerAPI.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/loading/AssetLoadRecorder.h"
#include "kit/core/assets/loading/AsyncOperationRecorder.h"
#include "kit/core/assets/loading/DeliveryPhase.h"

namespace OrvenKit::AssetLoader {

namespace {

/// A load from the built-in resources, from its start to its delivery.
struct ResourceLoad {
    /// Null when nothing was loaded.
    HandleRef<AssetObject> MakeRecord(const Type* type, AssetLoadFlag flags, std::string_view callStack = {}) const
    {
        const AssetOrigin origin{path, type, flags, std::nullopt, callStack, fullAssetPath};
        if (!objects.empty()) {
            return AssetObject::New(objects, origin);
        }
        const Ref<Object> loaded = request ? request->asset() : object;
        return loaded ? AssetObject::New(loaded, origin) : nullptr;
    }

    std::string path;
    std::string fullAssetPath;
    Ref<Object> object;
    std::vector<Ref<Object>> objects;
    Shared<AssetRequest> request;
};

bool IsInBundles(LoadParams& params, std::string_view variant)
{
    // The order matters: ABMApi is asked for the path only once it is loaded.
    return params.mayBeInBundle() && ABMApi::loaded() && ABMApi::Exists(params.ProjectPath(variant));
}

ResourceLoad LoadResource(LoadParams& params, std::string_view variant, AssetLoadFlag flags, bool async)
{
    ResourceLoad load;
    load.path = params.ResourcePath(variant);
    load.fullAssetPath = params.ProjectPath(variant);
    // No resource path means that the asset cannot come from here. The empty load turns into a
    // null record.
    if (load.path.empty()) {
        return load;
    }
    const ABMApi::LoadingSection section;
    if (HasFlag(flags, AssetLoadFlag::LoadAssetWithSubAssets)) {
        const ProfilerAPI::Sample sample("Resources.LoadAll");
        // This call blocks even for an asynchronous load. There is then no request to wait for,
        // and only the delivery is deferred.
        load.objects = Resources::LoadAll(load.path, *params.type);
        if (async && load.objects.empty()) {
            ULogFile::sharedInstance().LogError("LoadAsync->Resources.LoadAll failed: '{0}'", load.path);
        }
    } else if (async) {
        load.request = Resources::LoadAsync(load.path, *params.type);
        if (!load.request) {
            ULogFile::sharedInstance().LogError("LoadAsync->Resources.Load failed: '{0}'", load.path);
        }
    } else {
        const ProfilerAPI::Sample sample("Resources.Load");
        load.object = Resources::Load(load.path, *params.type);
    }
    return load;
}

ID64 DeliverWhenDone(ResourceLoad load, const AssetCallback& callback, const Type* type, AssetLoadFlag flags)
{
    // The queue repeats this task until it returns true. A load without a request, whether it
    // failed or brought sub-assets, counts as done at the first run, so the callback still hears
    // of it.
    const auto wait = [load = std::move(load), callback, type, flags] {
        if (load.request && !load.request->isDone()) {
            return false;
        }
        // The record is made in the delivery, so that a cancelled one leaves none behind.
        const std::string callStack = DeferredActionQueue::GetCurrentActionDebugCallStack().value_or("");
        const auto deliver = [=] { callback(load.MakeRecord(type, flags, callStack)); };
        // These two calls apply to the next action posted, so nothing else may be posted between
        // them and PostSmoothAction.
        DeferredActionQueue::LinkToNextAction();
        DeferredActionQueue::SetNextActionNameId(static_cast<int32_t>(HashOf(load.fullAssetPath)));
        DeferredActionQueue::PostSmoothAction(callback.target(), deliver, 0, DeferredActionQueue::kDefaultMaxDelay,
                                              UpdateType::Current);
        return true;
    };
    DeferredActionQueue::MarkNextActionWithDebugCallStack();
    return DeferredActionQueue::PostTask(callback.target(), wait, DeferredActionQueue::kNoDeadline, 0,
                                         DeliveryPhase(flags));
}

} // namespace

Hooks& hooks()
{
    return Service<Hooks>();
}

bool Exists(std::string_view filePath, const Type* type)
{
    bool withVariant = false;
    return ExistsWithVariant(filePath, type, withVariant);
}

bool ExistsWithVariant(std::string_view filePath, const Type* type, bool& withVariant, std::string* outFullPath)
{
    // The variant is tried first and the plain path only if that fails, so outFullPath keeps the
    // variant's path when there is one, and is left untouched when neither exists. If withVariant
    // comes in true but only the plain asset exists, the result is true and withVariant becomes
    // false.
    LoadParams params(filePath, type);
    const auto existsUnder = [&](std::string_view variant) {
        const std::string_view path = params.VariantPath(variant);
        // In the editor a file on disk counts too, even if no bundle holds it.
        const bool exists = (params.mayBeInBundle() && ABMApi::loaded() && ABMApi::Exists(path)) ||
                            (EngineUtils::isEditor() && Files::Exists(path));
        if (exists && outFullPath != nullptr) {
            *outFullPath = path;
        }
        return exists;
    };
    withVariant = withVariant && !currentVariant().empty() && existsUnder(currentVariant());
    return withVariant || existsUnder({});
}

HandleRef<AssetObject> Load(std::string_view filePath, const Type* type, AssetLoadFlag flags)
{
    if (hooks().LoadHookFunc) {
        return hooks().LoadHookFunc(filePath, type, flags);
    }
    HandleRef<AssetObject> record;
    Utils::PCall([&] {
        const AssetLoadRecorder::RecordScope scope(filePath, {.type = type, .flags = flags});
        const std::string variant = currentVariant();
        LoadParams params(filePath, type);
        if (IsInBundles(params, variant)) {
            record = ABMApi::Load(params.ProjectPath(variant), params.type, flags);
        }
        // Also reached when a bundle lists the asset but loading it gave nothing, so the built-in
        // resources serve as a second chance.
        if (!record) {
            record = LoadResource(params, variant, flags, false).MakeRecord(params.type, AssetLoadFlag::None);
        }
    });
    return record;
}

ID64 LoadAsync(std::string_view filePath, const AssetCallback& asyncCallback, const Type* type, AssetLoadFlag flags,
               std::optional<EnginePriority> priority)
{
    if (hooks().LoadAsyncHookFunc) {
        return hooks().LoadAsyncHookFunc(filePath, asyncCallback, type, flags, priority);
    }
    // Resolved after the hook check, so a hook receives the priority just as the caller gave it.
    priority = EnginePriority::GetCurrent(priority);
    // The scope ends with this function, so the recorded time covers starting the load and not
    // waiting for it.
    const AssetLoadRecorder::RecordScope scope(filePath,
                                               {.type = type, .async = true, .flags = flags, .priority = *priority});
    const std::string variant = currentVariant();
    LoadParams params(filePath, type);

    ResourceLoad load;
    if (IsInBundles(params, variant)) {
        const ID64 id = ABMApi::LoadAsync(params.ProjectPath(variant), asyncCallback, params.type, flags, priority);
        // Zero means that the bundles did not start the load. Unlike in Load, the resources are
        // not tried then: the load stays empty and the callback receives null.
        if (id != ID64::Zero) {
            return id;
        }
    } else {
        load = LoadResource(params, variant, flags, true);
    }
    // Without a callback nothing is queued and the id is zero, which leaves the caller nothing to
    // cancel.
    return asyncCallback ? DeliverWhenDone(std::move(load), asyncCallback, type, flags) : ID64::Zero;
}

bool CancelAsyncLoading(ID64& asyncGUID)
{
    if (hooks().CancelAsyncLoadingHookFunc) {
        return hooks().CancelAsyncLoadingHookFunc(asyncGUID);
    }
    return DeferredActionQueue::Cancel(asyncGUID);
}

void TickAsyncLoading()
{
    if (hooks().TickAsyncLoadingHookFunc) {
        hooks().TickAsyncLoadingHookFunc();
    }
    // Runs whether or not a hook is set: here the hook comes in addition and does not replace the
    // work.
    AsyncOperationRecorder::Sweep();
}

void StopAllLoading()
{
    // Without a hook this does nothing; loads from the built-in resources are stopped one by one
    // through CancelAsyncLoading.
    if (hooks().StopAllLoadingHookFunc) {
        hooks().StopAllLoadingHookFunc();
    }
}

void Dump()
{
    if (hooks().DumpFunc) {
        hooks().DumpFunc();
    }
}

void ReleaseAssetHandle(HandleRef<AssetReference>& handle)
{
    AssetReference::Delete(handle);
}

bool IsGlobalAssetLoaderUsable()
{
    return hooks().LoadGlobalAssetHookFunc != nullptr;
}

GlobalAssetHandle LoadGlobalAsset(std::string_view assetPath, const Type* objectType, std::string_view subAssetName,
                                  std::string_view alias)
{
    GlobalAssetHandle handle;
    if (IsGlobalAssetLoaderUsable()) {
        // The handle is assigned only when the hook returns, so a hook that throws leaves it
        // empty.
        Utils::PCall([&] { handle = hooks().LoadGlobalAssetHookFunc(assetPath, objectType, subAssetName, alias); });
    }
    return handle;
}

bool ReleaseGlobalAsset(GlobalAssetHandle& handle)
{
    bool isReleased = false;
    if (hooks().ReleaseGlobalAssetHookFunc) {
        // The hook works on a copy because it may null the reference inside. If it reports false
        // or does not finish, the caller's handle is unchanged; after a success all its fields are
        // reset, so a second release with the same handle has no reference to give up.
        GlobalAssetHandle copy = handle;
        Utils::PCall([&] { isReleased = hooks().ReleaseGlobalAssetHookFunc(copy); });
    }
    if (isReleased) {
        handle = {};
    }
    return isReleased;
}

} // namespace OrvenKit::AssetLoader
