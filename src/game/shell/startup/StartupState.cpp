/*
 * Drives the start-up tasks from the state's own callbacks. The first OnEnter opens the progress
 * screen, raises the loading priority and makes the task list; OnUpdate ticks it, shows its
 * progress and moves on to the login when it is done; OnLeave drops the list and gives the
 * priority back. The options are shared for the run and open to loading hooks under their
 * registered names.
 */
#include "game/shell/startup/StartupState.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "game/Game.h"
#include "game/net/Beacons.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameSceneManager.h"
#include "game/shell/startup/LoadingHooks.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "launcher/debug/GOU_CrashReportUploader.h"
#include "launcher/screen/SimpleProgressUI.h"

namespace TansyGame {

namespace {

constexpr float kEditorTimeoutSeconds = 60;

// The option is a template argument because the unary plus turns the lambdas into plain function
// pointers, which can capture nothing.
template <bool StartupState::Options::* kOption>
void RegisterOption(TypeBuilder<StartupState>& type, std::string_view name)
{
    type.Property(
        name, +[] { return StartupState::options().*kOption; },
        +[](bool on) { StartupState::options().*kOption = on; });
}

} // namespace

ENGINE_REGISTER(StartupState)
{
    RegisterOption<&Options::LoadLuaDB>(type, "LoadLuaDB");
    RegisterOption<&Options::LoadLuaDBInThread>(type, "LoadLuaDBInThread");
    RegisterOption<&Options::WarmupAllShaders>(type, "WarmupAllShaders");
    type.Property("done", &StartupState::done);
}

StartupState::Options& StartupState::options()
{
    return Service<Options>();
}

bool StartupState::done()
{
    // False as well while there is no scene or the state is not loaded.
    const Shared<GameScene> scene = GameSceneManager::curScene();
    const Shared<StartupState> state = scene ? scene->GetLoadedState<StartupState>() : nullptr;
    return state && state->m_done;
}

void StartupState::OnEnter(StateCue& /*cue*/)
{
    ULogFile::sharedInstance().Log("Startup");
    ULogFile::sharedInstance().Log("LOG_ROOT = {0}", ProjectPath::LOG_ROOT());
    // Set before the work begins, so a second entry logs and does nothing more.
    if (std::exchange(m_started, true)) {
        return;
    }
    PostBeacon(Beacon::StartupBegins);
    Launcher::SimpleProgressUI::Open(Launcher::SimpleProgressUI::ElementMask::AllButLogo);
    Launcher::SimpleProgressUI::Reset();
    Launcher::SimpleProgressUI::SetText("游戏资源加载中，不消耗流量…");

    m_backgroundLoadingPriorityKey = EngineUtils::BackgroundLoadingPriority::Push(LoadingPriority::High).first;
    m_startTimeMS = Utils::GetSystemTicksMS();
    // Allowed before the list exists, so that a hook on the first task can already set them. The
    // names must match those registered above.
    for (const std::string_view option : {"LoadLuaDB", "LoadLuaDBInThread", "WarmupAllShaders"}) {
        LoadingHooks::Allow("StartupState", option);
    }
    m_loadTasks.emplace(MakeStartupTaskList());
    if (EngineUtils::isEditor()) {
        DeferredActionQueue::DelayAction(this, [this] { ReportIfOverdue(); }, kEditorTimeoutSeconds);
    }
}

bool StartupState::OnUpdate(float /*deltaTime*/)
{
    if (!m_loadTasks) {
        return true;
    }
    m_loadTasks->Tick();
    Launcher::SimpleProgressUI::SetProgress(m_loadTasks->progress());
    // Updates may go on until the state is left; the exchange makes the change to Login happen
    // once.
    if (m_loadTasks->done() && !std::exchange(m_done, true)) {
        ULogFile::sharedInstance().Log(">>> Startup time elapsed: {0}/s",
                                       Utils::TimeMSToSec(Utils::GetSystemTicksMS() - m_startTimeMS));
        gameScene().ChangeToState(GameStateId::Login);
    }
    return true;
}

void StartupState::OnLeave(StateCue& /*cue*/)
{
    ULogFile::sharedInstance().Log("StartupState.OnLeave");
    m_loadTasks.reset();
    m_backgroundLoadingPriorityKey.Dispose();
}

void StartupState::ReportIfOverdue() const
{
    // The list exists until OnLeave, so finding it here means that the state was not left within
    // the sixty seconds.
    if (m_loadTasks) {
        GOU_CrashReportUploader::sharedInstance()->UploadAll();
        ULogFile::sharedInstance().LogError("Startup loading timeout! elapsed: {0}/s",
                                            (Utils::GetSystemTicksMS() - m_startTimeMS) / 1000);
    }
}

} // namespace TansyGame
