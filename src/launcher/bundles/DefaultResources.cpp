/*
 * Loads the assets that the launcher needs early, from opened bundles where it can and from the
 * engine's built-in resources otherwise. `Load` keeps a record for each full path in
 * `m_loadedAssets`, while `m_loadedBundles` holds the bundles with a count of the references to
 * them. Bundles named in a preload manifest are fetched separately into `m_preloaders` and opened
 * when polled or when preloading is finished. Shutdown deletes the assets before it closes their
 * bundles, because closing reads the counts and then clears the table.
 */
#include "launcher/bundles/DefaultResources.h"

#include "engine/assets/Bundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/net/Url.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/FileUtils.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/scene/BehaviourCallbacks.h"
#include "kit/base/runtime/text/PathText.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/assets/bundles/AssetBundleRef.h"
#include "kit/core/assets/loading/AssetPaths.h"
#include "kit/core/assets/records/AssetObject.h"
#include "kit/core/gfx/BehaviourRuntimeUserData.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "launcher/bundles/StreamingAssetsPackage.h"
#include "launcher/bundles/WWWLoaderImp.h"
#include "launcher/net/SimpleDownloader.h"

namespace Launcher {

ENGINE_REGISTER(DefaultResources) {}

namespace {

constexpr std::string_view kResourcesRoot = "Assets/Resources/";
constexpr std::string_view kDefaultResourcesRoot = "Assets/Resources/Default/";
constexpr int32_t kDefaultResourcesReminderSeconds = 10;
constexpr size_t kMaskBits = 32;

/// Opens the bundle if its file has come, and gives up on it otherwise.
void EndRequest(DefaultResources::AssetBundleHolder& holder)
{
    // The request is taken out of the holder first, so a second call finds none and leaves an
    // opened bundle as it is.
    const Shared<HttpRequest> request = std::exchange(holder.request, nullptr);
    if (request && request->response().succeeded()) {
        holder.bundle = Bundle::OpenMemory(request->response().body);
    }
}

/// Without its leading "Assets/Resources/".
std::string_view RelateToResourcesPath(std::string_view path)
{
    return path.starts_with(kResourcesRoot) ? path.substr(kResourcesRoot.size()) : path;
}

// Gives the name under which a sprite is looked up inside its asset: "UI/icon.v2.png" gives
// "icon.v2". A name without a dot is returned whole, since `rfind` then yields `npos`.
std::string_view StemOf(std::string_view path)
{
    const size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.rfind('.'));
}

/// Lets go of the record that the object's user data holds, when that is one of these.
void LetGo(BehaviourRuntimeUserData& holder)
{
    if (const Shared<AssetObjectRef> record = holder.UserData().As<Shared<AssetObjectRef>>()) {
        record->DefRef();
    }
}

} // namespace

// Stops at zero, so a surplus release does not make the count negative. Nothing is freed here; the
// caller gets the remaining count.
int32_t AssetObjectRef::DefRef()
{
    if (_ref > 0) {
        --_ref;
    }
    return _ref;
}

// Ties one reference on this record to the life of the object: it is taken here and given back
// when the object is destroyed or another record is attached. `shared_from_this` requires that the
// record is already owned by a `Shared`.
void AssetObjectRef::AttachToObject(Ref<SceneObject> sceneObject)
{
    Ref<BehaviourRuntimeUserData> holder = sceneObject->GetComponent<BehaviourRuntimeUserData>();
    if (!holder) {
        holder = sceneObject->AddComponent<BehaviourRuntimeUserData>();
        // Added together with the holder, so attaching several records in turn does not add a
        // callback each time.
        sceneObject->GetOrAddComponent<BehaviourCallback_AwakeDestroy>()->onDestroy.Add(
            Delegate<Ref<SceneObject>>([](Ref<SceneObject> destroyed) {
                if (const Ref<BehaviourRuntimeUserData> data = destroyed->GetComponent<BehaviourRuntimeUserData>()) {
                    LetGo(*data);
                    // Emptied after the release, so the same reference cannot be given back twice.
                    data->SetUserData(nullptr);
                }
            }));
    }
    // The earlier record is released before the new one is counted. Attaching the same record
    // again takes its count from 1 to 0 and back to 1, which does no harm because `DefRef` frees
    // nothing.
    LetGo(*holder);
    holder->SetUserData(Shared<AssetObjectRef>(shared_from_this()));
    AddRef();
}

// False both for a request that has finished and for a holder without one, so it does not tell
// success from failure; the holder's `bundle` does.
bool DefaultResources::AssetBundleHolder::isPending() const
{
    return request && !request->isDone();
}

void DefaultResources::OnInitialize()
{
    ULogFile::sharedInstance().Log("DefaultResources.OnInitialize");
    StartRoutine(Preload());
}

void DefaultResources::OnUninitialize()
{
    ULogFile::sharedInstance().Log("DefaultResources.OnUninitialize");
    // Routines are stopped first, so that none resumes while the state below is being taken down.
    StopAllRoutines();
    m_status = Status::Unloaded;
    m_bundleInfoList = nullptr;
    m_manifest.reset();
    UnloadAll();
    ReleasePreloaders();
}

std::string DefaultResources::GetStreamingAssetsURL()
{
    const std::string path = ProjectPath::streamingAssetsPath();
    return Url::IsLocal(path) || EngineUtils::platform() == Platform::Web ? path : "file://" + path;
}

std::string DefaultResources::GetBundleRootURL()
{
    return GetStreamingAssetsURL() + "/AssetBundles";
}

// Adds `change` to the count of the bundle and of each dependency that is loaded, and returns a
// mask of the places it reached. Place 0 is the bundle itself and place n is dependency n - 1.
// With guid 7, dependencies {8, 0, 9} and only 7 and 9 loaded, bits 0 and 3 are set, which gives
// 9.
int32_t DefaultResources::ChangeRefCounts(uint64_t guid, std::span<const uint64_t> depGuids, int32_t change)
{
    uint32_t mask = 0;
    for (size_t place = 0; place <= depGuids.size(); ++place) {
        const uint64_t id = place == 0 ? guid : depGuids[place - 1];
        if (AssetBundleHolder* holder = id == 0 ? nullptr : m_loadedBundles.Find(id)) {
            holder->refCount += change;
            // The remainder keeps the shift below the width of the mask; place 32 therefore shares
            // bit 0 with the bundle itself.
            mask |= 1U << place % kMaskBits;
        }
    }
    return static_cast<int32_t>(mask);
}

// The returned mask has to be kept and handed back to `UnrefBundle`, which compares it with the
// places it reaches.
int32_t DefaultResources::RefBundle(uint64_t guid, std::span<const uint64_t> depGuids)
{
    return ChangeRefCounts(guid, depGuids, 1);
}

// The counts go down before the masks are compared, so a false result reports a difference but
// does not restore them.
bool DefaultResources::UnrefBundle(uint64_t guid, std::span<const uint64_t> depGuids, int32_t expectedMask)
{
    return UDebug::Ensure(ChangeRefCounts(guid, depGuids, -1) == expectedMask, "UnrefBundle hash error!");
}

void DefaultResources::UnloadAll()
{
    FinishPreloading();
    // Assets go before the bundles are closed: a reference given back on the way must still find
    // its holder in `m_loadedBundles`, and the counts decide how each bundle is unloaded.
    if (m_loadedAssets) {
        for (const auto& [path, record] : *m_loadedAssets) {
            HandleRef<AssetObject> handle = record->asset();
            AssetObject::Delete(handle);
        }
        m_loadedAssets.reset();
    }
    CloseAssetBundles();
}

// Returns the record and the object picked from it. Both are null when nothing was found, and the
// record can come without an object when the asset holds none that fits. Exceptions are logged and
// not passed on, so a caller has to test the object.
std::pair<Shared<AssetObjectRef>, Ref<Object>> DefaultResources::Load(std::string_view filePath, const Type* type)
{
    const bool isSprite = type == &TypeOf<Sprite>();
    const std::string_view subName = isSprite ? StemOf(filePath) : std::string_view();
    Shared<AssetObjectRef> record;
    Ref<Object> object;
    // For a sprite the asset is searched by file name and type, as one image may hold several
    // objects; otherwise its main object is returned. A record whose asset is gone gives null.
    const auto pick = [&](const Shared<AssetObjectRef>& found) -> Ref<Object> {
        const AssetObject* asset = found && found->asset() ? found->asset().get() : nullptr;
        if (!asset) {
            return nullptr;
        }
        return subName.empty() ? asset->obj() : asset->FindObject(subName, type);
    };
    try {
        const AssetLoader::LoadParams params(filePath, type);
        const Type& loadType = params.type ? *params.type : TypeOf<Object>();
        std::string fullPath = params.fullPath;
        // Paths in the loader's default folder skip the bundles and go straight to the built-in
        // resources.
        if (!filePath.starts_with(AssetLoader::kDefaultFolder) && !fullPath.empty()) {
            if (!fullPath.starts_with("Assets/")) {
                // Brings relative paths to the form used as key and as bundle asset name:
                // "UI/icon.png" becomes "Assets/Resources/UI/icon.png".
                fullPath = std::string(kResourcesRoot) + fullPath;
            }
            // Bundles are tried only when this table exists; `LoadFromBundle` adds to it without a
            // check of its own and depends on this test.
            if (m_loadedAssets) {
                if (const Shared<AssetObjectRef>* found = m_loadedAssets->Find(fullPath)) {
                    record = *found;
                } else {
                    LoadFromBundle(fullPath, loadType, isSprite, record);
                }
                // A record ends the search even if no object fits it, so the built-in resources
                // are tried only when there is no record at all.
                if (record) {
                    object = pick(record);
                    if (!object) {
                        ULogFile::sharedInstance().LogError("AssetBundle.LoadAsset failed: '{0}' with type '{1}'",
                                                            fullPath, loadType.name());
                    }
                    return {record, object};
                }
                ULogFile::sharedInstance().LogError("AssetBundle.LoadAsset failed: '{0}' with type '{1}'", fullPath,
                                                    loadType.name());
            }
        }
        // Built-in resources are named without root folder and extension:
        // "Assets/Resources/UI/icon" becomes "UI/icon".
        const std::string resourcePath(RelateToResourcesPath(params.fullPathWithoutExt));
        AssetObject::Objects loaded;
        if (subName.empty()) {
            loaded.push_back(Resources::Load(resourcePath, loadType));
        } else {
            loaded = Resources::LoadAll(resourcePath, loadType);
        }
        // A failed single load has pushed a null, which must go before `empty` can tell whether
        // anything was loaded.
        std::erase(loaded, nullptr);
        const AssetOrigin origin{.loadPath = filePath,
                                 .loadType = &loadType,
                                 .loadFlags = AssetLoadFlag::StrongReferences,
                                 .fullAssetPath = fullPath};
        HandleRef<AssetObject> handle = loaded.empty() ? nullptr : AssetObject::New(std::move(loaded), origin);
        if (handle) {
            record = MakeShared<AssetObjectRef>(handle);
            handle->SetOwner(AssetObject::Owner::Scope_EngineWebRequest, this);
            object = pick(record);
            if (!fullPath.empty()) {
                if (!m_loadedAssets) {
                    m_loadedAssets.emplace();
                }
                m_loadedAssets->TryAdd(fullPath, record);
            }
        }
        if (!object) {
            ULogFile::sharedInstance().LogError("Resources.LoadAsset failed: '{0}' with type '{1}'", resourcePath,
                                                loadType.name());
        }
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
    }
    return {record, object};
}

// Delivers its result through `record`, which is what `Load` goes by, and leaves it untouched on
// failure. It uses a bundle that is already open and does not open or fetch one.
Ref<Object> DefaultResources::LoadFromBundle(const std::string& fullPath, const Type& type, bool isSprite,
                                             Shared<AssetObjectRef>& record)
{
    const Shared<BundleInfo> bundle = m_manifest ? m_manifest->Find(fullPath) : nullptr;
    const AssetBundleHolder* holder = bundle ? m_loadedBundles.Find(bundle->guid) : nullptr;
    if (!holder || !holder->bundle) {
        return nullptr;
    }
    // One cache object, made on first use, serves as the owner named in the bundle references
    // created here.
    if (!m_loadedCache) {
        m_loadedCache = std::make_unique<LoadedCache>();
        m_loadedCache->id = ID64(1);
    }
    AssetBundleRef reference{.guid = bundle->guid,
                             .flags = AssetBundleRef::FromBundleInfo(*bundle, nullptr),
                             .depGuids = bundle->depGuids,
                             .owner = HandleRef<IRefable>(m_loadedCache.get())};
    for (const uint64_t dependency : bundle->depGuids) {
        const Shared<BundleInfo> info = m_manifest->FindByGuid(dependency);
        // A dependency missing from the manifest still gets an entry, so that `depFlags` and
        // `depGuids` stay parallel.
        reference.depFlags.push_back(info ? AssetBundleRef::FromBundleInfo(*info, bundle.get()) : BundleRefFlags::None);
    }
    // Both callbacks capture `this`, so the reference must not be used after this object is gone.
    // `checkhash` is the mask that `RefBundle` returned for the same guids.
    reference.vtable = BundleRefVTable{
        .addRef = [this](uint64_t guid, std::span<const uint64_t> deps, BundleRefFlags, std::span<const BundleRefFlags>,
                         std::string_view) { return RefBundle(guid, deps); },
        .decRef = [this](uint64_t guid, std::span<const uint64_t> deps, BundleRefFlags, std::span<const BundleRefFlags>,
                         int32_t checkhash, std::string_view) { return UnrefBundle(guid, deps, checkhash); }};
    AssetObject::Objects loaded;
    if (isSprite) {
        loaded = holder->bundle->LoadWithSubAssets(fullPath, type);
    } else {
        loaded.push_back(holder->bundle->Load(fullPath, type));
    }
    std::erase(loaded, nullptr);
    if (loaded.empty()) {
        return nullptr;
    }
    const AssetOrigin origin{.loadPath = fullPath,
                             .loadType = &type,
                             .loadFlags = isSprite
                                              ? AssetLoadFlag::StrongReferences | AssetLoadFlag::LoadAssetWithSubAssets
                                              : AssetLoadFlag::StrongReferences,
                             .abRef = std::move(reference),
                             .fullAssetPath = fullPath};
    const HandleRef<AssetObject> handle = AssetObject::New(std::move(loaded), origin);
    if (!handle) {
        return nullptr;
    }
    record = MakeShared<AssetObjectRef>(handle);
    m_loadedAssets->TryAdd(fullPath, record);
    return handle->obj();
}

void DefaultResources::CloseAssetBundles(bool cleanCache)
{
    int32_t count = 0;
    for (const auto& [guid, holder] : m_loadedBundles) {
        if (holder.bundle) {
            // True is passed only for a bundle without counted references, so one still in use is
            // closed with false.
            holder.bundle->Unload(holder.refCount == 0);
            ++count;
        }
    }
    // From here on `ChangeRefCounts` finds no holder and returns 0 for any guid.
    m_loadedBundles.Clear();
    if (cleanCache) {
        ClearCache();
    }
    ULogFile::sharedInstance().Log("DefaultResources.CloseAssetBundles( clearCache : {0} ) -> unload count: {1}",
                                   cleanCache, count);
}

// True means that a cache folder was there and its removal raised no error; the boot then waits a
// frame before it goes on. The `error_code` overload makes an unreadable path count as no folder
// instead of throwing.
bool DefaultResources::ClearCache()
{
    const std::string folder = WWWLoaderImp::GetROOT();
    if (std::error_code error; !std::filesystem::is_directory(folder, error)) {
        return false;
    }
    ULogFile::sharedInstance().Log("Clear cache: {0}", folder);
    return Utils::PCall([&folder] { FileUtils::RemoveTree(folder, false); });
}

// Deletes the unpacked copies of the bundles in the package's own list, and does nothing to the
// folder when no list is loaded. Each removal has its own `PCall`, so one locked file does not
// keep the rest. The number logged is that of the names listed, not of the files removed.
void DefaultResources::CleanBundlesByInfo() const
{
    ULogFile::sharedInstance().Log("pkg0 bundleinfo clear, begin");
    const std::string folder = ProjectPath::persistentDataPath_StreamingAssets() + "/AssetBundles/";
    const std::vector<std::string> names = m_bundleInfoList ? m_bundleInfoList->files() : std::vector<std::string>();
    for (const std::string& name : names) {
        if (Files::IsSafeRelativeName(name)) {
            Utils::PCall([&] { std::filesystem::remove(folder + name + ".ab"); });
        }
    }
    ULogFile::sharedInstance().Log("pkg0 bundleinfo clear, done {0}", names.size());
}

// Starts a download for each entry with a text value and returns without waiting; `PollPreloader`
// or `FinishPreloading` opens the results.
void DefaultResources::PreloadFromManifest(std::string_view jsonText)
{
    const Value manifest = Json::Parse(jsonText);
    for (const auto& [assetPath, file] : manifest.AsMap()) {
        if (!file.isString()) {
            continue;
        }
        const std::string url = StringUtils::CombinePath(GetStreamingAssetsURL(), "PreloadBundles", file.AsString());
        m_preloaders.Set(assetPath, {.pathOrUrl = url, .request = SimpleDownloader::StartDownloadFile(url)});
        if (assetPath.starts_with(kDefaultResourcesRoot)) {
            const std::string resource = assetPath.substr(kResourcesRoot.size());
            // Lets a default asset be found by its resource name:
            // "Assets/Resources/Default/UI/Logo.png" is stored under "Default/UI/Logo".
            m_resPathToAssetPath.Set(resource.substr(0, resource.rfind('.')), assetPath);
        }
    }
}

// Does not wait: downloads that have arrived are opened, and those still running are given up
// along with their requests.
void DefaultResources::FinishPreloading()
{
    for (auto& [assetPath, holder] : m_preloaders) {
        EndRequest(holder);
    }
}

// Null means that the asset has no preloader. Otherwise the holder's `isPending` tells a download
// still running from one that has ended, and a null `bundle` after that means it failed.
const DefaultResources::AssetBundleHolder* DefaultResources::PollPreloader(std::string_view assetPath)
{
    AssetBundleHolder* holder = m_preloaders.Find(assetPath);
    if (holder && !holder->isPending()) {
        EndRequest(*holder);
    }
    return holder;
}

void DefaultResources::ReleasePreloaders()
{
    for (const auto& [assetPath, holder] : m_preloaders) {
        if (holder.bundle) {
            holder.bundle->Unload(false);
        }
    }
    m_preloaders.Clear();
}

// Fetches a package in the background and opens it on arrival. A negative `retry` stands for
// `RetryCount`; with 2 there are at most three attempts, each a new call with one fewer left.
void DefaultResources::StartExpasionPackageDownloading(std::string pkgName, std::string pathOrUrl, int32_t retry)
{
    const int32_t retriesLeft = retry < 0 ? RetryCount : retry;
    ULogFile::sharedInstance().Log("WWW Load: '{0}', retry = {1}", pathOrUrl, retriesLeft);
    const Shared<HttpRequest> request = SimpleDownloader::StartDownloadFile(pathOrUrl);
    m_exPackageDownloadingTaskIds.push_back(DeferredActionQueue::PostTask(this, [this, request, pkgName, retriesLeft] {
        if (!request->isDone()) {
            // Repeats on every poll that falls in a second divisible by ten, and only while
            // debugging is enabled.
            if (UDebug::enabled() && Utils::GetSystemTicksSec() % kDefaultResourcesReminderSeconds == 0) {
                ULogFile::sharedInstance().Log("Expasion package '{0}' is downloading...", pkgName);
            }
            return false;
        }
        if (request->response().succeeded()) {
            StreamingAssetsPackage::OpenExPackage(pkgName, request->response().body);
        } else if (retriesLeft > 0) {
            // The new attempt records its own task before this one reports that it is done, so
            // `IsExpasionPackageDownloading` sees no gap between the two.
            StartExpasionPackageDownloading(pkgName, request->options().url, retriesLeft - 1);
        }
        return true;
    }));
}

// Drops the ids of ended tasks before it answers, so the list does not grow with finished
// downloads.
bool DefaultResources::IsExpasionPackageDownloading()
{
    std::erase_if(m_exPackageDownloadingTaskIds, [](ID64 id) { return DeferredActionQueue::IsAlive(id) != true; });
    return !m_exPackageDownloadingTaskIds.empty();
}

} // namespace Launcher
