#include "app/Client.h"

#include "app/folders/Folders.h"
#include "engine/assets/SceneLoading.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/platform/Zip.h"
#include "engine/platform/standins/StandIns.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"
#include "kit/base/runtime/files/PersistentPath.h"
#include "kit/base/runtime/host/EngineStartup.h"

#include <fmt/format.h>

namespace App {

using namespace Engine;

namespace {

constexpr int32_t kSmallestSide = 100;

// The fallback is called just for an empty path, so a default that throws does no harm when a path
// was given. A relative path counts from the working folder. weakly_canonical accepts a path whose
// end does not exist yet, as a new data folder's does not.
std::string PathOr(const std::string& given, std::filesystem::path (*fallback)())
{
    return std::filesystem::weakly_canonical(given.empty() ? fallback() : std::filesystem::absolute(given));
}

/// The package's digest, which tells one build of the content from another; empty for a folder.
std::string CheckPackage(const std::string& path)
{
    if (!std::filesystem::exists(path)) {
        throw std::runtime_error(fmt::format(
            "There is no package at {}. Build the target packed-content, or name one with --package.", path));
    }
    // Opening the archive and taking its digest both happen inside the try, so a ZipError from
    // either turns into advice the player can follow.
    try {
        if (!std::filesystem::is_directory(path)) {
            return ZipReader(std::filesystem::path(path)).ContentDigest();
        }
        return {};
    } catch (const ZipError& error) {
        throw std::runtime_error(
            fmt::format("The package {} is damaged or unreadable. Install it again. ({})", path, error.what()));
    }
}

void PrepareDataFolder(const std::string& path)
{
    std::error_code error;
    // A folder that already exists is no error here, though the call returns false for it; hence
    // the check of the error code and not of the result.
    std::filesystem::create_directories(path, error);
    if (error || !OrvenKit::PersistentPath::IsDirectoryWritable(path)) {
        throw std::runtime_error(fmt::format("The data folder {} cannot be written{}. Name another with --data-dir.",
                                             path, error ? ": " + error.message() : ""));
    }
}

// Works on its own copy of the options, and checks the package before it creates the data folder,
// so a missing package leaves no new folder behind.
RuntimeOptions WithPaths(RuntimeOptions options)
{
    ApplicationInfo& info = options.application;
    info.packagePath = PathOr(info.packagePath, [] { return PackedContentFolder() / "brightmoor.zip"; });
    // A folder has no digest, and then the buildId from the options stays.
    if (std::string digest = CheckPackage(info.packagePath); !digest.empty()) {
        info.buildId = std::move(digest);
    }
    info.dataDir = PathOr(info.dataDir, DefaultDataFolder);
    PrepareDataFolder(info.dataDir);
    return options;
}

} // namespace

std::optional<PixelSize> ParseSize(std::string_view text)
{
    const std::vector<std::string> sides = Text::Split(text, 'x');
    if (sides.size() != 2) {
        return std::nullopt;
    }
    // A side that is no number becomes 0 and then fails the lower limit, so it needs no check of
    // its own.
    const PixelSize size{Text::ParseInt32(sides[0]).value_or(0), Text::ParseInt32(sides[1]).value_or(0)};
    // minmax returns references into `size`, which must therefore stay a named variable. For
    // "1280x720" they are 720 and 1280; "99x500" fails on its shorter side.
    const auto [shorter, longer] = std::minmax(size.width, size.height);
    return shorter >= kSmallestSide && longer <= Bitmap::kMaxSide ? std::optional(size) : std::nullopt;
}

// WithPaths runs while m_runtime is being initialised, so when it throws, no runtime has been
// built.
Client::Client(const ClientOptions& options)
    : m_runtime(WithPaths(options.runtime)), m_scene(options.scene), m_hasWindow(options.hasWindow)
{
    // A size without a window still sets the screen's, so that layout has something to go by; with
    // neither, the screen keeps its own.
    if (m_hasWindow) {
        Service<Display>().Open({.size = options.size});
    } else if (!options.size.empty()) {
        Screen::SetSize(options.size.width, options.size.height);
    }
    StandIns::Install();
    OrvenKit::EngineStartup::OnAfterAssembliesLoaded();
}

void Client::Boot()
{
    // Load is tried just when CanLoad agrees, and failure of either ends in the same message.
    if (!SceneLoading::CanLoad(m_scene) || !SceneLoading::Load(m_scene)) {
        throw std::runtime_error(
            fmt::format("The package {} has no usable scene '{}'.", Application::info().packagePath, m_scene));
    }
}

void Client::RunFrame()
{
    m_runtime.RunFrame(m_hasWindow ? Draw::Yes : Draw::No);
}

int Client::RunUntilQuit()
{
    // Checked before each frame: a quit requested during Boot runs none, and one requested within
    // a frame takes effect after that frame's wait.
    while (!Application::isQuitRequested()) {
        RunFrame();
        m_runtime.WaitForNextFrame();
    }
    return Application::exitCode();
}

} // namespace App
