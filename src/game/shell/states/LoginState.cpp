/*
 * Runs the login screen, from loading its level to handing over to the game. OnEnter loads the
 * level and starts Prepare, which waits for the window manager, the login window and the server
 * list, and connects the window's events. From then on taps reach OnLogin, OnLoginAsGuest or
 * OnStartGame, which start or restart m_flow after UIPreCheck has ruled out a forced update.
 * m_coroTask holds the running routine, and OnLeave stops it together with the flow. The scene
 * subscriptions last longer, from the constructor to OnRelease.
 */
#include "game/shell/states/LoginState.h"

#include "engine/core/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/canvas/Canvas.h"
#include "game/Game.h"
#include "game/assets/SceneLoader.h"
#include "game/login/LoginPrefs.h"
#include "game/login/services/AuthenticationHelper.h"
#include "game/net/Beacons.h"
#include "game/net/ServerListRefresh.h"
#include "game/shell/FeatureManagers.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameSceneManager.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/GameSetting.h"
#include "game/tools/UITexts.h"
#include "game/ui/framework/CommonUtilsWindows.h"
#include "game/ui/framework/Window.h"
#include "game/ui/framework/WindowIDsStatic.h"
#include "game/ui/framework/WindowIDsStaticCache.h"
#include "game/ui/framework/WindowsManager.h"
#include "game/ui/login/LoginWindow.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/services/SystemUI.h"
#include "launcher/boot/BehaviourEntry.h"
#include "launcher/debug/LogReportHelper.h"
#include "launcher/device/SoftID.h"
#include "launcher/glue/Plugins.h"
#include "launcher/screen/SimpleProgressUI.h"
#include "launcher/servers/ServerListDataHelper.h"
#include "objects/utilities/GOU_CustomTag.h"

namespace TansyGame {

using DBConfig::Language;
using Launcher::ServerListDataHelper;

namespace {

/// Shows the waiting indicator for as long as it lives.
class Waiting {
public:
    Waiting() = default;
    // A copy would hide the same token a second time.
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
    ~Waiting() { SystemUI::HideWaitingUI(m_token); }

private:
    int32_t m_token = SystemUI::ShowWaitingUI();
};

/// The login flow finds the login window among the windows.
class LoginWindowFinder final : public LoginScreen::Finder {
public:
    LoginScreen* Find(bool open) override
    {
        // Without the wish to open, only a window that exists is returned, so the result may be
        // null.
        const Ref<LoginWindow> window = open ? WindowIDsStaticCache::TryGetOrOpenWindow<LoginWindow>()
                                             : WindowIDsStaticCache::GetWindow<LoginWindow>(true);
        return window ? window.get() : nullptr;
    }
};

/// The level's first root carries the window manager. Only that of the first load is woken; it outlives the level.
void AdoptWindowManager(Ref<Scene> /*previous*/, Ref<Scene> scene)
{
    // Two scene events lead here, and both may come for one load. The call that finds no roots yet
    // leaves the work to the later one, and once a manager is registered the rest return here.
    if (!scene || scene->name() != LoginState::LevelFileName || CommonUtils::GetWindowManager() ||
        scene->rootCount() == 0) {
        return;
    }
    const Ref<SceneObject> root = scene->roots().front();
    root->SetActive(true);
    // A canvas that names its camera by custom tag gets it here, since the camera comes with another level.
    for (const Ref<Canvas> canvas : root->GetComponentsInChildren<Canvas>(Inactive::Include)) {
        const Ref<GOUtility::GOU_CustomTag> tag = canvas->GetComponent<GOUtility::GOU_CustomTag>();
        // A canvas that has a camera keeps it. If several cameras bear the tag, the first is
        // taken; if none does, the canvas stays as it is.
        if (!canvas->worldCamera() && tag && !tag->customTag().empty()) {
            const std::vector<Ref<Camera>> cameras = GOUtility::GOU_CustomTag::FindCamerasWithTag(tag->customTag());
            if (!cameras.empty()) {
                canvas->SetWorldCamera(cameras.front());
            }
        }
    }
    if (const Ref<WindowsManager> manager = root->GetComponent<WindowsManager>()) {
        CommonUtils::RegisterWindowManager(manager);
    }
}

bool IsLoginWindowReady()
{
    const Ref<Window> window = WindowIDsStatic::LoginWindow()->windowInstance();
    return window && window->IsReady();
}

using UIElement = LoginWindow::UIElement;

constexpr int32_t kTextGuestLostTitle = 3300023;
constexpr int32_t kTextGuestLost = 1010721;

/// The login mode of each account type, for a guest's binding that resumes.
std::optional<LoginMode> ModeOfAccountType(int32_t accountType)
{
    // The account type is the position in this table, so the order must not change: 8 gives
    // Google, while 1 and 4 both give Facebook. Types outside 0 to 11, such as the -1 that
    // ResumeGuestBinding starts with, give no mode.
    constexpr LoginMode kModes[] = {LoginMode::Default,    LoginMode::Facebook,        LoginMode::Guest,
                                    LoginMode::WeChat,     LoginMode::Facebook,        LoginMode::Guest,
                                    LoginMode::Apple,      LoginMode::AppleGameCenter, LoginMode::Google,
                                    LoginMode::GooglePlay, LoginMode::WeChat_Brenn,    LoginMode::WeChat_Quess};
    if (accountType < 0 || accountType >= static_cast<int32_t>(std::size(kModes))) {
        return std::nullopt;
    }
    return kModes[accountType];
}

constexpr std::string_view kDamagedFilesText = "游戏资源已损坏，请重新安装游戏";
constexpr float kDamagedFilesNoticeSeconds = 5;

/// Without its level or its window there is nothing to show, so the loading screen says why the game ends: where the
/// game could not write what it unpacks, for want of room or of the right, the storage is at fault and not the files.
Routine QuitForDamagedFiles(std::string missing)
{
    ULogFile::sharedInstance().Log("LoginState: {0} cannot be loaded.", missing);
    const std::optional<Engine::Files::WriteFault> fault = Engine::Files::LatestWriteFault();
    Launcher::SimpleProgressUI::SetFinalText(fault ? Launcher::SimpleProgressUI::StorageFaultText(*fault)
                                                   : kDamagedFilesText);
    // Real seconds, to leave the player time to read the notice before the game closes.
    co_await RealSeconds(kDamagedFilesNoticeSeconds);
    // In the editor and in debug sessions the notice stays and the game keeps running, so the
    // cause can be looked into.
    if (!EngineUtils::isEditor() && !UDebug::enabled()) {
        Launcher::BehaviourEntry::Quit(ExitCode::DamagedFiles);
    }
}

bool HasServers()
{
    // The list may not exist yet, which counts as having no servers.
    const auto list = ServerListDataHelper::sharedInstance()->data();
    return list && !list->serverList.empty();
}

} // namespace

Shared<LoginState> LoginState::Get()
{
    // Null when there is no current scene, so callers must test the result, above all those that
    // run later, such as a dialog's callback.
    const Shared<GameScene> scene = GameSceneManager::curScene();
    return scene ? scene->GetLoadedState<LoginState>() : nullptr;
}

Shared<LoginContext> LoginState::GetContext()
{
    const Shared<LoginState> state = Get();
    return state ? state->flow().context() : nullptr;
}

Shared<LoginContext> LoginState::GetContext(std::string& account, std::string& userId)
{
    // Cleared first, so that a caller without a context does not go on with values from an earlier
    // call.
    account.clear();
    userId.clear();
    const Shared<LoginContext> context = GetContext();
    if (context) {
        account = context->loginAccountInfo.account;
        // A user id that is still 0 comes out as the text "0", not as an empty one.
        userId = std::to_string(context->loginResult.m_userId);
    }
    return context;
}

LoginState::LoginState(IGameScene& scene)
    : GameStateBase(scene, GameStateId::Login),
      m_flow(FeatureManagers::ResetAll),
      m_activeSceneChanged(Scenes::onActiveChanged().Subscribe(AdoptWindowManager)),
      // The level's roots may come after it has become the active one.
      m_sceneLoaded(
          Scenes::onLoaded().Subscribe([](Ref<Scene> scene, SceneLoadMode) { AdoptWindowManager({}, scene); }))
{
    // Lets the login flow reach the window through an interface, without knowing the window's
    // class.
    LoginScreen::Install(std::make_unique<LoginWindowFinder>());
}

void LoginState::OnEnter(StateCue& cue)
{
    GameSetting::InitSetting();
    ULogFile::sharedInstance().Log("LoginState.OnEnter");
    Plugins::AudioAPIWrapper::PlayMusic(Music);
    Launcher::LogReportHelper::ResetDebugModeTrigger();
    // The load is tried only if another scene is active. When it fails, the quitting routine takes
    // the place of Prepare, and the entry argument is not looked at.
    if (EngineUtils::GetActiveSceneName() != LevelFileName && !SceneLoader::LoadLevel(LevelFileName)) {
        m_coroTask =
            Root::coro()->RunCoroutine(QuitForDamagedFiles(StringUtils::Format("the level '{0}'", LevelFileName)));
        return;
    }
    if (const std::any& arg = cue.stateEnterArg(); arg.has_value()) {
        // The pointer form of any_cast gives null on another type instead of throwing. An argument
        // that is a plain bool therefore clears the flow's arguments and is only logged further
        // down.
        const auto* args = std::any_cast<Shared<LoginArgs>>(&arg);
        m_flow.SetArgs(args ? *args : nullptr);
        if (args && *args) {
            ULogFile::sharedInstance().Log("Enter login state: autoStart = {0}, Logout = {1}", (*args)->autoStart,
                                           Engine::EnumName((*args)->logout));
        } else if (const auto* autoStart = std::any_cast<bool>(&arg)) {
            ULogFile::sharedInstance().Log("Enter login state: autoStart = {0}", *autoStart);
        }
    }
    // The flag goes in by value: OnLeave clears the member, but the routine keeps the answer that
    // held on its entry.
    m_coroTask = Root::coro()->RunCoroutine(Prepare(m_firstEnter));
    RoutineRunner::Resume(m_coroTask);
}

// The steps build on each other: the manager brings the window, the window must be ready before
// its events are connected, and the server list must be there before a guest's binding can resume.
Routine LoginState::Prepare(bool firstEnter)
{
    ULogFile::sharedInstance().Log("LoginState.Prepare: start...");
    co_await Until([] { return static_cast<bool>(CommonUtils::GetWindowManager()); });
    // The manager makes the window as it wakes, so a window that is not there by now is never coming.
    if (firstEnter && !WindowIDsStatic::LoginWindow()->HasWindowInstance()) {
        co_await QuitForDamagedFiles("the login window");
        co_return;
    }
    {
        // Its block ends before ResumeGuestBinding, so the waiting indicator is gone by the time a
        // login may start.
        const Waiting waiting;
        co_await Until(IsLoginWindowReady);
        // On a return from the lobby the window shows, and takes taps, while the list is fetched again: a tap then must
        // not be lost.
        ConnectLoginWindow();
        // On the first entry a list that is already there is used as it is; on later entries it is
        // always fetched again.
        if (!firstEnter || !HasServers()) {
            co_await RefreshServerList();
        }
        // The login screen counts as shown only when the servers' pings are through.
        co_await While([] { return ServerListDataHelper::sharedInstance()->isPingRunning(); });

        Launcher::SimpleProgressUI::Close();
        ULogFile::sharedInstance().Log("LoginState.Prepare: set login mode...");
        PostBeacon(Beacon::LoginShown);
    }
    if (!firstEnter) {
        ResumeGuestBinding();
    }
}

// Called on each entry. The subscriptions go into m_windowEvents, which OnLeave empties; without
// that, a second entry would handle each tap twice.
void LoginState::ConnectLoginWindow()
{
    if (const Ref<LoginWindow> window = WindowIDsStaticCache::GetWindow<LoginWindow>()) {
        m_windowEvents.push_back(window->onLogin.Subscribe(this, &LoginState::OnLogin));
        m_windowEvents.push_back(window->onLoginAsGuest.Subscribe(this, &LoginState::OnLoginAsGuest));
        m_windowEvents.push_back(window->onStartGame.Subscribe(this, [this](const LoginWindow::Result& result) {
            OnStartGame(result.mode, result.account, result.serverIp, result.serverPort);
        }));
    }
}

// Picks up a guest's binding to another account that was begun earlier. It needs the window, a
// stored token and a current server, and gives up quietly when one of them is missing.
void LoginState::ResumeGuestBinding()
{
    const Ref<LoginWindow> window = WindowIDsStaticCache::GetWindow<LoginWindow>();
    int32_t accountType = -1;
    std::string address;
    // Also fills in the account type and the server address that were stored with the token.
    const std::string token = LoginPrefs::GetGuestBindingToken(accountType, address);
    std::string serverName;
    if (!window || token.empty() || !ServerListDataHelper::isReady() ||
        !ServerListDataHelper::sharedInstance()->TryGetCurrentServerName(serverName)) {
        return;
    }
    const auto server = ServerListDataHelper::sharedInstance()->GetServerInfo(serverName);
    if (!UDebug::Ensure(server != nullptr, "Prepare")) {
        return;
    }
    const std::optional<LoginMode> mode = ModeOfAccountType(accountType);
    // The binding resumes only on the server it was begun on; with another server selected,
    // nothing happens.
    if (ServerListDataHelper::IP2Address(server->ip, server->port) == address && mode) {
        window->SetLoginMode(*mode);
        m_flow.Restart(std::nullopt, window->mode());
    }
}

// Each handler of a window event asks this first and goes no further on false, which means that
// the application must be updated.
bool LoginState::UIPreCheck()
{
    if (!LoginFlow::updateDemand().ApplicationShouldBeUpdated) {
        return true;
    }
    LoginFlow::DoApplicationNeedToUpdatePrompt();
    if (const Ref<LoginWindow> window = WindowIDsStaticCache::TryGetOrOpenWindow<LoginWindow>()) {
        window->SetUIElements(UIElement::None, UIElement::All);
        // The start button alone remains. A tap on it leads through OnStartGame back to this
        // check, so the prompt comes up again.
        window->SetUIElements(UIElement::StartButton, UIElement::StartButton);
    }
    if (UDebug::enabled()) {
        ULogFile::sharedInstance().Log("UIPreCheck -> ApplicationShouldBeUpdated");
    }
    return false;
}

void LoginState::OnLoginAsGuest(Ref<LoginWindow> /*window*/)
{
    if (UIPreCheck()) {
        // Saved before the login, so that OnLogin does not stop a later guest login at the tips.
        LocalPrefs::SetInt(LoginPrefs::PrefsKey_Login_Guest_Agree, 1);
        LocalPrefs::Save();
        DoLogin(LoginMode::Guest);
    }
}

void LoginState::OnLogin(Ref<LoginWindow> window, LoginMode mode)
{
    if (!UIPreCheck()) {
        return;
    }
    // A guest who has not agreed yet sees the tips instead of being logged in; agreeing comes back
    // through OnLoginAsGuest.
    if (mode != LoginMode::Guest || LocalPrefs::GetInt(LoginPrefs::PrefsKey_Login_Guest_Agree, 0) != 0) {
        DoLogin(mode);
    } else if (window) {
        window->SetUIElements(UIElement::GuestTips, UIElement::GuestTips);
    }
}

void LoginState::DoLogin(LoginMode mode)
{
    // A guest's login without an account makes a new one, so the player hears first of the one that is lost.
    if (mode == LoginMode::Guest && !m_flow.isLogining() && LoginPrefs::IsGuestAccountLost()) {
        ULogFile::sharedInstance().LogWarning("The guest's account kept here cannot be read back.");
        CommonUtils::OpenConfirmWindow(Language::GetString(kTextGuestLostTitle), Language::GetString(kTextGuestLost),
                                       Language::GetString(UITexts::kDialogOk),
                                       Language::GetString(UITexts::kDialogCancel), [] {
                                           LoginPrefs::ForgetLostGuestAccount();
                                           // The answer may come after this state has gone, so the
                                           // state is looked up anew instead of being captured.
                                           // The lost account is forgotten first; otherwise the
                                           // second DoLogin would end at the same question.
                                           if (const Shared<LoginState> state = Get()) {
                                               state->DoLogin(LoginMode::Guest);
                                           }
                                       });
        return;
    }
    // A tap during a running login is dropped, so there is one login at a time.
    if (!m_flow.isLogining()) {
        m_flow.Restart(std::nullopt, mode);
    } else if (UDebug::enabled()) {
        ULogFile::sharedInstance().Log("LoginState: isLogining.");
    }
}

// The tap means different things by the flow's stage: it supplies an account to a waiting login,
// repeats only the connection to the server, is ignored while another action runs, or starts the
// whole login anew. The tests go in that order, and the first that fits returns.
void LoginState::OnStartGame(LoginMode mode, const std::string& account, const std::string& serverIp,
                             int32_t serverPort)
{
    if (!UIPreCheck()) {
        return;
    }
    const Shared<LoginContext> context = m_flow.context();
    // A live context takes over the chosen server even if the tap is ignored further down, so the
    // running login goes on to that server.
    if (context && !context->failed()) {
        context->loginServerInfo = {.ip = serverIp, .port = serverPort};
        context->loginResult.m_serverIp = serverIp;
        context->loginResult.m_port = serverPort;
        if (context->mode() == LoginMode::Default && context->curAction() == LoginActionId::LoginSDK) {
            // The typed account fills a gap only; one that the context already has is kept.
            if (context->loginAccountInfo.account.empty() && !account.empty()) {
                context->loginAccountInfo.Reset();
                context->loginAccountInfo.account = account;
            }
            return;
        }
    }
    if (context &&
        (context->curAction() == LoginActionId::ConnectToGS ||
         context->curAction() == LoginActionId::LoginSDKFinished) &&
        !(context->failed() && AuthenticationHelper::IsCurrent(AuthenticationType::WeChat))) {
        m_flow.Restart(LoginActionId::ConnectToGS);
        return;
    }
    // Reached here by a login that is still busy with another step; it is left to finish.
    if (context && !context->failed() && context->curAction() != LoginActionId::Finished &&
        context->curAction() != LoginActionId::Idle) {
        return;
    }
    if (m_flow.Restart(std::nullopt, mode)) {
        // Set after the restart, on the context that the flow holds then. The user id and the sign
        // are emptied, so nothing of an earlier login remains but the choice of server.
        m_flow.context()->loginResult = {.m_userId = 0, .m_sign = {}, .m_serverIp = serverIp, .m_port = serverPort};
    }
}

bool LoginState::OnUpdate(float /*deltaTime*/)
{
    // A negative answer means that the trigger has not fired. When it fires in the editor, the id
    // is put on the clipboard.
    if (Application::profile().isEditor && Launcher::LogReportHelper::TickReportUploadingTrigger() >= 0) {
        ULogFile::sharedInstance().Log("SoftID: {0}", Launcher::SoftID::id());
        Device::current().SetClipboard(Launcher::SoftID::id());
    }
    return true;
}

void LoginState::OnLeave(StateCue& /*cue*/)
{
    // The next entry is then a return: Prepare fetches the server list again and tries to resume a
    // guest's binding.
    m_firstEnter = false;
    m_windowEvents.clear();
    // Looked at before the flow is stopped, because the action it stands at tells a login that
    // leads into the game from one that is broken off.
    if (const Shared<LoginContext> context = m_flow.context();
        context && context->curAction() == LoginActionId::EnterGame) {
        PostBeacon(Beacon::EnteredGame);
        context->SetCurAction(LoginActionId::Finished);
        ULogFile::sharedInstance().Log("LoginFlow: Finish EnterGame action.");
    }
    m_flow.Stop();
    m_coroTask.Stop();
    ULogFile::sharedInstance().Log("LoginState.OnLeave");
    gameScene().PopState(this);
}

void LoginState::OnRelease()
{
    m_flow.Stop();
    m_coroTask.Stop();
    // Given up only here and not in OnLeave, since the level may be loaded again between two
    // entries.
    m_activeSceneChanged.Reset();
    m_sceneLoaded.Reset();
}

} // namespace TansyGame
