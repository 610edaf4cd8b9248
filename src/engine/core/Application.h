#pragma once

#include "engine/core/DeviceProfile.h"
#include "engine/core/Event.h"

#include <string>

namespace Engine {

/// What a run is told at its start. It does not change afterwards, so any thread may read it.
struct ApplicationInfo {
    DeviceProfile profile;

    std::string productName = "Brightmoor";
    std::string identifier = "com.brightmoor.game";
    std::string version = "1.0.0";

    /// Differs from package to package.
    std::string buildId = "development";

    /// The application package: a ZIP file, or a folder on the profiles that have no package.
    std::string packagePath;

    /// The folder that the game may write to and that lasts between runs.
    std::string dataDir;

    /// The content server that the player has named, which stands in for the package's. Usually empty.
    std::string contentUrl;
};

/// How much of a frame background loading may take.
enum class LoadingPriority : uint8_t { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };
ENGINE_ENUM(LoadingPriority, Low, BelowNormal, Normal, High);

/// The running program, as the game sees it.
class Application {
public:
    static const ApplicationInfo& info();
    static const DeviceProfile& profile() { return info().profile; }

    /// Where the package's loose files are: "jar:file://<package>!/assets" on Android, "<package>/assets" elsewhere.
    static std::string packagedAssetsPath();

    /// A folder whose content the system may throw away.
    static std::string cacheDir();

    /// Below 1: the screen's refresh rate.
    static int32_t targetFrameRate();
    static void SetTargetFrameRate(int32_t framesPerSecond);

    static LoadingPriority loadingPriority();
    static void SetLoadingPriority(LoadingPriority priority);

    /// Asks the frame loop to end after this frame. Safe from any thread and from a signal handler.
    static void Quit(int32_t exitCode = 0);
    static bool isQuitRequested();
    static int32_t exitCode();

    /// True from the moment the quit callbacks begin.
    static bool isQuitting();

    // What the host tells the game. Behaviours hear of these too.
    static bool isPaused();
    static bool isFocused();
    static void SetPaused(bool paused);
    static void SetFocused(bool focused);

    static Event<bool>& onPause();
    static Event<bool>& onFocus();
    static Event<>& onLowMemory();
    static Event<>& onQuit();

private:
    friend class Runtime;

    static void Start(ApplicationInfo info);
    static void BeginQuit();
};

} // namespace Engine
