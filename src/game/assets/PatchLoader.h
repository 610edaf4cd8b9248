#pragma once

#include "engine/core/Shared.h"
#include "engine/core/Text.h"

#include <map>
#include <string>
#include <string_view>

namespace TansyGame {
class PackageZipReader;
}

/// Tells the bundle library where a bundle's file is. One that has not been downloaded comes from the application
/// package: on Android it is extracted when it is first needed, and elsewhere it is read where it lies.
namespace TansyGame::PatchLoader {

/// The warning of a bundle that cannot be taken out of the package, with its file and the folder; it is then read from
/// the package.
inline constexpr std::string_view kUnzipFailedLine = "[PatchLoader] ZIP 解压文件失败 {0} -> {1}";

struct PatchRuntimeInfo {
    /// The local copy is the latest.
    bool latest = false;
    bool tryFailed = false;
};

using BundleInfos = std::map<std::string, PatchRuntimeInfo, Engine::Text::CaseBlindLess>;

/// Whether it has opened an archive. To be called once the bundle library has loaded.
bool SetupPkgReader();
bool ClosePkgReader();
/// Null on a platform without an archive.
Engine::Shared<PackageZipReader> zipReader();

/// The file to open a bundle from. Runs on the library's workers.
std::string OnBundlePreloadTask(const std::string& path, bool syncRequest);

/// For an application that downloads bundles as it needs them: what it knows of each, by id.
void MoveBundleInfos(BundleInfos infos);
bool isAppDownloadable();

/// Whether it can be loaded without a download. Main thread only.
bool CheckBundleIsReady(std::string_view id, bool* useBuiltinFile = nullptr);
bool CheckAssetIsReady(std::string_view assetPath);
bool CheckLevelAssetIsReady(int32_t mapId);

} // namespace TansyGame::PatchLoader
