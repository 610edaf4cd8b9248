/*
 * Runs the packer and the game's updater against each other, through a local server. The packer
 * makes a package and one patch, the engine starts on the package, and the client unpacks its
 * files and then updates itself from the server. The test compares the settings before and after,
 * and counts the bundles that were fetched.
 */
#include "devserver/http/ContentServer.h"
#include "engine/platform/Files.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/native/UnzipHelper.h"
#include "kit/core/patch/PatchSystem.h"
#include "pack/PackTest.h"
#include "support/kit/KitTest.h"

namespace OrvenKit {
namespace {

using Patching = Testing::PackTest;

TEST_F(Patching, TheClientInstallsWhatThePackerPublishes)
{
    // The server comes first because its address goes into the package as the content URL. It
    // serves the folder that the packer fills later.
    DevServer::ContentServer server(folder / "out/server");
    Write("config/Locale.cfg", R"({"current": {"languagesMask": "en-zh"}})");
    Write("config/Global.cfg", R"({"n": 1})");
    Write("data/a.lua", "textAsset('Same.txt', 'same') textAsset('Edited.txt', 'old')");
    folder.Write("patch/data/a.lua", "textAsset('Same.txt', 'same') textAsset('Edited.txt', 'new')");
    folder.Write("patch/config/Global.cfg", R"({"n": 2})");
    folder.Write("patch/config/More/new file.txt", "added");
    packing.patches = {folder / "patch"};
    packing.contentUrl = server.Url();
    const Pack::Report report = Pack::Run(packing);
    EXPECT_EQ(ZipReader(report.package).entries().back().name, "assets/AssetsVersion.json");

    // The application calls itself 1.2 while package.lua says 1.2.0, and the update has to work
    // all the same.
    options.application.version = "1.2";
    options.application.contentUrl = server.Url();
    options.application.packagePath = report.package;
    Restart();
    Testing::StartKit(*this);
    // The loose files are copied out of the package without the bundles. The settings read next
    // are still the packaged ones, with n at 1, so a 2 later can only come from the patch.
    NativeCore::UnzipHelper::Unzip(
        ProjectPath::dataPath(), ProjectPath::persistentDataPath_StreamingAssets(),
        {.srcDirs = {"assets"}, .excludeDirs = {"*.ab", "assets/bin"}, .useSubUnzipPath = true});
    EXPECT_EQ(ApplicationStreamingAssetsLoader::Config::global()["n"], Value(1));

    const auto system = SceneObject::Create("Updater")->AddComponent<PatchSystem>();
    const RoutineHandle flow = system->StartRoutine(system->StartTask());
    ASSERT_TRUE(RunUntil([&] { return !flow.isRunning(); }, 600));
    // The routine may also end by failing, so its end alone proves nothing.
    EXPECT_EQ(system->status, PatchSystem::Status::Successed);
    EXPECT_EQ(system->localManifest->version, 8);
    EXPECT_EQ(ApplicationStreamingAssetsLoader::Config::global()["n"], Value(2));
    // The space in the name has to survive the version list, the request and the saving of the
    // file.
    EXPECT_EQ(Files::ReadText(ProjectPath::GetAssetRoot() + "/More/new file.txt"), "added");

    const auto isBundle = [](const DevServer::WebRequest& request) { return request.path.ends_with(".ab"); };
    // Same.txt is equal in both releases, so just the bundle of Edited.txt is fetched.
    EXPECT_EQ(std::ranges::count_if(server.TakeRequests(), isBundle), 1);
}

} // namespace
} // namespace OrvenKit
