/*
 * Loads assets out of bundles, at once or over several frames, and drives the queues that do so.
 * Both ways start by finding the asset's bundle in the manifest. A synchronous load opens the
 * bundle and makes the record before it returns, while an asynchronous one joins or adds a request
 * that `Update` moves along. `Update` also handles deferred releases and sweeps the bundle cache.
 * A synchronous load can take its result from a pending request for the same path, or hand its own
 * result to it.
 */
#include "dynamo/bundles/AssetBundleManager.h"

#include "dynamo/bundles/BundleReports.h"
#include "dynamo/common/Diagnostics.h"
#include "dynamo/common/Settings.h"
#include "dynamo/files/AssetBundleCache.h"
#include "dynamo/files/BundleFileCache.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"

namespace Dynamo {
namespace {

// A pending request must agree in these flags before a synchronous load may share its record.
constexpr AssetLoadFlag kFlagsThatShapeARecord =
    AssetLoadFlag::StrongReferences | AssetLoadFlag::LoadAssetWithSubAssets;

// The result is what the load really uses, so it must be computed before flags are compared or a
// lock is made. Video takes precedence over the setting that turns strong references off.
AssetLoadFlag EffectiveFlags(const BundleInfo& bundle, AssetLoadFlag flags)
{
    // A video plays from its open bundle.
    if (bundle.assetType == AssetType::Video) {
        UDebug::Ensure(HasFlag(flags, AssetLoadFlag::StrongReferences), "ABM: not strong references for video!");
        return flags | AssetLoadFlag::StrongReferences;
    }
    return settings().DisableStrongReferences ? flags & ~AssetLoadFlag::StrongReferences : flags;
}

// Scales a per-frame limit by the loading priority. A limit of 8 becomes 2 at `Low`, 4 at
// `BelowNormal` and 32 at `High`. Where the division gives 0, as 3 / 4 does, the normal limit of 3
// applies, so loading can't stall on a budget of 0.
int32_t FrameBudget(int32_t normal, LoadingPriority priority)
{
    int32_t budget = normal;
    if (priority == LoadingPriority::Low) {
        budget = normal / 4;
    } else if (priority == LoadingPriority::BelowNormal) {
        budget = normal / 2;
    } else if (priority == LoadingPriority::High) {
        budget = normal * 4;
    }
    return budget < 1 ? normal : budget;
}

/// Counts a synchronous load while it runs.
class SyncLoadScope {
public:
    // The count is held by reference and lowered in the destructor, so early returns and
    // exceptions keep it balanced. Copying is deleted because a copy would lower it twice.
    explicit SyncLoadScope(int32_t& count) : m_count(++count) {}
    SyncLoadScope(const SyncLoadScope&) = delete;
    SyncLoadScope& operator=(const SyncLoadScope&) = delete;
    ~SyncLoadScope() { --m_count; }

private:
    int32_t& m_count;
    ABMApi::LoadingSection m_section;
};

} // namespace

// The queue takes references to the table and the step, which the class declares ahead of it and
// so constructs first. The dump callback builds its reports when it is called, not here.
AssetBundleManager::AssetBundleManager() : m_requests(m_bundles, m_step, [this] { BundleReports(*this).Dump(); }) {}

void AssetBundleManager::OnInitialize()
{
    Service<AssetBundleCache>().Initialize();
    // The callback holds `this`, so it must be taken back before the manager goes, as
    // `OnUninitialize` does.
    Service<BundleFileCache>().onPressure = [this](bool force) { m_bundles.Sweep(force); };
}

void AssetBundleManager::OnUninitialize()
{
    // Closing comes first, so the pressure callback is still in place while the bundles are
    // unloaded.
    Close();
    Service<BundleFileCache>().onPressure = nullptr;
}

Shared<BundleInfo> AssetBundleManager::FindBundleToLoad(std::string_view operation, std::string_view assetPath,
                                                        const Type* type) const
{
    LogFile& log = ULogFile::sharedInstance();
    const Shared<BundleInfo> info = FindBundle(assetPath);
    const std::string_view typeName = type != nullptr ? std::string_view(type->name()) : "??";
    if (!info) {
        log.LogError("ABM: {0} '{1}' : {2} failed due to the manifest info missing.", operation, assetPath, typeName);
    } else if (settings().DebugMode) {
        log.Log(info->DumpToText(StringUtils::FormatFast("ABM: {0} '{1}' : {2}", operation, assetPath, typeName)));
    }
    return info;
}

HandleRef<AssetObject> AssetBundleManager::Load(std::string_view assetPath, const Type* type, AssetLoadFlag flags)
{
    const SyncLoadScope scope(m_curAssetLoadReqCount);
    if (!m_manifest) {
        ULogFile::sharedInstance().LogError("ABM: Load(): No Manifest loaded.");
        return nullptr;
    }
    const Shared<BundleInfo> info = FindBundleToLoad("Load", assetPath, type);
    if (!info) {
        return nullptr;
    }
    flags = EffectiveFlags(*info, flags);

    const Shared<ABMLoadRequest> pending = m_requests.table().FindByPath(assetPath);
    // `Ensure` passes its condition on, so a mismatch is reported and this load then goes its own
    // way, without touching the pending request.
    const bool isShared =
        pending && UDebug::Ensure(pending->Matches(type, flags, AssetLoadFlag::None), "ABM: Load type mismatch!") &&
        UDebug::Ensure(pending->Matches(type, flags, kFlagsThatShapeARecord), "ABM: Load flags mismatch!");
    if (isShared && pending->loadedAsset()) {
        return pending->loadedAsset();
    }
    const HandleRef<AssetObject> asset = LoadFromBundle(info, assetPath, type, flags);
    // Asked after the load, because the request's state may have changed since it was found. A
    // request that has been retired must not be given a record.
    if (isShared && !pending->isRetired()) {
        pending->SetLoadedAsset(asset);
    }
    return asset;
}

HandleRef<AssetObject> AssetBundleManager::LoadFromBundle(const Shared<BundleInfo>& info, std::string_view assetPath,
                                                          const Type* type, AssetLoadFlag flags)
{
    BundleLock lock(info, HasFlag(flags, AssetLoadFlag::StrongReferences), assetPath);
    // `Acquire` has to succeed before `OpenNow` is tried; failure of either gives null.
    if (!m_bundles.Acquire(lock, info, assetPath, {}, CaptureLoadCallStack()) || !m_bundles.OpenNow(lock)) {
        if (settings().DebugMode) {
            ULogFile::sharedInstance().LogError("ABM: Load(): LoadBundleFromCache( {0:x} ) failed\n{1}", info->guid,
                                                info->path());
        }
        return nullptr;
    }
    // The record's origin carries a reference made from the lock, which ties the record to its
    // bundle beyond this call.
    const AssetOrigin origin{assetPath, type, flags, lock.MakeReference(m_bundles.owner())};
    // A level yields a record without an object: its bundle is open, but nothing is loaded from it
    // here.
    if (info->assetType == AssetType::Level) {
        return AssetObject::New(Ref<Object>(), origin);
    }
    const FunctionCallStackScope scope{std::string(assetPath)};
    return MakeRecord(lock.rootBundle()->LoadWithSubAssets(assetPath, type != nullptr ? *type : TypeOf<Object>()),
                      flags, origin);
}

ID64 AssetBundleManager::LoadAsync(std::string_view assetPath, const AssetCallback& callback, const Type* type,
                                   AssetLoadFlag flags, std::optional<EnginePriority> priority)
{
    // A caller that joins an open request gets that request's type, flags and priority; its own
    // are not looked at.
    Shared<ABMLoadRequest> request = m_requests.table().FindOpen(assetPath);
    if (!request) {
        const Shared<BundleInfo> info = FindBundleToLoad("LoadAsync", assetPath, type);
        if (!info) {
            return ID64::Zero;
        }
        request = MakeShared<ABMLoadRequest>(assetPath, type, EffectiveFlags(*info, flags),
                                             EnginePriority::GetCurrent(priority), info);
        m_requests.Add(request);
    }
    // Callers get ids of their own even when they share a request, so each can be cancelled by its
    // id.
    const ID64 id = GenAsyncID();
    m_requests.table().AddCaller(request, id, callback);
    return id;
}

float AssetBundleManager::GetLoadingProgress(ID64 id)
{
    const Shared<ABMLoadRequest> request = m_requests.table().FindById(id);
    return request && request->status != RequestStatus::Failed ? request->progress : -1;
}

void AssetBundleManager::Update()
{
    // The step begins before the queues that share it. Bundles go ahead of assets, so that assets
    // can use bundles opened in the same frame, and releases follow both.
    m_step.Begin();
    m_fpsCounter.Update();
    const LoadingPriority priority = EngineUtils::BackgroundLoadingPriority::current();
    m_bundles.HandleBundleLoadingQueue(FrameBudget(settings().MaxBundleLoadingNum, priority));
    m_requests.HandleAssetLoadingQueue(FrameBudget(settings().MaxAssetLoadingNum, priority));
    m_bundles.HandleDeferReleaseQueue();
    // The regular sweep waits until no asynchronous load is under way.
    if (m_requests.curAssetLoadAsyncReqCount() == 0) {
        m_bundles.SweepCache();
    }
}

bool AssetBundleManager::Close()
{
    return Utils::PCall([this] {
        ULogFile::sharedInstance().Log("ABM: Close begin.");
        // Requests go before bundles, since they hold locks on them. An exception in one step
        // skips the steps after it and is kept from the caller by `PCall`.
        m_requests.Clear();
        m_bundles.Clear();
        Service<AssetBundleCache>().Uninitialize();
        ULogFile::sharedInstance().Log("ABM: Close done.");
    });
}

} // namespace Dynamo
