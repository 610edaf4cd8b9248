/*
 * Finds and loads the bundle manifest, then answers lookups from it. LoadManifest tries the
 * candidate paths in turn through TryManifest, which puts a fresh object in m_manifest for each;
 * the first that loads settles the root path and warms up the file cache. The lookups by path or
 * guid and both GetDependencies read that same m_manifest, and find nothing while it is null.
 */
#include "dynamo/bundles/AssetBundleManager.h"

#include "dynamo/common/Diagnostics.h"
#include "dynamo/common/Settings.h"
#include "dynamo/files/BundleFileCache.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"

#include <set>

namespace Dynamo {
namespace {

constexpr char kBundleFolder[] = "AssetBundles";

// The list is in order of trial. With debugInfo set and a fullPath of "x.json" it is x.json,
// AssetBundleManifest_Debug.json, AssetBundleManifest.json, so a fullPath that does not load still
// falls back to the defaults.
std::vector<std::string> ManifestCandidates(std::string_view fullPath, bool debugInfo)
{
    const std::string folder = IsWebPlayer() || EngineUtils::isEditor()
                                   ? AssetBundleManager::GetBundleRootPath()
                                   : ProjectPath::GetAssetRoot() + "/" + kBundleFolder;
    std::vector<std::string> paths = {folder + "/AssetBundleManifest.json", folder + "/AssetBundleManifest_Debug.json"};
    if (debugInfo) {
        std::ranges::reverse(paths);
    }
    if (!fullPath.empty()) {
        paths.emplace(paths.begin(), fullPath);
    }
    return paths;
}

} // namespace

std::string AssetBundleManager::GetBundleRootPath()
{
    const bool readsPackagedFolder =
        IsWebPlayer() || (EngineUtils::isEditor() && EngineUtils::platform() != Platform::Android);
    return (readsPackagedFolder ? ProjectPath::streamingAssetsPath()
                                : ProjectPath::persistentDataPath_StreamingAssets()) +
           "/" + kBundleFolder;
}

bool AssetBundleManager::LoadManifest(std::string_view fullPath, bool removeDefaultBundleDependencies)
{
    const bool debugInfo = EngineUtils::isEditor() || Application::profile().isDebugBuild;
    const auto loads = [&](const std::string& path) {
        return TryManifest(path, removeDefaultBundleDependencies, debugInfo);
    };
    // The search stops at the first path that loads; going on would replace the good m_manifest
    // with the next attempt's.
    if (std::ranges::none_of(ManifestCandidates(fullPath, debugInfo), loads)) {
        return false;
    }
    // With a package loaded in the web player the root is the bare folder name, the same prefix
    // that TryManifest uses for paths inside the package.
    m_bundles.rootPath =
        IsWebPlayer() && StreamingAssetsLoader::IsPackageLoaded() ? kBundleFolder : GetBundleRootPath();
    // A manifest with an empty target still counts as loaded: the method returns true, but m_valid
    // becomes false.
    m_valid = !m_manifest->target().empty();
    ULogFile::sharedInstance().Log("ABM: root path: {0}, target: {1}", m_bundles.rootPath, m_manifest->target());
    Service<BundleFileCache>().Warmup(*m_manifest);
    return true;
}

bool AssetBundleManager::TryManifest(const std::string& path, bool removeDefaultBundleDependencies, bool debugInfo)
{
    ULogFile::sharedInstance().Log("ABM: LoadManifest: {0}", path);
    m_manifest = MakeShared<AssetBundleManifest>();
    bool isLoaded = false;
    // If Load throws, isLoaded keeps its false, so an unreadable file is handled like an absent
    // one and the package gets its turn.
    Utils::PCall([&] { isLoaded = m_manifest->Load(path, removeDefaultBundleDependencies, debugInfo); });
    if (isLoaded || !StreamingAssetsLoader::IsPackageLoaded()) {
        return isLoaded;
    }
    // Only the file name is kept: "/data/x.json" is looked up in the package as
    // "AssetBundles/x.json".
    const std::string packagePath = std::string(kBundleFolder).append("/").append(FileNameOf(path));
    const StreamingAssetsLoader::PackageFile file = StreamingAssetsLoader::OpenPackageFileStream(packagePath);
    return file && m_manifest->LoadFromText(StreamingAssetsLoader::ReadStringFromUTF8Stream(*file.stream), packagePath,
                                            removeDefaultBundleDependencies, debugInfo);
}

Shared<BundleInfo> AssetBundleManager::FindBundle(std::string_view assetPath) const
{
    return m_manifest ? m_manifest->Find(assetPath) : nullptr;
}

Shared<BundleInfo> AssetBundleManager::FindBundle(uint64_t guid) const
{
    return m_manifest && guid != 0 ? m_manifest->FindByGuid(guid) : nullptr;
}

bool AssetBundleManager::SetAssetBundleMetaFlags(uint64_t guid, BundleFlags flags, int32_t initGCGen)
{
    const Shared<BundleInfo> info = FindBundle(guid);
    if (!info) {
        return false;
    }
    // The flags are replaced as a whole, not merged, so a caller must pass the ones it wants to
    // keep. A negative initGCGen leaves the stored value alone.
    info->flags = flags;
    if (initGCGen >= 0) {
        info->initGCGen = initGCGen;
    }
    return true;
}

// The asset's own bundle comes first and is counted, so a bundle with two dependencies gives 3,
// and 0 can only mean that no bundle was found.
int32_t AssetBundleManager::GetDependencies(std::string_view assetPath, std::vector<std::string>& bundleIds) const
{
    bundleIds.clear();
    if (const Shared<BundleInfo> info = FindBundle(assetPath)) {
        bundleIds.push_back(info->id);
        for (const Weak<BundleInfo>& dependency : info->deps) {
            bundleIds.push_back(dependency->id);
        }
    }
    return static_cast<int32_t>(bundleIds.size());
}

std::vector<std::string> AssetBundleManager::GetDependencies(std::span<const std::string> assetPaths) const
{
    std::vector<std::string> allIds;
    std::set<std::string> seen;
    std::string missing;
    std::vector<std::string> ids;
    for (const std::string& path : assetPaths) {
        if (GetDependencies(path, ids) == 0) {
            missing += StringUtils::FormatFast("bundle not found for asset: {0}\n", path);
        }
        // An id is copied only when its insertion into the set is new, which keeps the order of
        // first appearance: {a, c} followed by {b, c} gives a, c, b.
        std::ranges::copy_if(ids, std::back_inserter(allIds),
                             [&](const std::string& id) { return seen.insert(id).second; });
    }
    // Without a manifest every path would be listed as missing, so nothing is logged then.
    if (m_manifest && !missing.empty()) {
        ULogFile::sharedInstance().Log(missing);
    }
    return allIds;
}

} // namespace Dynamo
