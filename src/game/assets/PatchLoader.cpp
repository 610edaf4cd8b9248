/*
 * Finds out where a bundle's file is and makes it readable from disk. SetupPkgReader opens a
 * reader where the package is an archive; OnBundlePreloadTask then unpacks a missing file through
 * it, or points to the package's folder. The readiness checks ask the downloaded list first, then
 * the disk, then the package's own list, and build up from bundle to asset to level. The reader
 * and the downloaded list lie in g_state and are reached through its lock.
 */
#include "game/assets/PatchLoader.h"

#include "engine/core/Application.h"
#include "game/assets/PackageZipReader.h"
#include "game/assets/SceneLoader.h"
#include "game/tables/Maps.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/threads/RunState.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "launcher/bundles/BundleInfoList.h"
#include "launcher/bundles/DefaultResources.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace TansyGame::PatchLoader {

using namespace OrvenKit;

namespace {

struct PatchLoaderState {
    Shared<PackageZipReader> zipReader;
    std::optional<BundleInfos> patchBundleMD5;
};

RunState<PatchLoaderState> g_state;

void LogInfo(const auto&... message)
{
    ULogFile::sharedInstance().Log("[PatchLoader] {0}", StringUtils::FormatFast(message...));
}

void LogError(const auto&... message)
{
    ULogFile::sharedInstance().LogError("[PatchLoader] {0}", StringUtils::FormatFast(message...));
}

bool FileExists(const std::string& path)
{
    // The error_code overload answers false for a path that cannot be examined, instead of
    // throwing.
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

std::string BundleRoot()
{
    return ProjectPath::persistentDataPath_StreamingAssets() + "/AssetBundles";
}

/// Empty where the package's files lie in a folder.
std::string FindArchive()
{
    const DeviceProfile& device = Application::profile();
    if (device.isEditor) {
        const std::string archive = ProjectPath::streamingAssetsPath() + ".zip";
        return FileExists(archive) ? archive : "";
    }
    if (device.platform != Platform::Android) {
        return "";
    }
    // For a data path ending in base.apk this looks for split_mainassets.apk beside it; without
    // one, base.apk itself is the archive.
    const std::string split = Text::Replace(ProjectPath::dataPath(), "base.apk", "split_mainassets.apk");
    return FileExists(split) ? split : ProjectPath::dataPath();
}

/// Whether the package's files lie in a folder of their own, where a bundle that has not been downloaded is read.
bool HasPackageFolder()
{
    const DeviceProfile& device = Application::profile();
    return device.isEditor || (device.platform != Platform::Android && device.platform != Platform::Web);
}

std::string PreparePackageFile(const std::string& path)
{
    // The local copy keeps the reader alive if ClosePkgReader runs meanwhile, and g_state is not
    // locked during the extraction.
    if (const Shared<PackageZipReader> reader = zipReader()) {
        const std::filesystem::path file(path);
        // A disk that is full or cannot be written leaves the bundle in the package, which is read from there.
        if (!reader->Unzip(file.filename(), file.parent_path())) {
            ULogFile::sharedInstance().LogWarning(kUnzipFailedLine, file.filename().string(),
                                                  file.parent_path().string());
        }
        return path;
    }
    if (!HasPackageFolder()) {
        return path;
    }
    // Swaps the root and keeps the rest of the path, so the bundle is read in place and nothing is
    // copied.
    return Text::Replace(path, ProjectPath::persistentDataPath_StreamingAssets(), ProjectPath::streamingAssetsPath());
}

std::optional<bool> IsLatestDownload(std::string_view id)
{
    // The lock lasts through the lookup, as MoveBundleInfos may replace the list that found points
    // into.
    const auto state = g_state.Lock();
    if (!state->patchBundleMD5) {
        return std::nullopt;
    }
    const auto found = state->patchBundleMD5->find(id);
    return found != state->patchBundleMD5->end() ? std::optional(found->second.latest) : std::nullopt;
}

} // namespace

bool SetupPkgReader()
{
    if (zipReader()) {
        return false;
    }
    if (ABMApi::loaded()) {
        UDebug::Ensure(Application::profile().isEditor || ABMApi::GetAssetBundleRootPath() == BundleRoot());
        LogInfo("ABMApi root path: {0}", BundleRoot());
    }
    const std::string archive = FindArchive();
    if (!archive.empty()) {
        // With this folder, the file x.ab is looked up as assets/AssetBundles/x.ab.
        g_state.Lock()->zipReader = MakeShared<PackageZipReader>(archive, "assets/AssetBundles/");
    }
    return !archive.empty();
}

bool ClosePkgReader()
{
    return std::exchange(g_state.Lock()->zipReader, nullptr) != nullptr;
}

Shared<PackageZipReader> zipReader()
{
    return g_state.Lock()->zipReader;
}

std::string OnBundlePreloadTask(const std::string& path, bool /*syncRequest*/)
{
    if (FileExists(path)) {
        return path;
    }
    // Holds the original path from the start, to have an answer if PreparePackageFile is left by
    // an exception.
    std::string prepared = path;
    Utils::PCall([&] { prepared = PreparePackageFile(path); });
    if (!FileExists(prepared)) {
        LogInfo("包内无资源 {0}, 原始路径 {1}", prepared, path);
    }
    return prepared;
}

void MoveBundleInfos(BundleInfos infos)
{
    g_state.Lock()->patchBundleMD5 = std::move(infos);
}

bool isAppDownloadable()
{
    return g_state.Lock()->patchBundleMD5.has_value();
}

bool CheckBundleIsReady(std::string_view id, bool* useBuiltinFile)
{
    if (useBuiltinFile != nullptr) {
        *useBuiltinFile = false;
    }
    // Tests whether the list knows the bundle, not the value: an entry that is not the latest
    // answers false here, even with a file on disk.
    if (const std::optional<bool> isLatest = IsLatestDownload(id)) {
        return *isLatest;
    }
    if (FileExists(StringUtils::Format("{0}/{1}.ab", BundleRoot(), id))) {
        return true;
    }
    using Launcher::DefaultResources;
    const auto packaged = DefaultResources::valid() ? DefaultResources::sharedInstance()->bundleInfoList() : nullptr;
    const bool isPackaged = packaged && packaged->Get(id);
    if (useBuiltinFile != nullptr) {
        *useBuiltinFile = isPackaged;
    }
    // The one place where useBuiltinFile can become true: the bundle is neither in the downloaded
    // list nor on disk, but the package lists it.
    return isPackaged;
}

bool CheckAssetIsReady(std::string_view assetPath)
{
    if (!ABMApi::loaded()) {
        return false;
    }
    std::vector<std::string> bundles;
    ABMApi::GetAssetBundleDependencies(assetPath, bundles);
    // Stops at the first bundle that is not ready; an empty list counts as ready.
    return std::ranges::all_of(bundles, [](const std::string& id) { return CheckBundleIsReady(id); });
}

bool CheckLevelAssetIsReady(int32_t mapId)
{
    const DBConfig::Row<DBConfig::Maps> map = DBConfig::Maps::Get(mapId);
    // A map id without a row answers false before Mapres is read.
    return map && CheckAssetIsReady(SceneLoader::GetLevelFullPath(map->Mapres));
}

} // namespace TansyGame::PatchLoader
