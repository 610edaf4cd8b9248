/*
 * Puts a test on a real package: content is packed, the engine restarts on a copy of the package,
 * the assets are unpacked into the streaming assets folder, and the asset system gets its frame
 * work and its shutdown. The restarts build on each other, `RestartWithContent` going through
 * `RestartWithAssets` and that through `RestartWithUnpackedAssets`. Packing runs either in this
 * process or in the packer program, and both ways end in the same restart.
 */
#include "support/game/AssetTest.h"

#include "engine/core/Application.h"
#include "engine/platform/Files.h"
#include "game/assets/AssetSystemSetup.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/frame/GlobalUpdate.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/caches/AssetManager.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/native/UnzipHelper.h"
#include "pack/Packer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace Testing {

using namespace OrvenKit;

namespace {

void Unpack(const std::filesystem::path& package)
{
    const std::string folder = ProjectPath::persistentDataPath_StreamingAssets();
    // Clearing the folder first keeps files of an earlier package, which the new one may lack,
    // from being found by the next run.
    std::filesystem::remove_all(folder);
    NativeCore::UnzipHelper::Unzip(package.string(), folder, {.srcDirs = {"assets"}, .useSubUnzipPath = true});
}

void LatePump()
{
    // Loading ticks twice a frame, once as a global update and once more here, before the bundles
    // and the asset manager take their turn.
    AssetLoader::TickAsyncLoading();
    ABMApi::Update();
    AssetManager::sharedInstance().Update();
}

void WriteAll(const TempDir& folder, const std::map<std::string, std::string>& files)
{
    for (const auto& [name, text] : files) {
        folder.Write(name, text);
    }
}

/// Packs the sample content with the overlay by the packer program into the folder, and gives the package.
std::filesystem::path PackByTheProgram(const TempDir& overlay, const TempDir& output)
{
    const std::string program = BRIGHTMOOR_BUILD_DIR "/bin/brightmoor-pack";
    const std::string errors = output / "errors.txt";
    const std::string packed = output / "packed";
    std::vector<std::string> words{program, BRIGHTMOOR_SOURCE_DIR "/content", overlay.path()};
    words.insert(words.end(), {"--out", packed, "--cache", BRIGHTMOOR_BUILD_DIR "/content/cache"});
    std::vector<char*> arguments;
    for (std::string& word : words) {
        // These pointers reach into the strings of `words`, so `words` must neither grow nor
        // change from here until the spawn.
        arguments.push_back(word.data());
    }
    // The argument list of a spawned program has to end with a null pointer.
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Standard output is dropped, but the errors go to a file, so that the exception below can
    // quote the packer's own words.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    // `posix_spawn` returns its error number instead of setting `errno`, which is why `error` is
    // what gets turned into text.
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::runtime_error(program + " does not start: " + std::strerror(error));
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended; only then is it tried again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The exit status means something only after a normal exit, so that is asked first. A packer
    // killed by a signal throws here just like one that exits with 1.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != EXIT_SUCCESS) {
        throw std::runtime_error(program + " refused the content: " + Files::ReadText(errors));
    }
    return packed + "/brightmoor.zip";
}

// Goes from the users to what they use: the pooled objects first, then the loads under way, and
// the bundles last.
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
    // `copy_file` throws by default where the target exists, as it may after an earlier restart in
    // the same test.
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
    WriteAll(overlay, files);
    const TempDir output;
    // The files may take away what a start needs, which a downloader build's package could not be made without.
    const Pack::Report packed = Pack::Run({.content = {BRIGHTMOOR_SOURCE_DIR "/content", overlay.path()},
                                           .output = output.path(),
                                           .cache = BRIGHTMOOR_BUILD_DIR "/content/cache",
                                           .downloader = false});
    // The package lies in `output` and is read twice during the restart, for the copy and for the
    // unpacking, so the folder has to last until this returns.
    RestartWithAssets(*this, packed.package);
}

// Needs no bare run first, because the packing happens in another process. Content that the packer
// refuses throws before the current run is stopped.
void AssetTest::RestartWithContentPackedApart(const std::map<std::string, std::string>& files)
{
    const TempDir overlay;
    WriteAll(overlay, files);
    const TempDir output;
    RestartWithAssets(*this, PackByTheProgram(overlay, output));
}

} // namespace Testing
