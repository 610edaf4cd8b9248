/*
 * Unpacks the installed package into the persistent data folder before the game goes on, unless
 * that was done earlier or there is no package. OnEnter decides this and starts a worker; OnUpdate
 * copies the worker's progress to the loading screen each frame and answers false once the worker
 * is done. OnLeave then lets go of the task.
 */
#include "game/shell/states/AssetsTransitionState.h"

#include "game/Game.h"
#include "game/net/Beacons.h"
#include "game/shell/states/PackageUnpacking.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/FileUtils.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "launcher/screen/SimpleProgressUI.h"

namespace TansyGame {

namespace SimpleProgressUI = Launcher::SimpleProgressUI;

namespace {

bool HasPackageToUnpack()
{
    // An editor qualifies only on Windows, a built game only on Android.
    return EngineUtils::platform() == (EngineUtils::isEditor() ? Platform::Windows : Platform::Android);
}

/// An editor unpacks a package that lies beside its project, if there is one.
std::string FindPackage()
{
    if (!EngineUtils::isEditor()) {
        return ProjectPath::dataPath();
    }
    const auto isPackage = [](const std::string& path) { return path.ends_with(".apk"); };
    const std::vector<std::string> found = FileUtils::GetFileList(ProjectPath::dataPath() + "/../", isPackage, false);
    // The first match is taken; an empty path tells OnEnter to skip the unpacking.
    return found.empty() ? "" : found.front();
}

void ShowProgress()
{
    const PackageUnpacking::Progress progress = PackageUnpacking::progress();
    SimpleProgressUI::SetProgress(progress.value);
    // File names are shown only in debug sessions; other players see just the bar.
    if (UDebug::enabled() && !progress.fileName.empty()) {
        SimpleProgressUI::SetRawText(progress.fileName);
    }
}

} // namespace

void AssetsTransitionState::OnEnter(StateCue& /*cue*/)
{
    LogFile& log = ULogFile::sharedInstance();
    log.Log("AssetsTransitionState.OnEnter");
    if (ProjectPath::hasAssetsTransferred()) {
        if (HasPackageToUnpack()) {
            log.Log("AssetsTransitionState: alreay installed.");
        }
        return;
    }
    const std::string package = HasPackageToUnpack() ? FindPackage() : "";
    if (package.empty()) {
        log.Log("AssetsTransitionState: skip.");
        return;
    }

    PostBeacon(Beacon::Unpacking);
    SimpleProgressUI::Open(SimpleProgressUI::ElementMask::AllButLogo);
    SimpleProgressUI::Reset();
    SimpleProgressUI::SetText(SimpleProgressUI::DefaultInstallingText);
    ShowProgress();
    // Both paths are worked out here and handed over by value, so the worker reads nothing from
    // this state.
    m_task = Dispatcher::RunOnWorker([package, target = ProjectPath::persistentDataPath_StreamingAssets()] {
        PackageUnpacking::UnpackFromAPK(package, target);
    });
}

bool AssetsTransitionState::OnUpdate(float /*deltaTime*/)
{
    if (m_task.isDone()) {
        // Clears the bar, so that the next user of the loading screen does not start with a full
        // one.
        SimpleProgressUI::Reset();
        return false;
    }
    ShowProgress();
    return true;
}

void AssetsTransitionState::OnLeave(StateCue& /*cue*/)
{
    ULogFile::sharedInstance().Log("AssetsTransitionState.OnLeave");
    m_task = {};
}

} // namespace TansyGame
