/*
 * Decides at boot whether the debugging tools run, and creates them as children of Root.
 * InitDebugger passes the profiler's state to InitRemoteDebug, which weighs the kind of build
 * against a tester's marks and then lets Continue start the in-game console and the remote
 * console. Hosts are found again by name under Root, so repeated calls reuse them. The choice of
 * ports is a process-wide flag that is read when a host gets its component, so it must be set
 * earlier.
 */
#include "launcher/debug/BootDiagnostics.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/core/locale/LocalPrefs.h"
#include "launcher/debug/GOU_RemoteFileReceiver.h"
#include "launcher/debug/RemoteConsoleServer.h"

#include <atomic>
#include <filesystem>

namespace Launcher::BootDiagnostics {

namespace {

/// Process-wide, since a test harness sets it before the client's run begins.
std::atomic<bool> g_useFreePorts = false;

// Null while Root does not exist. This is tested before the object is created, so that none is
// left without a parent.
Ref<SceneObject> MakeUnderRoot(std::string_view name)
{
    const Ref<Transform> root = Root::root();
    if (!root) {
        return nullptr;
    }
    const Ref<SceneObject> host = SceneObject::Create(std::string(name));
    host->transform()->SetParent(root);
    return host;
}

/// What follows once it is known whether the console is wanted.
void Continue(bool activateConsole)
{
    const DeviceProfile& device = Application::profile();
    if (activateConsole) {
        ActiveInGameConsole(true);
    }
    // A debug build gets the remote console even when the in-game one was not asked for, and a
    // forced console brings the remote one to a release build too.
    if ((activateConsole || device.isDebugBuild) && !device.isEditor) {
        InitRemoteConsole();
        // InitRemoteConsole returns nothing and makes no host without a Root, so the log looks the
        // host up to tell what happened.
        const bool made = static_cast<bool>(Root::Child(RemoteConsoleServer::kHostName));
        ULogFile::sharedInstance().Log("{0} has{1} been initialized.", RemoteConsoleServer::kHostName,
                                       made ? "" : "'t");
    }
}

// The two preference keys work once, as reading them deletes them. The marker file is left in
// place and so forces the console at every start that asks.
bool ForcedByTester()
{
    bool asked = false;
    if (LocalPrefs::HasKey(kEnableConsoleKey)) {
        LocalPrefs::DeleteKey(kEnableConsoleKey);
        asked = true;
    }
    // Tested even when the first key was found, so that both are used up together and neither
    // forces a later run.
    if (LocalPrefs::HasKey(kDebugModeKey)) {
        LocalPrefs::DeleteKey(kDebugModeKey);
        asked = true;
    }
    const std::string file = ProjectPath::persistentDataPath() + "/" + std::string(kDebugModeFile);
    if (!asked && !std::filesystem::exists(file)) {
        return false;
    }
    // Writes the deletions to storage; otherwise a key could come back at the next start.
    LocalPrefs::Save();
    ULogFile::sharedInstance().Log("Force active debug-console.");
    return true;
}

void ShowConsoleWindow(bool enable)
{
    Ref<Transform> window = Root::Child(kConsoleWindowName);
    // Hiding a window that was never made creates nothing.
    if (enable && !window) {
        const Ref<SceneObject> source = Resources::Load<SceneObject>(kConsoleWindowTemplate);
        if (!source) {
            ULogFile::sharedInstance().LogWarning("The console's template is missing: {0}", kConsoleWindowTemplate);
            return;
        }
        const Ref<SceneObject> made = source->CloneUnder(Root::root());
        // The next call finds the window by this name. Without it, each call to show would clone
        // another one.
        made->SetName(kConsoleWindowName);
        window = made->transform();
    }
    if (window) {
        window->sceneObject()->SetActive(enable);
    }
}

} // namespace

void UseFreePorts(bool free)
{
    g_useFreePorts = free;
}

bool usesFreePorts()
{
    return g_useFreePorts;
}

void InitDebugger(bool enableEditorConsole)
{
    if (UDebug::profilerEnabled()) {
        ULogFile::sharedInstance().Log("Use ProfilerSDK, UDebug.Logger is disabled.");
        // The logger is off from here, but a tester's mark can still turn it on again through
        // ActiveInGameConsole.
        UDebug::SetEnable(false);
        InitRemoteDebug(true, enableEditorConsole);
        return;
    }
    InitRemoteDebug(std::nullopt, enableEditorConsole);
}

void InitRemoteConsole()
{
    // Makes repeated calls harmless: a second server would compete for the same port.
    if (Root::Child(RemoteConsoleServer::kHostName)) {
        return;
    }
    if (const Ref<SceneObject> host = MakeUnderRoot(RemoteConsoleServer::kHostName)) {
        // Asleep until its port is chosen.
        host->SetActive(false);
        // Port 0 is the usual request for any free port, so that several clients can run on one
        // machine.
        host->AddComponent<RemoteConsoleServer>()->Port = g_useFreePorts ? 0 : RemoteConsoleServer::kDefaultPort;
        host->SetActive(true);
    }
}

void InitRemoteDebug(std::optional<bool> profilerEnabled, bool enableEditorConsole)
{
    const DeviceProfile& device = Application::profile();
    const bool profiling = profilerEnabled.value_or(false);
    bool activate = device.isEditor ? enableEditorConsole && !UDebug::profilerEnabled() : device.isDebugBuild;
    bool forced = false;
    // The tester's marks are consulted only where they can change the outcome. A debug build on a
    // device that is not being profiled leaves them unread, so its keys are not used up.
    if (!activate || profiling) {
        forced = ForcedByTester();
        activate = activate || forced;
    }
    // Profiling keeps the tools off even in a debug build, as they would disturb the measurements,
    // unless a tester asked for them.
    if (profiling && !forced) {
        ULogFile::sharedInstance().Log("Skip init debug-console & remote debugger for profiling application.");
        return;
    }
    if (device.isEditor) {
        return;
    }
    // The development network is not probed: the development server answers on every machine that plays, which
    // would put every run in debug mode.
    Continue(activate);
}

// Switches the logger, the console window and the receiver together. The receiver is created at
// the first call that enables it and reused afterwards. Returns null when disabling before one
// exists, or when there is no Root to hold it.
Ref<GOUtility::GOU_RemoteFileReceiver> ActiveInGameConsole(bool enable)
{
    using GOUtility::GOU_RemoteFileReceiver;
    UDebug::SetEnable(enable);
    ShowConsoleWindow(enable);
    const Ref<Transform> found = Root::Child(kConsoleHostName);
    Ref<GOU_RemoteFileReceiver> console =
        found ? found->sceneObject()->GetComponent<GOU_RemoteFileReceiver>() : nullptr;
    if (enable && !console) {
        // A host that exists without its component is completed, not doubled.
        if (const Ref<SceneObject> host = found ? found->sceneObject() : MakeUnderRoot(kConsoleHostName)) {
            // The host sleeps while the component is added, so that the port is set before it
            // wakes. The SetActive at the end wakes it.
            host->SetActive(false);
            console = host->AddComponent<GOU_RemoteFileReceiver>();
            console->Port = g_useFreePorts ? 0 : GOU_RemoteFileReceiver::kDefaultPort;
            ULogFile::sharedInstance().Log("{0} has been initialized.", kConsoleHostName);
        }
    }
    if (!console) {
        return nullptr;
    }
    // Component and host are switched together, so a console that was disabled earlier comes back
    // fully when it is enabled again.
    console->SetEnabled(enable);
    console->sceneObject()->SetActive(enable);
    return console;
}

} // namespace Launcher::BootDiagnostics
