/*
 * Loads every asset that the manifest lists, first one at a time with a count of the open bundles,
 * then all together in the background. The fixture restarts the application on the built package
 * and unpacks its assets into the persistent data folder. Each test then starts the bundle shelf
 * over those files before it asks for the manifest.
 */
#include "engine/assets/Bundle.h"
#include "engine/platform/Zip.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"
#include "support/dynamo/BundleShelf.h"
#include "support/kit/KitTest.h"

namespace PackTests {

using namespace OrvenKit;

/// The game's own package, transferred as at a first start, under the asset loader and the bundle library.
class InstalledPackage : public Testing::KitTest {
protected:
    InstalledPackage()
    {
        constexpr std::string_view kRoot = "assets/";
        options.application.packagePath = BRIGHTMOOR_BUILD_DIR "/content/brightmoor.zip";
        Restart();
        const ZipReader archive(options.application.packagePath);
        const std::filesystem::path copy = ProjectPath::persistentDataPath_StreamingAssets();
        for (const ZipEntry& entry : archive.entries()) {
            if (entry.name.starts_with(kRoot)) {
                // The root is cut from the name, so assets/Sound/Sound.xml lands at
                // Sound/Sound.xml under the copy.
                Files::Write(copy / entry.name.substr(kRoot.size()), archive.Read(entry));
            }
        }
    }
};

TEST_F(InstalledPackage, EachAssetLoadsWithOnlyItsOwnDependenciesWhichThenUnload)
{
    ASSERT_TRUE(Testing::BundleShelf::StartOverInstalledFiles());
    const Shared<AssetBundleManifest> manifest = ABMApi::GetAssetBundleManifest();
    // An empty manifest would let the loop below pass without checking anything.
    ASSERT_FALSE(manifest->allAssets().empty());
    for (const std::string& path : manifest->allAssets()) {
        SCOPED_TRACE(path);
        HandleRef<AssetObject> asset = AssetLoader::Load(path, &TypeOf<Object>(), AssetLoadFlag::StrongReferences);
        EXPECT_TRUE(asset);
        // The one added is the asset's own bundle: with two dependencies, three are open. This
        // holds only if the previous round left none behind.
        EXPECT_EQ(Bundle::All().size(), manifest->Find(path)->deps.size() + 1);
        AssetObject::Delete(asset);
        ABMApi::Sweep(true);
        for (const Shared<BundleInfo>& bundle : manifest->bundles()) {
            EXPECT_TRUE(bundle->immortal() || !ABMApi::GetLoadedAssetBundle(bundle->guid)) << bundle->id;
        }
        ABMApi::Close();
    }
}

TEST_F(InstalledPackage, AllAssetsLoadInTheBackgroundAtOnce)
{
    ASSERT_TRUE(Testing::BundleShelf::StartOverInstalledFiles());
    EngineUtils::BackgroundLoadingPriority::SetCurrent(LoadingPriority::High);
    size_t waiting = 0;
    for (const std::string& path : ABMApi::GetAssetBundleManifest()->allAssets()) {
        // Counted before the request, so a callback that ran at once could not take the unsigned
        // count below zero.
        ++waiting;
        // The path is copied because the callback may outlive this round of the loop; the count is
        // shared by reference.
        const auto check = [&, path](HandleRef<AssetObject> asset) {
            EXPECT_TRUE(asset) << path;
            --waiting;
        };
        AssetLoader::LoadAsync(path, check, &TypeOf<Object>());
    }
    EXPECT_TRUE(RunUntil([&] { return waiting == 0; }));
}

} // namespace PackTests
