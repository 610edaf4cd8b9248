#include "support/game/AssetTest.h"

#include "engine/core/Application.h"
#include "game/assets/AssetSystemSetup.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/frame/GlobalUpdate.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/caches/AssetManager.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/native/UnzipHelper.h"
#include "pack/Packer.h"

namespace Testing {

using namespace OrvenKit;

namespace {

void Unpack(const std::filesystem::path& package)
{
    const std::string folder = ProjectPath::persistentDataPath_StreamingAssets();
    std::filesystem::remove_all(folder);
    NativeCore::UnzipHelper::Unzip(package.string(), folder, {.srcDirs = {"assets"}, .useSubUnzipPath = true});
}

void LatePump()
{
    AssetLoader::TickAsyncLoading();
    ABMApi::Update();
    AssetManager::sharedInstance().Update();
}

void ShutDown()
{
    if (SceneObjectPool::valid()) {
        SceneObjectPool::sharedInstance()->CleanBeforeDestroy();
    }
    AssetLoader::StopAllLoading();
    ABMApi::Destroy();
}

} // namespace

std::filesystem::path SamplePackage()
{
    return BRIGHTMOOR_BUILD_DIR "/content/brightmoor.zip";
}

void RestartWithUnpackedAssets(TestRun& run, const std::filesystem::path& package)
{
    // A copy, because a test may go on to replace its package.
    run.Stop();
    std::filesystem::copy_file(package, run.options.application.packagePath,
                               std::filesystem::copy_options::overwrite_existing);
    run.Restart();
    StartKit(run);
    Unpack(package);
}

void RestartWithAssets(TestRun& run, const std::filesystem::path& package)
{
    RestartWithUnpackedAssets(run, package);
    AssetSystemSetup::Execute();
    EngineUtils::RegisterGlobalUpdate(&AssetLoader::TickAsyncLoading);
    EngineUtils::RegisterGlobalLateUpdate(&LatePump);
    Application::onQuit().Add(&ShutDown);
}

void AssetTest::RestartWithContent(const std::map<std::string, std::string>& files)
{
    // The packer gets a bare run of its own. The last one ends first, so that what it left running, such as the watch
    // of a quit it asked for, does not time the packing.
    Restart();
    const TempDir overlay;
    for (const auto& [name, text] : files) {
        overlay.Write(name, text);
    }
    const TempDir output;
    // The files may take away what a start needs, which a downloader build's package could not be made without.
    const Pack::Report packed = Pack::Run({.content = {BRIGHTMOOR_SOURCE_DIR "/content", overlay.path()},
                                           .output = output.path(),
                                           .cache = BRIGHTMOOR_BUILD_DIR "/content/cache",
                                           .downloader = false});
    RestartWithAssets(*this, packed.package);
}

} // namespace Testing
