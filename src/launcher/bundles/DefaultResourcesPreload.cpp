/*
 * Brings the default bundles into memory at boot, as a chain of coroutines on one DefaultResources
 * object. Preload awaits the manifest, then the bundle list, then the bundles, and the order
 * matters: LoadBundles walks m_manifest, and LoadBatch takes the expected sizes and digests from
 * m_bundleInfoList. A step reports a failure by throwing, and Preload alone turns that into
 * m_status. Meanwhile the time fields feed elapsedTime and progress, which may be polled while the
 * chain runs.
 */
#include "engine/assets/Bundle.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"
#include "kit/core/locale/LocalPrefs.h"
#include "launcher/bundles/DefaultResources.h"
#include "launcher/bundles/StreamingAssetsPackage.h"
#include "launcher/bundles/WWWLoaderImp.h"

#include <algorithm>
#include <cmath>
#include <list>

namespace Launcher {

namespace {

// Holds the seconds that an earlier successful preload took, which scales the progress of this
// one.
constexpr std::string_view kLoadingTimeKey = "DEFAULT_RESOURCES_LOADING_TIME";
constexpr float kUsualLoadingSeconds = 10;
constexpr size_t kBatchSize = 4;

/// Ends the preload, with a message for the log.
class PreloadFailure : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

// Shared by a coroutine and its caller, since a Routine hands back no value. After a read, path
// names the place that was tried last, which is what the log shows.
struct TextFile {
    std::string path;
    std::string text;
};

/// Reads a file of the bundle folder from the mounted archives, or else from the package.
Routine ReadPackagedText(std::string name, Shared<TextFile> file)
{
    // An archive may hold the manifest and still lack this file. The text then stays empty, and
    // the read below takes over.
    if (StreamingAssetsPackage::containsAssetBundle()) {
        file->path = "AssetBundles/" + name;
        file->text = AsText(StreamingAssetsLoader::ReadPackageFile(file->path));
    }
    if (file->text.empty()) {
        file->path = DefaultResources::GetBundleRootURL() + '/' + name;
        ULogFile::sharedInstance().Log("WWW Load: '{0}'", file->path);
        // OpenBundle is not called here, so this text is not copied into the bundle cache, and
        // text() answers from the request itself.
        const WWWLoaderImp loader(file->path);
        while (!loader.isDone()) {
            co_await NextFrame();
        }
        file->text = loader.text();
    }
}

std::vector<std::string> ManifestNames()
{
    // Both names are tried in turn, so the order is only a preference: a debug build or the editor
    // looks for the debug manifest first, and still falls back to the other one.
    std::vector<std::string> names{"DefaultAssetBundleManifest.json", "DefaultAssetBundleManifest_Debug.json"};
    if (Application::profile().isDebugBuild || Application::profile().isEditor) {
        std::ranges::reverse(names);
    }
    return names;
}

std::string UrlOf(const BundleInfo& bundle)
{
    // The shorter format ignores the third argument. With root R, id 12 and hash ab the URL is
    // R/12_ab.ab, or R/12.ab without a hash. The part after the last slash also names the cached
    // copy, so a new hash gives a new cache file.
    return StringUtils::Format(bundle.withFileHash() ? "{0}/{1}_{2}.ab" : "{0}/{1}.ab",
                               DefaultResources::GetBundleRootURL(), bundle.id, bundle.fileHash);
}

} // namespace

float DefaultResources::elapsedTime() const
{
    // The clock value is stored, not read here: it moves while LoadBatch waits and when the
    // preload ends, and stands still in between.
    return std::max(m_loadingNowTime - m_loadingStartTime, 0.0F);
}

float DefaultResources::progress() const
{
    // With 8 seconds expected, 4 elapsed give 0.5, and 12 are capped at 1. The usual time steps in
    // for a total that is not positive, which also avoids a division by zero.
    return std::min(elapsedTime() / (m_totalLoadingTime > 0 ? m_totalLoadingTime : kUsualLoadingSeconds), 1.0F);
}

Routine DefaultResources::Preload()
{
    m_totalLoadingTime = LocalPrefs::GetFloat(kLoadingTimeKey, kUsualLoadingSeconds);
    m_loadingStartTime = m_loadingNowTime = Time::realNow();
    // The cache of loaded assets exists from here on, empty, whether or not the preload succeeds.
    m_loadedAssets.emplace();
    // Raised for the whole preload. The Dispose below stands after the handlers, so that a failed
    // run gives the priority back too.
    auto priority = EngineUtils::BackgroundLoadingPriority::Push(LoadingPriority::High).first;
    ULogFile::sharedInstance().Log("DefaultResources: Preload start, root: '{0}'", GetBundleRootURL());

    // Whatever goes wrong, the status must change: the boot waits for that.
    Status outcome = Status::Failed;
    try {
        co_await LoadManifest();
        co_await LoadBundleInfoList();
        co_await LoadBundles();
        co_await EndOfFrame();
        outcome = Status::Loaded;
    } catch (const PreloadFailure& failure) {
        ULogFile::sharedInstance().LogError(failure.what());
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
    }

    priority.Dispose();
    // Set only after all steps have ended, so whoever sees Loaded finds the manifest and all its
    // bundles in place.
    m_status = outcome;
    m_loadingNowTime = Time::realNow();
    // The end time must be stored first, as elapsedTime reads it. The real duration then replaces
    // the estimate, so that progress comes to 1 once the preload is over.
    const float expected = std::exchange(m_totalLoadingTime, elapsedTime());
    if (outcome == Status::Loaded) {
        // Small drifts are not worth a write: after an estimate of 10 seconds, a run of 10.4
        // leaves the stored value alone, and one of 7.5 replaces it. A failed run stores nothing,
        // as its time says little about a full one.
        if (std::abs(elapsedTime() - expected) >= 1) {
            LocalPrefs::SetFloat(kLoadingTimeKey, elapsedTime());
            LocalPrefs::Save();
        }
        ULogFile::sharedInstance().Log("DefaultResources: Preload done.");
    }
}

Routine DefaultResources::LoadManifest()
{
    // For each name, the copy in the persistent data folder goes before the packaged one. The
    // first text that is not empty wins. When none is found, m_manifest stays unset and
    // LoadBundles ends the preload.
    for (const std::string& name : ManifestNames()) {
        const auto file = MakeShared<TextFile>();
        file->path = ProjectPath::persistentDataPath_StreamingAssets() + "/AssetBundles/" + name;
        file->text = AsText(Files::TryRead(file->path).value_or(Bytes()));
        if (file->text.empty()) {
            co_await ReadPackagedText(name, file);
        }
        if (!file->text.empty()) {
            m_manifest.emplace().LoadFromText(file->text, file->path);
            ULogFile::sharedInstance().Log("DefaultResources: AssetBundleManifest loaded: '{0}'", file->path);
            co_return;
        }
    }
}

Routine DefaultResources::LoadBundleInfoList()
{
    const auto file = MakeShared<TextFile>();
    co_await ReadPackagedText("BundleInfo.json", file);
    // The list is optional. Without it m_bundleInfoList stays null, and LoadBatch hands its
    // loaders a default record instead.
    if (!file->text.empty()) {
        const auto list = MakeShared<BundleInfoList>();
        list->Load(file->text);
        m_bundleInfoList = list;
        ULogFile::sharedInstance().Log("DefaultResources: BundleInfo.json loaded: '{0}', count: {1}", file->path,
                                       list->count());
    }
}

Routine DefaultResources::LoadBundles()
{
    if (!m_manifest) {
        throw PreloadFailure("Load default AssetBundleManifest failed!");
    }
    // Several assets may share a bundle. LoadBatch drops what is open already, so meeting a bundle
    // again costs no second read.
    for (const std::string& assetPath : m_manifest->allAssets()) {
        const Shared<BundleInfo> bundle = m_manifest->Find(assetPath);
        // Ten dependencies are read as 4, 4 and 2, which bounds the number of reads under way. All
        // of them are open before the bundle that needs them.
        for (size_t first = 0; first < bundle->deps.size(); first += kBatchSize) {
            std::vector<Shared<BundleInfo>> batch;
            for (size_t i = first; i < std::min(first + kBatchSize, bundle->deps.size()); ++i) {
                batch.push_back(bundle->deps[i].Lock());
            }
            co_await LoadBatch(std::move(batch));
        }
        co_await LoadBatch({bundle});
    }
}

/// Reads those that are not open yet side by side, and opens them in order.
Routine DefaultResources::LoadBatch(std::vector<Shared<BundleInfo>> bundles)
{
    // A list never moves its elements, so each loader stays at one address while its request runs,
    // and can be dropped from the front.
    std::list<WWWLoaderImp> loaders;
    std::erase_if(bundles, [this](const auto& bundle) { return m_loadedBundles.ContainsKey(bundle->guid); });
    for (const Shared<BundleInfo>& bundle : bundles) {
        loaders.emplace_back(UrlOf(*bundle),
                             m_bundleInfoList ? m_bundleInfoList->Get(bundle->id) : BundleInfoList::Info());
    }
    // Cached files count as done at once, so a batch that is wholly cached passes without waiting
    // a frame. The time is refreshed here to keep progress moving.
    while (!std::ranges::all_of(loaders, &WWWLoaderImp::isDone)) {
        m_loadingNowTime = Time::realNow();
        co_await EndOfFrame();
    }
    for (const Shared<BundleInfo>& bundle : bundles) {
        // The loaders were added in the order of the bundles, so the front one belongs to this
        // bundle. Popping it at the end of each turn keeps the two in step and frees its download
        // early.
        WWWLoaderImp& loader = loaders.front();
        const Ref<Bundle> opened = loader.OpenBundle();
        if (!opened) {
            // One bundle that does not open ends the whole preload. Those opened before it stay in
            // m_loadedBundles.
            throw PreloadFailure(StringUtils::Format("Load Bundle failed! path = {0}, encrypted = {1}", loader.url(),
                                                     HasFlag(bundle->flags, BundleFlags::Encrypted)));
        }
        m_loadedBundles.Set(bundle->guid, {.pathOrUrl = loader.url(), .bundle = opened});
        loaders.pop_front();
    }
}

} // namespace Launcher
