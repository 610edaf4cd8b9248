/*
 * Passes the engine's frame, pause, quit and teardown callbacks on to `m_main`, each under a
 * marker that names the kind of call until its scope ends. `m_main` may be null in the frame,
 * pause and quit callbacks, and the steps around it still run then. `Quit` is the exit that the
 * program asks for itself: it saves the preferences and arms a watch before it hands over to the
 * engine.
 */
#include "engine/core/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/frame/BehaviourCallType.h"
#include "kit/base/runtime/host/IBehaviour.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/services/GlobalStatus.h"
#include "launcher/boot/BehaviourEntry.h"
#include "launcher/boot/Watchdogs.h"
#include "launcher/debug/BootDiagnostics.h"

namespace Launcher {

namespace {

void SetGlobalTimerPaused(bool paused)
{
    if (paused) {
        Utils::PauseGlobalTimer();
        ULogFile::sharedInstance().Log("OnAppPause( {0} ): Pause global timer.", paused);
    } else {
        Utils::ResumeGlobalTimer();
        ULogFile::sharedInstance().Log("OnAppPause( {0} ): Resume global timer.", paused);
    }
}

// Takes child 0 until none is left, since detaching a child shortens the list: three children take
// three passes. A null root ends the loop at once.
void DetachRootChildren()
{
    const Ref<Transform> root = Root::root();
    while (root && root->childCount() > 0) {
        const Ref<Transform> child = root->child(0);
        UDebug::Print("Detach Root's child: {0}", child->sceneObject()->name());
        child->SetParent(nullptr, KeepWorld::No);
    }
}

} // namespace

void BehaviourEntry::OnFrame()
{
    if (m_main) {
        const BehaviourCallTypeGuard marker(BehaviourCallType::Update);
        m_main->OnFrame();
    }
    // Outside the marker's block, so the gesture check does not run as part of the marked Update
    // call.
    m_longPress.Update();
}

void BehaviourEntry::OnLateFrame()
{
    if (m_main) {
        const BehaviourCallTypeGuard marker(BehaviourCallType::LateUpdate);
        m_main->OnLateFrame();
    }
}

void BehaviourEntry::OnAppPause(bool paused)
{
    const BehaviourCallTypeGuard marker(BehaviourCallType::Pause);
    if (Application::profile().isPlaying && !Application::profile().isEditor) {
        SetGlobalTimerPaused(paused);
    }
    if (m_main) {
        m_main->OnPauseChanged(paused);
    }
}

void BehaviourEntry::OnAppQuit()
{
    const BehaviourCallTypeGuard marker(BehaviourCallType::Quit);
    // Set before `OnQuit`, so that code run from there already finds the flag raised. The
    // singletons are deleted after that call, while `m_main` no longer needs them for it.
    GlobalStatus::SetAppQuited(true);
    if (m_main) {
        m_main->OnQuit();
    }
    BehaviourSingletonSaver::DeleteAll();
    DetachRootChildren();
}

void BehaviourEntry::OnTeardown()
{
    const BehaviourCallTypeGuard marker(BehaviourCallType::Destroy);
    DestroyNow(m_main);
}

void BehaviourEntry::ActiveIngameDebugConsole(bool enable)
{
    BootDiagnostics::ActiveInGameConsole(enable);
}

void BehaviourEntry::Quit(ExitCode code)
{
    const bool kill = ApplicationStreamingAssetsLoader::Config::global()["exit_via_kill_proccess"].BoolOr(false);
    ULogFile::sharedInstance().Log(kExitLine, kill ? "true" : "false", static_cast<int32_t>(code));
    Utils::PCall(LocalPrefs::Save);
    // Armed before the engine is told to quit, so that a quit which hangs is covered too. The save
    // comes earlier still, because with `kill` the process may end 200 ms from here; `PCall` keeps
    // a failed save from stopping the exit.
    Watchdogs::WatchQuit(kill);
    Application::Quit(static_cast<int32_t>(code));
}

} // namespace Launcher
