/*
 * Decides whether start-up has to wait for a download of expansion packages, which only a small
 * internal debug build offers. `Poll()` is called until it returns true. The first call checks the
 * conditions and may start a countdown, and later calls only read the status kept by the console
 * commands. That shared status links the poll, the countdown and the cancelling, so a change to it
 * from any side takes effect at the next check.
 */
#include "game/shell/startup/ExpansionPackages.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/platform/Device.h"
#include "engine/platform/console/DebugConsole.h"
#include "game/Game.h"
#include "game/tools/console/ConsoleCommands.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/FileUtils.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/core/locale/LocalPrefs.h"
#include "launcher/bundles/BundleInfoList.h"
#include "launcher/bundles/DefaultResources.h"
#include "launcher/env/ApplicationWorkingEnv.h"
#include "launcher/env/BuildbotInfo.h"

#include <filesystem>

namespace TansyGame::ExpansionPackages {

namespace {

constexpr size_t kMaxDownloaderBundles = 19;
// 10 MiB, or 10485760 bytes, and the size must stay below it.
constexpr int64_t kMaxDownloaderBytes = int64_t{10} << 20;
constexpr int32_t kCountdownSeconds = 30;
constexpr std::string_view kDownloadCommand = "app.download.pkgx ?";

/// The console's `waitingForExpkgsStatus`, which its download ends.
enum class Status : int32_t { NotAsked = -1, Ended, Pending };

// The value is cast unchecked; in `Poll()` anything but -1 and 0 means waiting.
Status CurrentStatus()
{
    return static_cast<Status>(ConsoleCommands::waitingForExpkgsStatus());
}

void LogInDebugBuild(const auto&... message)
{
    if (Application::profile().isDebugBuild) {
        ULogFile::sharedInstance().Log(message...);
    }
}

size_t InstalledBundleCount()
{
    const std::string folder = ProjectPath::persistentDataPath_StreamingAssets() + "/AssetBundles";
    // A folder that does not exist yet counts as no bundles.
    return std::filesystem::is_directory(folder) ? FileUtils::GetFileList(folder, nullptr, true).size() : 0;
}

bool IsDownloader()
{
    const auto packaged = Launcher::DefaultResources::sharedInstance()->bundleInfoList();
    const size_t count = packaged ? static_cast<size_t>(packaged->count()) : 0;
    const int64_t size = packaged ? packaged->totalSize() : 0;
    // Without a bundle list the count is 0, which is never small. A package of 19 bundles and
    // 10485759 bytes still qualifies; a 20th bundle or one more byte rules it out.
    const bool isSmall = count >= 1 && count <= kMaxDownloaderBundles && size < kMaxDownloaderBytes;
    // Being the downloader switches debug mode on, which no host's answer may do to a release build.
    const bool isInternal =
        Application::profile().isDebugBuild && isSmall && Launcher::ApplicationWorkingEnv::IsInternalDevEnv();
    // The disk is searched only for an internal build. Once more than 19 files are installed, the
    // build no longer counts as a downloader, so the offer is not made again.
    const bool isDownloader = isInternal && InstalledBundleCount() <= kMaxDownloaderBundles;
    ULogFile::sharedInstance().Log("Internal: downloader = {0}, env = {1}, count = {2}, size = {3}", isDownloader,
                                   isInternal, count, StringUtils::FormatMemorySize(size));
    return isDownloader;
}

Routine DownloadAfterCountdown()
{
    // Counts from 30 down to 0 inclusive, so the command runs after 31 waits of a second.
    for (int32_t left = kCountdownSeconds; left >= 0; --left) {
        ULogFile::sharedInstance().Log("自动下载倒计时: {0}/s", left);
        co_await RealSeconds(1);
        // "app.download.cancel" ends the wait, and with it the download that the countdown would start.
        if (CurrentStatus() != Status::Pending) {
            co_return;
        }
    }
    // The download ends the wait however it ends.
    DebugConsole::Run(kDownloadCommand);
}

bool OfferDownload()
{
    ConsoleCommands::app_dbgmode(true);
    ConsoleCommands::app_showbuildbot();
    // Without a buildbot address there is no offer, and `Poll()` lets start-up go on. Debug mode
    // has been requested by then all the same.
    if (Launcher::BuildbotInfo::sharedInstance().buildbotIP.empty()) {
        return false;
    }
    Device::current().SetClipboard(kDownloadCommand);
    ULogFile::sharedInstance().Log(
        "可以尝试使用控制台命令下载扩展资源包: '{0}'\n若要取消下载，请输入控制台命令：'app.download.cancel'",
        kDownloadCommand);
    // Must be set before the next poll, which would otherwise make the offer again, and before the
    // countdown's first check, which stops on any other status.
    ConsoleCommands::SetWaitingForExpkgsStatus(static_cast<int32_t>(Status::Pending));
    Root::coro()->RunCoroutine(DownloadAfterCountdown(), Segment::LateUpdate);
    return true;
}

} // namespace

// True means that start-up may go on, false that it should ask again later.
bool Poll()
{
    if (const Status status = CurrentStatus(); status != Status::NotAsked) {
        if (status == Status::Ended) {
            LogInDebugBuild("The expansion packages downloading has been canceled.");
        }
        return status == Status::Ended;
    }
    if (LocalPrefs::HasKey("HasDevPkg_X")) {
        ULogFile::sharedInstance().Log("The expansion packages have downloaded already.");
        ConsoleCommands::app_showbuildbot();
        return true;
    }
    const bool isDownloader = IsDownloader();
    // From here on the status is pending, so later calls return from the first branch.
    if (isDownloader && OfferDownload()) {
        return false;
    }
    LogInDebugBuild("The expansion packages downloading has been skipped: isDownloaderApp = {0}", isDownloader);
    return true;
}

void StopWaiting()
{
    // Makes the next `Poll()` return true, and a running countdown stops at its next check without
    // starting the download. Called before the first poll, it prevents the offer altogether.
    ConsoleCommands::SetWaitingForExpkgsStatus(static_cast<int32_t>(Status::Ended));
}

} // namespace TansyGame::ExpansionPackages
