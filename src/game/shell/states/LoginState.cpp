#include "game/shell/states/LoginState.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Scenes.h"
#include "game/Game.h"
#include "game/shell/Beacons.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameSceneManager.h"
#include "game/shell/loading/SceneLoader.h"
#include "game/shell/states/ServerListRefresh.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/GameSetting.h"
#include "game/ui/framework/Window.h"
#include "game/ui/framework/WindowIDsStatic.h"
#include "game/ui/framework/WindowsManager.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/core/services/SystemUI.h"
#include "launcher/glue/Plugins.h"
#include "launcher/screen/SimpleProgressUI.h"
#include "launcher/servers/ServerListDataHelper.h"

namespace TansyGame {

using Launcher::ServerListDataHelper;

namespace {

/// Shows the waiting indicator for as long as it lives.
class Waiting {
public:
    Waiting() = default;
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
    ~Waiting() { SystemUI::HideWaitingUI(m_token); }

private:
    int32_t m_token = SystemUI::ShowWaitingUI();
};

/// The level's first root carries the window manager. Only that of the first load is woken; it outlives the level.
void AdoptWindowManager(Ref<Scene> /*previous*/, Ref<Scene> scene)
{
    if (!scene || scene->name() != LoginState::LevelFileName || CommonUtils::GetWindowManager() ||
        scene->rootCount() == 0) {
        return;
    }
    const Ref<SceneObject> root = scene->roots().front();
    root->SetActive(true);
    // TODO(GOU_CustomTag): a canvas that has a custom tag but no camera gets the camera of that tag.
    CommonUtils::RegisterWindowManager(root->GetComponent<WindowsManager>());
}

bool IsLoginWindowReady()
{
    const Ref<Window> window = WindowIDsStatic::LoginWindow()->windowInstance();
    return window && window->IsReady();
}

bool HasServers()
{
    const auto list = ServerListDataHelper::sharedInstance()->data();
    return list && !list->serverList.empty();
}

} // namespace

Shared<LoginState> LoginState::Get()
{
    const Shared<GameScene> scene = GameSceneManager::curScene();
    return scene ? scene->GetLoadedState<LoginState>() : nullptr;
}

LoginState::LoginState(IGameScene& scene)
    : GameStateBase(scene, GameStateId::Login),
      m_activeSceneChanged(Scenes::onActiveChanged().Subscribe(AdoptWindowManager))
{}

void LoginState::OnEnter(StateCue& /*cue*/)
{
    GameSetting::InitSetting();
    ULogFile::sharedInstance().Log("LoginState.OnEnter");
    Plugins::AudioAPIWrapper::PlayMusic(Music);
    // TODO(LogReportHelper): ResetDebugModeTrigger().
    if (EngineUtils::GetActiveSceneName() != LevelFileName) {
        SceneLoader::LoadLevel(LevelFileName);
    }
    // TODO(LoginFlow): hand it the cue's LoginArgs, if there are any.
    m_coroTask = Root::coro()->RunCoroutine(Prepare(m_firstEnter));
    RoutineRunner::Resume(m_coroTask);
}

Routine LoginState::Prepare(bool firstEnter)
{
    ULogFile::sharedInstance().Log("LoginState.Prepare: start...");
    co_await Until([] { return static_cast<bool>(CommonUtils::GetWindowManager()); });
    {
        const Waiting waiting;
        co_await Until(IsLoginWindowReady);
        if (!firstEnter || !HasServers()) {
            co_await RefreshServerList();
        }
        co_await While([] { return ServerListDataHelper::sharedInstance()->isPingRunning(); });

        Launcher::SimpleProgressUI::Close();
        ULogFile::sharedInstance().Log("LoginState.Prepare: set login mode...");
        // TODO(LoginWindow): connect onLogin, onLoginAsGuest and onStartGame to the flow.
        PostBeacon(Beacon::LoginShown);
    }
    // TODO(LoginFlow): after the first entry, resume a guest's binding that was begun on the current server.
}

bool LoginState::OnUpdate(float /*deltaTime*/)
{
    // TODO(LogReportHelper): in the editor, tick its upload trigger, and then log and copy the SoftID.
    return true;
}

void LoginState::OnLeave(StateCue& /*cue*/)
{
    m_firstEnter = false;
    // TODO(LoginWindow): disconnect the three handlers.

    // TODO(LoginFlow): finish its action EnterGame with Beacon::EnteredGame, and stop it.
    m_coroTask.Stop();
    ULogFile::sharedInstance().Log("LoginState.OnLeave");
}

void LoginState::OnRelease()
{
    // TODO(LoginFlow): stop it.
    m_coroTask.Stop();
    m_activeSceneChanged.Reset();
}

} // namespace TansyGame
