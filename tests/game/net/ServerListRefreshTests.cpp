/*
 * Fetches the server list from a local web server that answers late, at too great a length or with
 * broken JSON, and checks which list ServerListDataHelper holds afterwards. Each test sets a route
 * first, then starts the download and runs frames until it is over. The outcome is either the
 * fetched list, the one held before, or the package's, which is marked as fallback. The log is
 * checked too, for how often a slow download is reported and why a list was refused.
 */
#include "game/net/ServerListRefresh.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/base/runtime/time/Clock.h"
#include "launcher/LauncherTest.h"
#include "launcher/servers/ServerListDataHelper.h"

#include <atomic>
#include <map>
#include <thread>

namespace TansyGame {
namespace {

using Launcher::ServerListDataHelper;
using namespace std::chrono_literals;

using ServerListRefresh = Testing::LauncherTest;

TEST_F(ServerListRefresh, ASlowDownloadIsReportedTwiceInEveryFifthSecond)
{
    OrvenKit::UDebug::SetEnable(true, false);
    // The route waits on this flag while the test goes on running frames, so it is shared between
    // two threads and has to be atomic.
    std::atomic<bool> answers = false;
    const std::string list =
        R"({"appVersion": ")" + ServerListDataHelper::GetCurrentAppVersion() +
        R"(", "status": "published", "serverList": [{"name": "a", "type": "Prod", "status": "Normal", "enable": true,
                                 "ip": "127.0.0.1", "port": 1, "default": true}]})";
    server.Route("*/ServerList.json", [&answers, list](const DevServer::WebRequest&) {
        while (!answers) {
            std::this_thread::sleep_for(1ms);
        }
        return DevServer::WebReply{.body = list};
    });
    // Reports are grouped by the tick second in which they were logged, so that two in the same
    // second can be told from two in different ones.
    std::map<int32_t, int> reportsInSecond;
    const Engine::Log::Listener listener([&reportsInSecond](const Engine::LogEntry& entry) {
        if (entry.message.starts_with("Downloading 'ServerList.json' from ")) {
            ++reportsInSecond[OrvenKit::Utils::GetSystemTicksSec()];
        }
    });

    const int32_t start = OrvenKit::Utils::GetSystemTicksSec();
    OrvenKit::Root::coro()->RunCoroutine(RefreshServerList());
    // Eleven seconds are enough for one whole fifth second wherever the wait begins. The check
    // below accepts start + 1 to start + 9, and nine seconds in a row include a multiple of five:
    // from 100 it is 105, from 103 it is 105 and 110.
    constexpr double kHeldSeconds = 11;
    RunFrames(static_cast<int>(kHeldSeconds / options.drivenFrameSeconds));
    // Has to come before the wait below, since the route does not reply until the flag is set.
    answers = true;
    EXPECT_TRUE(RunUntil([] { return ServerListDataHelper::sharedInstance()->data() != nullptr; }));

    int wholeSeconds = 0;
    for (const auto& [second, reports] : reportsInSecond) {
        // Holds for reports in partly covered seconds too; only the count of two is limited to
        // whole ones.
        EXPECT_EQ(second % 5, 0) << second;
        // A second that the wait spans whole is checked at its start and half a second later.
        if (second > start && second + 1 < start + kHeldSeconds) {
            EXPECT_EQ(reports, 2) << second;
            ++wholeSeconds;
        }
    }
    // Without this the loop would pass when nothing was reported at all.
    EXPECT_GE(wholeSeconds, 1);
    // An attempt that timed out while the answer was held is retried, and may fail in the end.
    log.Take("Download From URL");
    log.Take("Fallback to local ServerList");
    log.Take("does not match");
}

TEST_F(ServerListRefresh, AListLongerThanAnyRealOneIsNotReadAndThePackagesIsTaken)
{
    std::string list = R"({"appVersion": ")" + ServerListDataHelper::GetCurrentAppVersion() +
                       R"(", "status": "published", "serverList": [)";
    const std::string entry = R"({"name": "a", "type": "Prod", "status": "Normal", "enable": true, "ip": "127.0.0.1",)"
                              R"( "port": 1},)";
    // Stops at the first size above the limit. The last comma then becomes the closing bracket, so
    // the text stays well-formed JSON and its length is the only reason to refuse it.
    while (list.size() <= Launcher::ServerList::kMaxBytes) {
        list += entry;
    }
    list.back() = ']';
    list += "}";
    std::atomic<int> requests = 0;
    server.Route("*/ServerList.json", [&requests, &list](const DevServer::WebRequest&) {
        ++requests;
        return DevServer::WebReply{.body = list};
    });

    const Engine::Shared<const bool> isDownloading = DownloadServerList(server.Url("ServerList.json"), 3);
    // The flag returned by the download turns false when it is over, whether it succeeded or not.
    // Only then is the list that was settled on looked at.
    EXPECT_TRUE(RunUntil([&isDownloading] { return !*isDownloading; }));
    EXPECT_TRUE(ServerListDataHelper::sharedInstance()->data()->fallback);
    // Asked for once: it would be as long again.
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(log.Take("is longer than the 1048576 bytes that are taken of it at most"), 1);
    log.Take("Download From URL");
    log.Take("Fallback to local ServerList");
    log.Take("does not match");
}

/// A server that is down for a moment leaves the list fetched before, which knows the servers better than the
/// package; the package's own list, or a fetched one without servers, gives way to the package's again.
TEST_F(ServerListRefresh, AListFetchedBeforeOutlastsAFailedFetchButThePackagesOrAnEmptyOneDoesNot)
{
    // The reply itself succeeds; the fetch fails because a lone brace cannot be parsed.
    server.Route("*/ServerList.json", [](const DevServer::WebRequest&) { return DevServer::WebReply{.body = "{"}; });
    struct Case {
        std::string_view held;
        bool fallback, servers, stays;
    };
    // Only a list that was fetched and has servers stays. The second case fails on the first
    // condition, the third on the other.
    for (const Case& c : {Case{"fetched", false, true, true}, Case{"the package's", true, true, false},
                          Case{"fetched without servers", false, false, false}}) {
        SCOPED_TRACE(c.held);
        const auto held = Engine::MakeShared<Launcher::ServerList>();
        held->fallback = c.fallback;
        if (c.servers) {
            const auto info = Engine::MakeShared<Launcher::ServerInfo>();
            info->name = "held";
            held->serverList.push_back(info);
        }
        ServerListDataHelper::sharedInstance()->SetData(held);

        const Engine::Shared<const bool> isDownloading = DownloadServerList(server.Url("ServerList.json"), 0);
        EXPECT_TRUE(RunUntil([&isDownloading] { return !*isDownloading; }));
        const Engine::Shared<Launcher::ServerList> now = ServerListDataHelper::sharedInstance()->data();
        EXPECT_EQ(now == held, c.stays);
        // The package's list is marked as fallback, so the flag is expected wherever the held list
        // gave way. For the three cases that makes false, true and true.
        EXPECT_EQ(now->fallback, c.fallback || !c.stays);
        // Exactly one of the two messages is logged in each case: either the held list stays or
        // the package's is loaded.
        EXPECT_EQ(log.Take("ServerList.json could not be fetched again: the list fetched before stays."),
                  c.stays ? 1 : 0);
        EXPECT_EQ(log.Take("Fallback to local ServerList"), c.stays ? 0 : 1);
        log.Take("does not match");
        log.Take("Malformed JSON");
        log.Take("ServerList");
    }
}

} // namespace
} // namespace TansyGame
