/*
 * Tests how packaged assets reach the data folder, by two routes. PackageUnpacking copies what is
 * needed up front and marks the transfer only once all of it has succeeded, while PatchLoader and
 * PackageZipReader take a bundle out when it is first asked for. The fixture restarts the game
 * with a small package of three entries, and the tests then look at the files in the target folder
 * and at the paths handed back. A file already in that folder wins over the packaged one.
 */
#include "engine/platform/Files.h"
#include "game/Game.h"
#include "game/assets/PackageZipReader.h"
#include "game/assets/PatchLoader.h"
#include "game/shell/states/PackageUnpacking.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/text/Format.h"
#include "support/kit/KitTest.h"

namespace TansyGame {
namespace {

namespace fs = std::filesystem;

class Package : public Testing::KitTest {
protected:
    Package()
    {
        RestartWithPackage(
            {{"AssetsVersion.json", "{}"}, {"Database/Item.lua", "rows"}, {"AssetBundles/a.ab", "bundle"}});
        // Asked for after the restart, so that it belongs to the run under test. The test that
        // restarts with another package asks for it again.
        target = ProjectPath::persistentDataPath_StreamingAssets();
    }

    bool Unpack(const PackageUnpacking::SpaceCheck& hasSpace = nullptr) const
    {
        return PackageUnpacking::UnpackFromAPK(ProjectPath::dataPath(), target, hasSpace);
    }

    fs::path target;
};

TEST_F(Package, OnlyAWholeUnpackingIsMarked)
{
    // The disk is asked for room for what is unpacked ahead of its use: here the table alone.
    std::pair<int32_t, int64_t> asked;
    EXPECT_FALSE(Unpack([&asked](int32_t files, int64_t bytes) {
        asked = {files, bytes};
        return false;
    }));
    // One file of 4 bytes is Database/Item.lua with its text "rows". Neither the bundle nor
    // AssetsVersion.json is counted. Answering false stops the unpacking, which then reports
    // failure.
    EXPECT_EQ(asked, (std::pair<int32_t, int64_t>{1, 4}));
    // A file stands where a folder has to go.
    fs::create_directories(target);
    Files::Write(target / "Database", ToBytes("in the way"));
    EXPECT_FALSE(Unpack());
    EXPECT_FALSE(ProjectPath::hasAssetsTransferred());
    log.Clear();

    fs::remove(target / "Database");
    EXPECT_TRUE(Unpack());
    EXPECT_TRUE(ProjectPath::hasAssetsTransferred());
    EXPECT_TRUE(fs::exists(target / "Database/Item.lua"));
    // The bundle stays in the package even after a whole unpacking; it is extracted on demand.
    EXPECT_FALSE(fs::exists(target / "AssetBundles/a.ab"));
    EXPECT_EQ(PackageUnpacking::progress().value, 1);
}

TEST_F(Package, ABundleIsExtractedWhenItIsFirstNeeded)
{
    ASSERT_TRUE(PatchLoader::SetupPkgReader());
    const std::string bundle = target / "AssetBundles/a.ab";
    EXPECT_FALSE(PatchLoader::CheckBundleIsReady("a"));
    EXPECT_EQ(PatchLoader::OnBundlePreloadTask(bundle, true), bundle);
    // The 6 bytes are the text "bundle", so the content was written and not just an empty file.
    EXPECT_EQ(Files::Size(bundle), 6);
    EXPECT_TRUE(PatchLoader::CheckBundleIsReady("a"));
    // One that is there, as a patch left it, is read as it is and not taken from the package again.
    Files::WriteText(bundle, "patched");
    EXPECT_EQ(PatchLoader::OnBundlePreloadTask(bundle, true), bundle);
    EXPECT_EQ(Files::ReadText(bundle), "patched");
    // The capital A reaches the bundle named a, so names are matched without regard to case. Being
    // marked as not the latest makes it unready, though its file is still there.
    PatchLoader::MoveBundleInfos({{"A", {.latest = false}}});
    EXPECT_FALSE(PatchLoader::CheckBundleIsReady("a"));

    // The package has no b.ab, so the extraction fails and says so in one line that names the
    // bundle and the folder.
    PatchLoader::OnBundlePreloadTask(target / "AssetBundles/b.ab", true);
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(PatchLoader::kUnzipFailedLine, "b.ab",
                                                     (target / "AssetBundles").string())),
              1);
}

TEST_F(Package, AMissingBundleIsReadFromThePackageFolderOnlyWhereThereIsOne)
{
    for (const auto& [platform, hasFolder] : {std::pair{Platform::Android, false},
                                              {Platform::Web, false},
                                              {Platform::IOS, true},
                                              {Platform::Linux, true}}) {
        options.application.profile.platform = platform;
        Restart();
        // With the reader closed nothing can be extracted, so the answer depends only on the files
        // and the platform.
        PatchLoader::ClosePkgReader();
        const std::string requested = ProjectPath::persistentDataPath_StreamingAssets() + "/AssetBundles/c.ab";
        const std::string folderCopy = ProjectPath::streamingAssetsPath() + "/AssetBundles/c.ab";
        // Android and the web have no package folder to read from, so the requested path comes
        // back unchanged there, even though no file is at it.
        EXPECT_EQ(PatchLoader::OnBundlePreloadTask(requested, true), hasFolder ? folderCopy : requested)
            << EnumName(platform);
        Files::WriteText(requested, "patched");
        EXPECT_EQ(PatchLoader::OnBundlePreloadTask(requested, true), requested) << EnumName(platform);
        // Removed so that the next platform starts without a patched copy, which would otherwise
        // be chosen first.
        fs::remove(requested);
    }
}

TEST_F(Package, WaitingForABackgroundExtractionGivesItsResult)
{
    // An empty bundle is extracted whole too.
    RestartWithPackage({{"AssetBundles/a.ab", "bundle"}, {"AssetBundles/e.ab", ""}});
    target = ProjectPath::persistentDataPath_StreamingAssets();
    PackageZipReader reader(ProjectPath::dataPath(), "assets/AssetBundles/");
    for (const auto& [name, isThere] : {std::pair{"a.ab", true}, {"b.ab", false}, {"e.ab", true}}) {
        // The background call answers true even for b.ab, which is not in the package: it tells
        // that the work was taken on, not how it ended. The plain call after it waits and gives
        // the real result.
        EXPECT_TRUE(reader.Unzip(name, target, 0, true));
        EXPECT_EQ(reader.Unzip(name, target), isThere);
        EXPECT_EQ(fs::exists(target / name), isThere);
    }
}

} // namespace
} // namespace TansyGame
