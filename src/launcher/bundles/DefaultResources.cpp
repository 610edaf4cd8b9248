#include "launcher/bundles/DefaultResources.h"

#include "engine/assets/Bundle.h"
#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/net/Url.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/FileUtils.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/text/PathText.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "launcher/bundles/StreamingAssetsPackage.h"
#include "launcher/bundles/WWWLoaderImp.h"
#include "launcher/net/SimpleDownloader.h"

namespace Launcher {

ENGINE_REGISTER(DefaultResources) {}

namespace {

constexpr std::string_view kResourcesRoot = "Assets/Resources/";
constexpr std::string_view kDefaultResourcesRoot = "Assets/Resources/Default/";
constexpr int32_t kReminderSeconds = 10;
constexpr size_t kMaskBits = 32;

/// Opens the bundle if its file has come, and gives up on it otherwise.
void EndRequest(DefaultResources::AssetBundleHolder& holder)
{
    const Shared<HttpRequest> request = std::exchange(holder.request, nullptr);
    if (request && request->response().succeeded()) {
        holder.bundle = Bundle::OpenMemory(request->response().body);
    }
}

} // namespace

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

int32_t DefaultResources::ChangeRefCounts(uint64_t guid, std::span<const uint64_t> depGuids, int32_t change)
{
    uint32_t mask = 0;
    for (size_t place = 0; place <= depGuids.size(); ++place) {
        const uint64_t id = place == 0 ? guid : depGuids[place - 1];
        if (AssetBundleHolder* holder = id == 0 ? nullptr : m_loadedBundles.Find(id)) {
            holder->refCount += change;
            mask |= 1U << place % kMaskBits;
        }
    }
    return static_cast<int32_t>(mask);
}

int32_t DefaultResources::RefBundle(uint64_t guid, std::span<const uint64_t> depGuids)
{
    return ChangeRefCounts(guid, depGuids, 1);
}

bool DefaultResources::UnrefBundle(uint64_t guid, std::span<const uint64_t> depGuids, int32_t expectedMask)
{
    return UDebug::Ensure(ChangeRefCounts(guid, depGuids, -1) == expectedMask, "UnrefBundle hash error!");
}

void DefaultResources::UnloadAll()
{
    FinishPreloading();
    // TODO(AssetObjectRef): delete the records of the assets that were loaded by path.
    CloseAssetBundles();
}

void DefaultResources::CloseAssetBundles(bool cleanCache)
{
    int32_t count = 0;
    for (const auto& [guid, holder] : m_loadedBundles) {
        if (holder.bundle) {
            holder.bundle->Unload(holder.refCount == 0);
            ++count;
        }
    }
    m_loadedBundles.Clear();
    if (cleanCache) {
        ClearCache();
    }
    ULogFile::sharedInstance().Log("DefaultResources.CloseAssetBundles( clearCache : {0} ) -> unload count: {1}",
                                   cleanCache, count);
}

bool DefaultResources::ClearCache()
{
    const std::string folder = WWWLoaderImp::GetROOT();
    if (std::error_code error; !std::filesystem::is_directory(folder, error)) {
        return false;
    }
    ULogFile::sharedInstance().Log("Clear cache: {0}", folder);
    return Utils::PCall([&folder] { FileUtils::RemoveTree(folder, false); });
}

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
            m_resPathToAssetPath.Set(resource.substr(0, resource.rfind('.')), assetPath);
        }
    }
}

void DefaultResources::FinishPreloading()
{
    for (auto& [assetPath, holder] : m_preloaders) {
        EndRequest(holder);
    }
}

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

void DefaultResources::StartExpasionPackageDownloading(std::string pkgName, std::string pathOrUrl, int32_t retry)
{
    const int32_t retriesLeft = retry < 0 ? RetryCount : retry;
    ULogFile::sharedInstance().Log("WWW Load: '{0}', retry = {1}", pathOrUrl, retriesLeft);
    const Shared<HttpRequest> request = SimpleDownloader::StartDownloadFile(pathOrUrl);
    m_exPackageDownloadingTaskIds.push_back(DeferredActionQueue::PostTask(this, [this, request, pkgName, retriesLeft] {
        if (!request->isDone()) {
            if (UDebug::enabled() && Utils::GetSystemTicksSec() % kReminderSeconds == 0) {
                ULogFile::sharedInstance().Log("Expasion package '{0}' is downloading...", pkgName);
            }
            return false;
        }
        if (request->response().succeeded()) {
            StreamingAssetsPackage::OpenExPackage(pkgName, request->response().body);
        } else if (retriesLeft > 0) {
            StartExpasionPackageDownloading(pkgName, request->options().url, retriesLeft - 1);
        }
        return true;
    }));
}

bool DefaultResources::IsExpasionPackageDownloading()
{
    std::erase_if(m_exPackageDownloadingTaskIds, [](ID64 id) { return DeferredActionQueue::IsAlive(id) != true; });
    return !m_exPackageDownloadingTaskIds.empty();
}

} // namespace Launcher
