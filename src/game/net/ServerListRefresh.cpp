/*
 * Downloads the server list from a URL, makes it the current one and pings its servers.
 * RefreshServerList starts the download and polls a shared flag until the callback has cleared it;
 * the callback hands the bytes to Install, which settles on the downloaded list, the one already
 * held or the packaged one. The pings come last because they need the list that is current by
 * then.
 */
#include "game/net/ServerListRefresh.h"

#include "engine/core/Text.h"
#include "game/Game.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/text/PathText.h"
#include "kit/base/runtime/time/Clock.h"
#include "launcher/net/SimpleDownloader.h"
#include "launcher/servers/ServerListDataHelper.h"

namespace TansyGame {

using Launcher::ServerList;
using Launcher::ServerListDataHelper;

namespace {

constexpr int32_t kDownloadRetries = 3;
constexpr int32_t kReportEverySeconds = 5;
constexpr float kPollSeconds = 0.2F;
constexpr float kReportedPollSeconds = 0.5F;

/// Null when it is no server list.
Shared<ServerList> Parse(const std::string& url, ByteView bytes)
{
    const std::string text = Text::FromFileBytes(AsText(bytes));
    if (UDebug::enabled()) {
        UDebug::Print(text);
    }
    const Shared<ServerList> list = MakeShared<ServerList>();
    const StreamingAssetsLoader::AssetLocation location{StreamingAssetsLoader::AssetLocation::Type::Web, url};
    return !text.empty() && ServerListDataHelper::LoadFromText(*list, text, 0, location) ? list : nullptr;
}

Shared<ServerList> LoadPackagedList()
{
    ULogFile::sharedInstance().LogError("Fallback to local ServerList...");
    const Shared<ServerList> list = MakeShared<ServerList>();
    ServerListDataHelper::Load(*list, UDebug::enabled());
    // Install does not keep a list with this mark when a download fails, so the package is read
    // again rather than taken for a fetched list.
    list->fallback = true;
    return list;
}

// No bytes, and bytes that are no server list, end the same way: a fetched, non-empty current list
// stays, otherwise the package's takes over.
void Install(const std::string& url, const std::optional<Bytes>& bytes)
{
    LogFile& log = ULogFile::sharedInstance();
    if (!bytes) {
        log.LogError("Download From URL '{0}' failed.", url);
    }
    Shared<ServerList> list = bytes ? Parse(url, *bytes) : nullptr;
    // A list fetched before knows the servers better than the package does: a server that is down for a moment, as the
    // player goes back to the login, must not send the next login to the package's addresses.
    if (const Shared<ServerList> current = ServerListDataHelper::sharedInstance()->data();
        !list && current && !current->fallback && !current->serverList.empty()) {
        log.Log("{0} could not be fetched again: the list fetched before stays.", ServerListDataHelper::FileName);
        return;
    }
    if (!list) {
        list = LoadPackagedList();
    }
    // A version mismatch is only logged; the list is installed all the same.
    if (const std::string ours = ServerListDataHelper::GetCurrentAppVersion(); list->appVersion != ours) {
        log.LogError("{0} version '{1}' does not match with the application's '{2}': '{3}'",
                     ServerListDataHelper::FileName, list->appVersion, ours, list->location.pathOrUrl);
    }
    ServerListDataHelper::sharedInstance()->SetData(list);
}

} // namespace

Shared<const bool> DownloadServerList(const std::string& url, int32_t retry)
{
    // Shared with the callback, so the flag stays valid when the caller drops the result before
    // the download ends.
    const Shared<bool> isRunning = MakeShared<bool>(true);
    const auto finish = [isRunning](const std::string& from, std::optional<Bytes> bytes) {
        *isRunning = false;
        Install(from, bytes);
    };
    SimpleDownloader::DownloadFileAsync(url, finish, retry, ServerList::kMaxBytes);
    return isRunning;
}

Routine RefreshServerList()
{
    const Ref<ServerListDataHelper> servers = ServerListDataHelper::sharedInstance();
    const std::string url = StringUtils::CombinePath(servers->cdnUrl(), ServerListDataHelper::FileName);
    const Shared<const bool> isDownloading = DownloadServerList(url, kDownloadRetries);
    while (*isDownloading) {
        // The test holds for a whole second, in which polls 0.2 s apart would log about five
        // times; the longer wait makes it about two.
        if (UDebug::enabled() && Utils::GetSystemTicksSec() % kReportEverySeconds == 0) {
            ULogFile::sharedInstance().Log("Downloading '{0}' from '{1}'...", ServerListDataHelper::FileName, url);
            co_await RealSeconds(kReportedPollSeconds);
        } else {
            co_await RealSeconds(kPollSeconds);
        }
    }

    std::vector<ID64> pings;
    servers->PingAllAsync(&pings);
    // With no pings started there is no answer to wait for, so the routine ends at once.
    while (!pings.empty() && !ServerListDataHelper::HasAnyPingFinished(pings, true)) {
        co_await NextFrame();
    }
}

} // namespace TansyGame
