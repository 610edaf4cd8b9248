/*
 * Checks when ExpansionPackages::Poll lets a start go on and when it holds it for a download. Each
 * test sets the build profile, the package's files and the config before StartAndPoll, which
 * installs with them and returns the first answer. True means that nothing is left to wait for,
 * false that a countdown or download is pending. The reason behind an answer is read from the log.
 */
#include "engine/platform/Files.h"
#include "engine/platform/Zip.h"
#include "game/shell/startup/ExpansionPackages.h"
#include "game/tools/console/ConsoleCommands.h"
#include "launcher/LauncherTest.h"
#include "launcher/bundles/DefaultResources.h"
#include "launcher/debug/BootDiagnostics.h"

#include <filesystem>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace TansyGame {
namespace {

using Launcher::DefaultResources;

/// A package as small as the studio's downloader build, on a network where the makers' address answers.
class SmallPackage : public Testing::LauncherTest {
protected:
    SmallPackage()
    {
        files["AssetBundles/DefaultAssetBundleManifest.json"] =
            R"({"assets": {"Assets/a.txt": "a"}, "bundles": {"a": {}}})";
        // One bundle of 7 bytes lies far below both limits, so the build profile alone decides
        // whether this package is the downloader.
        files["AssetBundles/BundleInfo.json"] = R"({"files": ["a"], "size": [7]})";
        files["AssetBundles/a.ab"] =
            std::string(Engine::AsText(Testing::TestBundle("a").Text("Assets/a.txt", "a").bytes()));
        // The text is spliced into a larger JSON object, hence the leading comma.
        SetGlobalCfg(R"(, "probeInRelease": true)");
    }

    bool StartAndPoll()
    {
        Install();
        // Poll is asked only once the default resources have left the status None. A test may call
        // this again for a fresh start with changed settings.
        RunUntil([] { return DefaultResources::sharedInstance()->status() != DefaultResources::Status::None; });
        return ExpansionPackages::Poll();
    }
};

TEST_F(SmallPackage, OnlyADebugBuildTakesItselfForTheDownloader)
{
    EXPECT_TRUE(StartAndPoll());
    EXPECT_EQ(log.Take("Internal: downloader = False, env = False"), 1);

    // Without a build machine to download from, even the downloader goes on.
    options.application.profile.isDebugBuild = true;
    EXPECT_TRUE(StartAndPoll());
    EXPECT_EQ(log.Take("Internal: downloader = True, env = True"), 1);
    EXPECT_EQ(log.Take("downloading has been skipped: isDownloaderApp = True"), 1);
}

/// The downloader is the studio's build of a few small bundles: nineteen at most, under ten megabytes in all.
TEST_F(SmallPackage, OnlyAPackageOfNineteenBundlesUnderTenMegabytesIsTheDownloader)
{
    options.application.profile.isDebugBuild = true;
    struct Case {
        int32_t bundles;
        int64_t lastSize;
        bool isDownloader;
    };
    constexpr int64_t kTenMegabytes = int64_t{10} << 20;
    // Every bundle but the last counts one byte, so two bundles with a last of ten megabytes less
    // 2 total 10,485,759 bytes and pass, while one byte more reaches 10,485,760 and does not. The
    // first two cases do the same for the count, 19 against 20.
    for (const Case& c :
         {Case{19, 1, true}, Case{20, 1, false}, Case{2, kTenMegabytes - 2, true}, Case{2, kTenMegabytes - 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.bundles << " bundles, the last of " << c.lastSize);
        std::vector<std::string> names;
        std::vector<int64_t> sizes;
        for (int32_t i = 0; i < c.bundles; ++i) {
            names.push_back(fmt::format("\"b{}\"", i));
            sizes.push_back(i + 1 == c.bundles ? c.lastSize : 1);
        }
        files["AssetBundles/BundleInfo.json"] =
            fmt::format(R"({{"files": [{}], "size": [{}]}})", fmt::join(names, ", "), fmt::join(sizes, ", "));
        EXPECT_TRUE(StartAndPoll());
        EXPECT_EQ(log.Take(fmt::format("Internal: downloader = {0}, env = {0}, count = {1}",
                                       c.isDownloader ? "True" : "False", c.bundles)),
                  1);
        log.Take("downloading has been skipped");
    }
}

TEST_F(SmallPackage, TheDownloaderWaitsForItsExpansionAndTheNextStartDoesNot)
{
    Launcher::BootDiagnostics::UseFreePorts(true);
    // This fragment closes the object it is spliced into and leaves "buildbot" open, for the text
    // that follows it to close.
    SetGlobalCfg(R"(, "probeInRelease": true}, "buildbot": {"buildbotIP": "127.0.0.1", "pkgDownloadURL": ")" +
                 server.Url("Expansions") + '"');
    std::filesystem::create_directories(served / "Expansions/pkg_launcher_ex");
    // The list names one file of 3 bytes, which matches the "xyz" packed below under the package's
    // own folder name; the finished line then counts 1/1.
    Engine::Files::WriteText(served / "Expansions/pkg_launcher_ex/BundleInfo.json", R"({"files": ["x"], "size": [3]})");
    Engine::ZipWriter archive;
    archive.AddText("pkg_launcher_ex/x.ab", "xyz");
    archive.Save(served / "Expansions/pkg_launcher_ex.zip");
    options.application.profile.isDebugBuild = true;

    EXPECT_FALSE(StartAndPoll());
    EXPECT_EQ(log.Take("app.download.cancel"), 1);
    // The countdown names every second from 30 down to 0, and the download starts a second after the last.
    RunSeconds(30.9);
    EXPECT_FALSE(log.Contains("app_download_pkg_n"));
    // The 31 numbers from 30 down to 0 take 31 seconds: 30.9 falls just short of the download's
    // start, and 0.2 more passes it.
    RunSeconds(0.2);
    EXPECT_TRUE(log.Contains("app_download_pkg_n"));
    EXPECT_TRUE(RunUntil([] { return ExpansionPackages::Poll(); }, 90));
    EXPECT_EQ(log.Take("app.download.pkg_launcher_ex finished: totalCount = 1/1"), 1);
    log.Take("template is missing");

    // The finished download is remembered across a new install, so this start goes on at once.
    EXPECT_TRUE(StartAndPoll());
    EXPECT_EQ(log.Take("The expansion packages have downloaded already."), 1);
    Launcher::BootDiagnostics::UseFreePorts(false);
}

TEST_F(SmallPackage, CancellingTheWaitCancelsTheDownloadThatTheCountdownWouldStart)
{
    Launcher::BootDiagnostics::UseFreePorts(true);
    SetGlobalCfg(R"(, "probeInRelease": true}, "buildbot": {"buildbotIP": "127.0.0.1", "pkgDownloadURL": ")" +
                 server.Url("Expansions") + '"');
    options.application.profile.isDebugBuild = true;

    EXPECT_FALSE(StartAndPoll());
    EXPECT_EQ(log.Take("app.download.cancel"), 1);
    // Called while the countdown still runs, so the very next Poll already lets the start go on.
    ConsoleCommands::app_download_cancel();
    EXPECT_TRUE(ExpansionPackages::Poll());
    EXPECT_EQ(log.Take("The expansion packages downloading has been canceled."), 1);
    // Longer than the 31 seconds after which the countdown would have started the download, so its
    // absence from the log shows that the countdown ended too.
    RunSeconds(35);
    EXPECT_FALSE(log.Contains("app_download_pkg_n"));
    Launcher::BootDiagnostics::UseFreePorts(false);
}

} // namespace
} // namespace TansyGame
