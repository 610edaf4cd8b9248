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
    EXPECT_FALSE(Unpack([](int32_t, int64_t) { return false; }));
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
    EXPECT_FALSE(fs::exists(target / "AssetBundles/a.ab"));
    EXPECT_EQ(PackageUnpacking::progress().value, 1);
}

TEST_F(Package, ABundleIsExtractedWhenItIsFirstNeeded)
{
    ASSERT_TRUE(PatchLoader::SetupPkgReader());
    const std::string bundle = target / "AssetBundles/a.ab";
    EXPECT_FALSE(PatchLoader::CheckBundleIsReady("a"));
    EXPECT_EQ(PatchLoader::OnBundlePreloadTask(bundle, true), bundle);
    EXPECT_EQ(Files::Size(bundle), 6);
    EXPECT_TRUE(PatchLoader::CheckBundleIsReady("a"));
    PatchLoader::MoveBundleInfos({{"A", {.latest = false}}});
    EXPECT_FALSE(PatchLoader::CheckBundleIsReady("a"));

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
        PatchLoader::ClosePkgReader();
        const std::string requested = ProjectPath::persistentDataPath_StreamingAssets() + "/AssetBundles/c.ab";
        const std::string folderCopy = ProjectPath::streamingAssetsPath() + "/AssetBundles/c.ab";
        EXPECT_EQ(PatchLoader::OnBundlePreloadTask(requested, true), hasFolder ? folderCopy : requested)
            << EnumName(platform);
    }
}

TEST_F(Package, WaitingForABackgroundExtractionGivesItsResult)
{
    PackageZipReader reader(ProjectPath::dataPath(), "assets/AssetBundles/");
    for (const auto& [name, isThere] : {std::pair{"a.ab", true}, {"b.ab", false}}) {
        EXPECT_TRUE(reader.Unzip(name, target, 0, true));
        EXPECT_EQ(reader.Unzip(name, target), isThere);
        EXPECT_EQ(fs::exists(target / name), isThere);
    }
}

} // namespace
} // namespace TansyGame
