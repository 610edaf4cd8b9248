/*
 * Loads the manifest of the script-data bundles, caches opened bundles by guid and counts the
 * references to them. `LoadManifest` sets the manifest and the bundles' folder together.
 * `MakeBundleRef` hands out references whose vtable leads back to `AddReferences` on the shared
 * instance, and an item may be collected once its count is back at 0. `Close` empties the cache
 * and voids those references, while `OnUninitialize` also drops the manifest.
 */
#include "kit/core/assets/bundles/ScriptDataLoader.h"

#include "engine/assets/Bundle.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "kit/base/data/Veakref.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/core/assets/AssetRootText.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"
#include "kit/core/assets/loading/AssetPaths.h"

#include <utility>

namespace OrvenKit {

namespace {

constexpr int32_t kScriptDataLoaderSweepIntervalMS = 10000;
constexpr size_t kHashBits = 32;

} // namespace

ScriptDataLoader::ScriptDataLoader() : m_abCache(CacheOptions()) {}

ScriptDataLoader::Cache::Options ScriptDataLoader::CacheOptions()
{
    const auto release = [](Shared<AssetBundleItem>& item) {
        // Only closing drops a bundle that is still referenced.
        if (item->ab) {
            // True at a count of 0, so the bundle's objects go with it; false while references
            // remain, so their objects live on.
            item->ab->Unload(item->refCount <= 0);
        }
    };
    const auto collectable = [](const Shared<AssetBundleItem>& item) {
        // An item without a bundle may be collected whatever its count, as there is nothing to
        // unload.
        return item->ab && item->refCount > 0 ? DataCacheCollectableFlag::No : DataCacheCollectableFlag::Yes;
    };
    return {
        .sweepIntervalMS = kScriptDataLoaderSweepIntervalMS, .valueReleaser = release, .collectableFunc = collectable};
}

std::string ScriptDataLoader::GetAssetBuildTarget()
{
    const std::string path = ProjectPath::GetAssetRoot() + "/AssetBundles/DefaultAssetBundleManifest.json";
    std::string target;
    if (Files::Exists(path)) {
        // A manifest that names no target gives an empty string, and `LoadManifest` then goes
        // straight to the running platform's folder.
        Utils::PCall([&] { target = Json::Parse(Files::ReadText(path))["header"]["target"].StringOr(""); });
    }
    return target;
}

bool ScriptDataLoader::LoadManifest()
{
    LogFile& log = ULogFile::sharedInstance();
    if (m_manifest) {
        log.Log("ScriptData manifest is already loaded.");
        return true;
    }
    Utils::PCall([&] {
        std::string path;
        // Three outcomes: no value when there is no manifest, false when one would not load, true
        // when it is in place. Only no value lets the running platform's folder be tried, so a
        // broken manifest of the build target is logged as failed and not passed over.
        std::optional<bool> isRead;
        if (const std::string target = EngineUtils::isEditor() ? GetAssetBuildTarget() : ""; !target.empty()) {
            isRead = LoadManifestOf(target, path);
        }
        if (!isRead.has_value()) {
            isRead = LoadManifestOf(AssetLoader::GetRuntimePlatformAssetGroup(EngineUtils::platform()), path);
        }
        if (isRead.value_or(false)) {
            log.Log("ScriptDataLoader load manifest: '{0}'", path);
        } else if (isRead.has_value()) {
            log.Log("ScriptDataLoader.LoadManifest: '{0}' failed.", path);
        } else if (!std::exchange(m_toldNoScriptData, true)) {
            log.Log("ScriptDataLoader: the package has no script data ('{0}').", path);
        }
    });
    return m_manifest != nullptr;
}

std::optional<bool> ScriptDataLoader::LoadManifestOf(std::string_view target, std::string& manifestPath)
{
    const std::string folder = StringUtils::Format("{0}/ScriptData/{1}/", ProjectPath::GetAssetRoot(), target);
    manifestPath = folder + "AssetBundleManifest.json";
    const AssetRootText file = AssetRootText::Read(manifestPath);
    // Empty text counts as "no manifest" only when it comes from the package; from elsewhere it
    // goes on to `LoadFromText`.
    if (file.fromPackage && file.text.empty()) {
        return std::nullopt;
    }
    // Built aside and put in place only once it has loaded, so a failure leaves `m_manifest` and
    // `m_abFileRoot` as they were.
    const auto manifest = MakeShared<AssetBundleManifest>();
    if (!manifest->LoadFromText(file.text, file.source)) {
        return false;
    }
    for (const Shared<BundleInfo>& bundle : manifest->bundles()) {
        bundle->fromStream = file.fromPackage;
    }
    m_manifest = manifest;
    // For a target `X` this is `ScriptData/X/` inside the package, or else the full folder under
    // the asset root.
    m_abFileRoot = file.fromPackage ? StringUtils::Format("ScriptData/{0}/", target) : folder;
    return true;
}

bool ScriptDataLoader::ReloadManifest()
{
    return m_manifest && m_manifest->Reload();
}

void ScriptDataLoader::Sweep(bool force)
{
    if (m_abCache.Count() > 0) {
        m_abCache.Sweep(force ? DataCacheSweepLevel::ForceCollect : DataCacheSweepLevel::Default);
    }
}

bool ScriptDataLoader::Close()
{
    try {
        m_abCache.Clear();
        Veakref::Delete(m_abCacheRef);
        return true;
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
        return false;
    }
}

void ScriptDataLoader::OnUninitialize()
{
    // `Close` catches standard exceptions and returns false, so the manifest and folder are
    // dropped even then.
    Close();
    m_manifest = nullptr;
    m_abFileRoot.clear();
}

bool ScriptDataLoader::AddBundle(uint64_t guid, Ref<Bundle> bundle)
{
    return m_abCache.Add(guid, MakeShared<AssetBundleItem>(bundle));
}

AssetBundleRef ScriptDataLoader::MakeBundleRef(const BundleInfo& bundle)
{
    // Neither function captures the loader; each looks up the shared instance when it is called.
    const auto addRef = [](uint64_t guid, auto depGuids, auto, auto, auto) {
        return sharedInstance().AddReferences(guid, depGuids, 1);
    };
    const auto decRef = [](uint64_t guid, auto depGuids, auto, auto, int32_t checkhash, auto) {
        // `isLoaded` is asked first, so a late release does not reach for a loader that is gone.
        // The hash must equal the one from taking, which holds when the same bundles are found in
        // the cache both times.
        return isLoaded() && UDebug::Ensure(sharedInstance().AddReferences(guid, depGuids, -1) == checkhash,
                                            "UnrefBundle hash error!");
    };
    // The references share one owner, made on first need and made anew after `Close` has deleted
    // it.
    if (!m_abCacheRef) {
        m_abCacheRef = Veakref::Alloc(true);
    }
    return {.guid = bundle.guid,
            .depGuids = bundle.depGuids,
            .owner = m_abCacheRef,
            .vtable = BundleRefVTable{addRef, decRef}};
}

int32_t ScriptDataLoader::AddReferences(uint64_t guid, std::span<const uint64_t> depGuids, int32_t count)
{
    uint32_t hash = 0;
    // Place 0 is the bundle and place i + 1 is dependency i. If the bundle and the second of two
    // dependencies are cached, bits 0 and 2 are set and the hash is 5. Bits are reused from place
    // 32 on, so dependency 31 shares bit 0 with the bundle.
    for (size_t place = 0; place <= depGuids.size(); ++place) {
        const uint64_t wanted = place == 0 ? guid : depGuids[place - 1];
        // A guid of 0, or one that is not cached, is passed over: nothing is counted and its place
        // sets no bit.
        if (const Shared<AssetBundleItem> item = wanted != 0 ? m_abCache.Get(wanted, false) : nullptr) {
            item->refCount += count;
            hash |= 1U << (place % kHashBits);
        }
    }
    // Only now, so that it cannot drop a dependency which was about to be referenced.
    m_abCache.Sweep();
    return static_cast<int32_t>(hash);
}

} // namespace OrvenKit
