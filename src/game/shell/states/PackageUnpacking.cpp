/*
 * Unpacks the package in passes: a scan that only measures, a wait until there is room, the
 * extraction of the loose files, and last the version file by itself. The measured totals and the
 * current file sit in one locked record, which the unzip callbacks write and progress() copies
 * out, so another thread can follow the work.
 */
#include "game/shell/states/PackageUnpacking.h"

#include "engine/core/Dispatcher.h"
#include "game/Game.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/threads/RunState.h"
#include "kit/core/native/UnzipHelper.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace TansyGame::PackageUnpacking {

using namespace NativeCore;

namespace {

// Used when the scan counts no files, so that the space check is not asked about a count of zero.
constexpr int32_t kAssumedFileCount = 1000;
constexpr std::chrono::seconds kSpacePollInterval(1);

RunState<Progress> g_progress;

std::string MarkerEntry()
{
    return StringUtils::Format("assets/{0}", ProjectPath::VERSION_FILENAME);
}

/// Bundles stay in the package until they are needed.
UnzipHelper::UnzipArgs LooseFiles()
{
    UnzipHelper::UnzipArgs args;
    args.srcDirs = {"assets"};
    // The last pattern keeps the version file out of the bulk extraction, so a run that stops
    // halfway has not written the marker.
    args.excludeDirs = {"assets/RemoteConsole/*", "assets/AssetBundles/*.ab", "assets/Audio/*", "assets/bin/*",
                        MarkerEntry() + "*"};
    args.useSubUnzipPath = true;
    return args;
}

Progress Measure(const std::string& package, const std::string& outPath)
{
    UnzipHelper::UnzipArgs args = LooseFiles();
    args.scanOnly = true;
    const UnzipHelper::UnzipResult scan = UnzipHelper::Unzip(package, outPath, args);
    return {0, scan.fileCount > 0 ? scan.fileCount : kAssumedFileCount, scan.totalBytes, {}};
}

bool WaitForSpace(const SpaceCheck& hasSpace, const Progress& needed)
{
    while (hasSpace && !hasSpace(needed.fileCount, needed.totalBytes)) {
        // Waiting on the main thread would freeze the application, so there a refusal fails at
        // once; on a worker the wait also ends when the dispatcher stops.
        if (Dispatcher::IsMainThread() || Dispatcher::isStopping()) {
            return false;
        }
        std::this_thread::sleep_for(kSpacePollInterval);
    }
    return true;
}

bool ExtractLooseFiles(const std::string& package, const std::string& outPath)
{
    UnzipHelper::UnzipArgs args = LooseFiles();
    args.onProgress = [&outPath](const std::string& path, int32_t bytes) {
        const auto progress = g_progress.Lock();
        // The floor of 1 avoids a division by zero when the scan measured no bytes.
        const auto total = static_cast<float>(std::max<int64_t>(progress->totalBytes, 1));
        progress->value = std::clamp(static_cast<float>(bytes) / total, 0.0F, 1.0F);
        // Cuts off the target folder and the separator after it: with outPath "/data",
        // "/data/lib/a" is cut at 6 and gives "lib/a". The minimum keeps substr from throwing on a
        // shorter path.
        progress->fileName = path.substr(std::min(path.size(), outPath.size() + 1));
    };
    args.onEnd = [] {
        const auto progress = g_progress.Lock();
        progress->value = 1;
        progress->fileName.clear();
    };
    const UnzipHelper::UnzipResult result = UnzipHelper::Unzip(package, outPath, args, true);
    ULogFile::sharedInstance().Log(
        "ExtractZipFile[C] done: error = {0}, count = {1}, totalBytes = {2}, totalWroteBytes = {3}", result.error,
        result.fileCount, result.totalBytes, result.totalWroteBytes);
    return result.error == 0;
}

} // namespace

Progress progress()
{
    // The copy is made while the lock is held, so a caller sees values that belong together.
    return *g_progress.Lock();
}

bool UnpackFromAPK(const std::string& package, const std::string& outPath, const SpaceCheck& hasSpace)
{
    std::error_code ignored;
    ULogFile::sharedInstance().Log("ExtractZipFile: '{0}', exists = {1}", package,
                                   std::filesystem::exists(package, ignored));
    const Progress start = Measure(package, outPath);
    *g_progress.Lock() = start;
    // The chain stops at the first failure, which is what keeps the version file from being
    // written after a refused wait or a failed extraction.
    return WaitForSpace(hasSpace, start) && ExtractLooseFiles(package, outPath) &&
           UnzipHelper::UnzipFile(UnzipHelper::ZipOpen(package), MarkerEntry(), outPath, true) >= 0;
}

} // namespace TansyGame::PackageUnpacking
