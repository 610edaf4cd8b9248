#include "engine/platform/Files.h"
#include "engine/platform/Zip.h"
#include "game/shell/startup/ExpansionPackages.h"
#include "game/tools/console/ConsoleCommands.h"
#include "launcher/LauncherTest.h"
#include "launcher/bundles/DefaultResources.h"
#include "launcher/debug/BootDiagnostics.h"

#include <filesystem>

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
        files["AssetBundles/BundleInfo.json"] = R"({"files": ["a"], "size": [7]})";
        files["AssetBundles/a.ab"] =
            std::string(Engine::AsText(Testing::TestBundle("a").Text("Assets/a.txt", "a").bytes()));
        SetGlobalCfg(R"(, "probeInRelease": true)");
    }

    bool StartAndPoll()
    {
        Install();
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

TEST_F(SmallPackage, TheDownloaderWaitsForItsExpansionAndTheNextStartDoesNot)
{
    Launcher::BootDiagnostics::UseFreePorts(true);
    SetGlobalCfg(R"(, "probeInRelease": true}, "buildbot": {"buildbotIP": "127.0.0.1", "pkgDownloadURL": ")" +
                 server.Url("Expansions") + '"');
    std::filesystem::create_directories(served / "Expansions/pkg_launcher_ex");
    Engine::Files::WriteText(served / "Expansions/pkg_launcher_ex/BundleInfo.json", R"({"files": ["x"], "size": [3]})");
    Engine::ZipWriter archive;
    archive.AddText("pkg_launcher_ex/x.ab", "xyz");
    archive.Save(served / "Expansions/pkg_launcher_ex.zip");
    options.application.profile.isDebugBuild = true;

    EXPECT_FALSE(StartAndPoll());
    EXPECT_EQ(log.Take("app.download.cancel"), 1);
    EXPECT_TRUE(RunUntil([] { return ExpansionPackages::Poll(); }, 90));
    EXPECT_EQ(log.Take("app.download.pkg_launcher_ex finished: totalCount = 1/1"), 1);
    log.Take("template is missing");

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
    ConsoleCommands::app_download_cancel();
    EXPECT_TRUE(ExpansionPackages::Poll());
    EXPECT_EQ(log.Take("The expansion packages downloading has been canceled."), 1);
    RunSeconds(35);
    EXPECT_FALSE(log.Contains("app_download_pkg_n"));
    Launcher::BootDiagnostics::UseFreePorts(false);
}

} // namespace
} // namespace TansyGame
