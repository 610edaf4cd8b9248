#include "game/shell/startup/ExpansionPackages.h"
#include "launcher/LauncherTest.h"
#include "launcher/bundles/DefaultResources.h"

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

} // namespace
} // namespace TansyGame
