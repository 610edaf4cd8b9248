/*
 * Runs one login at a time as a coroutine that moves a LoginContext from action to action. Restart
 * makes a LoginRun, and _LaunchLoginProccessing steps _LoginProccessing once a frame while it
 * watches for a demanded app update; each step method does its part and sets the next action in
 * the context. The provider answers through callbacks into shared holders, which the coroutine
 * polls, and a failed or overdue sign-in ends in RaiseError. Stop marks the run as over and kills
 * the coroutine, so code that resumes after a wait tests the run before it uses an answer. The
 * update demand and the first-login flag live in a shared service and do not belong to one
 * LoginFlow.
 */
#include "game/login/LoginFlow.h"

#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/platform/Json.h"
#include "game/login/LoginModes.h"
#include "game/login/LoginPrefs.h"
#include "game/login/LoginRun.h"
#include "game/login/LoginScreen.h"
#include "game/net/Beacons.h"
#include "game/net/Networker.h"
#include "game/net/reconnect/NetReconnector.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UITexts.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/patch/AssetsVersionManifest.h"
#include "kit/core/patch/PatchSystem.h"
#include "kit/core/services/EngineAPIWrapper.h"
#include "kit/core/services/SystemUI.h"
#include "launcher/env/ApplicationWorkingEnv.h"
#include "launcher/servers/ServerListDataHelper.h"

namespace TansyGame {

using namespace OrvenKit;
using namespace LoginModes;
using UIElement = LoginScreen::UIElement;

namespace {

// The positions of the login's waits and errors, which its log names.
constexpr int32_t kFirstPosition = 1031;
constexpr int32_t kLastPosition = 1959;
constexpr int32_t kPosUpdateDemanded = 1183;
constexpr int32_t kPosFirstAuthorization = 1293;
constexpr int32_t kPosAuthorizationBeforeStop = 1322;
constexpr int32_t kPosStopAnswered = 1334;
constexpr int32_t kPosAuthorizationBeforeLogout = 1362;
constexpr int32_t kPosLogoutAnswered = 1375;
constexpr int32_t kPosPauseBeforeSignIn = 1464;
constexpr int32_t kPosSignInFailed = 1498;
constexpr int32_t kPosSignInTimedOut = 1501;
constexpr int32_t kPosAccountFromProvider = 1503;

// The codes have to be negative, since RaiseError ignores zero and above.
constexpr int32_t kErrorUpdateDemanded = -1000;
constexpr int32_t kErrorSignInFailed = -70;
constexpr int32_t kErrorSignInTimedOut = -71;
constexpr int32_t kErrorNoAnswerBeforeStop = -81;
constexpr int32_t kErrorStopRefused = -82;
constexpr int32_t kErrorNoAnswerBeforeLogout = -91;
constexpr int32_t kErrorLogoutRefused = -92;

// Allowed for each single question put through WaitForAnswer; the limit below covers the whole
// polling for an account.
constexpr int32_t kProviderAnswerSeconds = 20;
constexpr int32_t kSignInSeconds = 120;

constexpr int32_t kTextUpdateContent = 1000229;
constexpr int32_t kTextUpdateYes = 1000064;

// Shared by all LoginFlow objects: the first login stays the first even if a new flow is made, and
// one generator hands out the task ids of all runs.
struct Statics {
    LoginFlow::UpdateDemand updateDemand;
    ID32Generator taskIds;
    bool isFirstTimeLogin = true;
};

Statics& statics()
{
    return Engine::Service<Statics>();
}

LoginScreen* LoginWindowOpened()
{
    // Null when no such window is found, so each caller tests it and the login goes on without a
    // screen.
    return LoginScreen::Find(true);
}

bool HasLogout(const Shared<LoginArgs>& args)
{
    return args && args->logout != LogoutMode::None;
}

} // namespace

LoginFlow::~LoginFlow()
{
    // The coroutine works on this object's members and must be stopped before they go.
    Stop();
}

LoginFlow::UpdateDemand& LoginFlow::updateDemand()
{
    return statics().updateDemand;
}

std::string LoginFlow::appVersion()
{
    return PatchSystem::GetAppVersion();
}

std::string LoginFlow::fullVersion()
{
    // Stays -1 when the manifest is empty, has no version or cannot be parsed. An app version of
    // 1.2.0 with manifest version 57 gives "1.2.0-57"; without a readable manifest it gives
    // "1.2.0--1".
    int32_t manifestVersion = -1;
    try {
        // The package's own copy, whatever a patch has brought since.
        bool builtIn = true;
        const std::string text = StreamingAssetsLoader::LoadText(AssetsVersionManifest::FileName, builtIn, true, false);
        if (!text.empty()) {
            manifestVersion = static_cast<int32_t>(Engine::Json::Parse(text)["version"].IntegerOr(-1));
        }
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogException(e);
    }
    return appVersion() + "-" + std::to_string(manifestVersion);
}

bool LoginFlow::isLogining() const
{
    // A failed context keeps the action it stopped at, so the flag has to be looked at before the
    // action.
    if (!m_loginContext || m_loginContext->failed()) {
        return false;
    }
    const LoginActionId action = m_loginContext->curAction();
    // Once the provider's part is done and the action is ConnectToGS, this already answers false.
    return action == LoginActionId::Start || action == LoginActionId::InitSDK || action == LoginActionId::LoginSDK;
}

bool LoginFlow::Restart(std::optional<LoginActionId> initActionId, std::optional<LoginMode> mode)
{
    // Ends the previous run first, so that two coroutines do not drive the login at once.
    Stop();
    const bool isFresh =
        !initActionId || *initActionId == LoginActionId::Start || *initActionId == LoginActionId::Finished;
    // Starting in the middle, for instance at ConnectToGS, keeps the existing context, because the
    // account and server details gathered earlier are still needed there. A start without an
    // action, at Start or at Finished begins with an empty one.
    if (!m_loginContext || isFresh) {
        m_loginContext = MakeShared<LoginContext>();
    }
    m_loginContext->SetCurAction(initActionId.value_or(LoginActionId::Start));
    // The position logged here is where the previous login last waited or failed, which is why it
    // is cleared only afterwards.
    ULogFile::sharedInstance().Log("LoginFlow.Restart: curAction = {0}, __LINE__ = {1}",
                                   Engine::EnumName(m_loginContext->curAction()), m_loginProcessLine);
    m_loginProcessLine = 0;
    m_loginErrorCode = 0;
    m_loginTask = {};

    // A mode is taken up only by a login that begins at Start; one that resumes later keeps the
    // mode of its context.
    if (mode && m_loginContext->curAction() == LoginActionId::Start) {
        SwitchAuthSocialPlatformForLogin(*mode);
        m_loginContext->SetMode(*mode);
        if (*mode == LoginMode::Default) {
            if (LoginScreen* window = LoginWindowOpened()) {
                window->SetUIElements(UIElement::None, UIElement::LoginMode | UIElement::GuestTips);
            }
        }
    }

    m_run = MakeShared<LoginRun>();
    m_run->context = m_loginContext;
    // Copied after the switch above, so the run sees the mode just chosen. The steps read this
    // copy rather than the context's.
    m_run->mode = m_loginContext->mode();
    const Engine::RoutineHandle task = Root::coro()->RunCoroutine(_LaunchLoginProccessing(m_run));
    // Stored before the resume, because the first steps may fail and reach Stop, which needs the
    // handle to end the coroutine.
    m_loginTask = task;
    RoutineRunner::Resume(task);
    return true;
}

void LoginFlow::Stop()
{
    HideWaitingUI();
    if (m_run) {
        // Two marks for two kinds of latecomer: isOver ends the loops of the steps, and the zeroed
        // task id makes an account that the provider delivers late fail its comparison in
        // LoginSDKStep.
        m_run->isOver = true;
        m_run->taskId = ID32::Zero;
    }
    if (m_loginTask.isRunning()) {
        const LoginActionId action = m_loginContext ? m_loginContext->curAction() : LoginActionId::None;
        // Reaching one of these three is an ordinary end, so only a login cut short is logged as
        // killed.
        if (action != LoginActionId::EnterGame && action != LoginActionId::Finished &&
            action != LoginActionId::Failed) {
            ULogFile::sharedInstance().Log("Current login processing '{0}' has been killed.", Engine::EnumName(action));
        }
        m_loginTask.Stop();
    }
    m_loginTask = {};
    ClearMessageHandlers();
}

void LoginFlow::Release()
{
    // Has to come before the context is dropped, since Stop reads the current action from it for
    // its log line.
    Stop();
    m_loginContext = nullptr;
    m_loginProcessLine = 0;
    m_loginErrorCode = 0;
}

bool LoginFlow::IsOver(const Shared<LoginRun>& run) const
{
    return run->isOver;
}

void LoginFlow::SetIPAddress(const std::string& ip, int32_t port)
{
    // The address is kept in both places, each only if it exists: the context holds it for this
    // login, the networker for connecting.
    if (m_loginContext) {
        m_loginContext->loginServerInfo = {.ip = ip, .port = port};
    }
    if (Networker::valid()) {
        Networker::sharedInstance().SetIPAddress(ip, port);
    }
}

void LoginFlow::ShowWaitingUI()
{
    if (m_waitingWnd == 0) {
        m_waitingWnd = SystemUI::ShowWaitingUI();
    }
}

void LoginFlow::HideWaitingUI()
{
    if (m_waitingWnd > 0) {
        SystemUI::HideWaitingUI(m_waitingWnd);
    }
}

void LoginFlow::ShowTips(std::string_view text)
{
    ULogFile::sharedInstance().Log("LoginFlow tips: {0}", text);
    try {
        CommonUtils::ShowTips(text);
    } catch (const std::exception&) {
        // The tip is a courtesy; the login goes on without it.
    }
}

void LoginFlow::ShowDebugTips(std::string_view text)
{
    if (UDebug::enabled() || EngineUtils::isEditor()) {
        try {
            CommonUtils::ShowDebugTips(text);
        } catch (const std::exception&) {
            // As above.
        }
    }
    ULogFile::sharedInstance().Log(kDebugTipsLine, text);
}

void LoginFlow::SetButtonStatus_Show_StartGame_Hide_LoginMode()
{
    if (LoginScreen* window = LoginWindowOpened()) {
        window->SetUIElements(UIElement::StartButton, UIElement::StartButton | UIElement::LoginMode);
    }
}

void LoginFlow::RaiseError(int32_t code, std::string_view msg, int32_t position)
{
    // Lets callers pass any result code along; only negative ones end the login.
    if (code >= 0) {
        return;
    }
    ULogFile::sharedInstance().LogError("Login flow error {0}: {1}", code, msg);
    // Kept with the code until the next Restart or Release, so that they can still be read after
    // the failure.
    m_loginProcessLine = position;
    m_loginErrorCode = code;
    if (m_loginContext) {
        // The action is not changed by a failure; without this mark isLogining would go on
        // answering true.
        m_loginContext->SetFailed(true);
    }
    LoginPrefs::DeleteLoginMode();
    if (LoginScreen* window = LoginWindowOpened()) {
        window->ResetUIElements();
    }
    // Last, because it marks the run as over. The steps that call RaiseError return right after
    // it, and those awaiting them find isOver set.
    Stop();
}

Engine::Wait LoginFlow::WaitTime(float seconds, int32_t position)
{
    // A loop that polls each frame calls this with the same position again and again; comparing
    // with the last one gives a single log line per wait.
    if (position != m_loginProcessLine) {
        m_loginProcessLine = position;
        // The position's share of the range from first to last, in whole percent. The first
        // authorization at 1293 gives (1293 - 1031) * 100 / 928 = 28, and the wait for the account
        // at 1503 gives 50.
        const int32_t progress = (position - kFirstPosition) * 100 / (kLastPosition - kFirstPosition);
        ULogFile::sharedInstance().Log("LoginProcess: {0}%, __LINE__ = {1}", progress, position);
    }
    return seconds > 0 ? Timing::WaitForSeconds(seconds) : Engine::NextFrame();
}

void LoginFlow::ClearMessageHandlers()
{
    m_msgHandlers.clear();
}

void LoginFlow::ClearCacheData()
{
    // Does nothing when no callback has been set.
    if (m_resetManagers) {
        m_resetManagers();
    }
}

Engine::Routine LoginFlow::_LaunchLoginProccessing(Shared<LoginRun> run)
{
    // With the demand already standing, the player gets the prompt and no login step runs.
    if (updateDemand().ApplicationShouldBeUpdated) {
        DoApplicationNeedToUpdatePrompt();
        co_return;
    }
    Engine::Routine login = _LoginProccessing(run);
    // The login is stepped by hand instead of being awaited, so that the demand can be looked at
    // between any two steps and not just where a step itself waits.
    while (login.Step()) {
        if (updateDemand().ApplicationShouldBeUpdated) {
            // A demand that comes up during the login ends it as a failure; the prompt is not
            // opened from here.
            RaiseError(kErrorUpdateDemanded, "应用需要更新，终止登录流程", kPosUpdateDemanded);
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

Engine::Routine LoginFlow::_LoginProccessing(Shared<LoginRun> run)
{
    ClearCacheData();
    ClearMessageHandlers();
    // Reads the flag and clears it in one go, so a second login, even after a failed first one,
    // does not try the fast way.
    run->isFirstTimeLogin = std::exchange(statics().isFirstTimeLogin, false);
    if (run->isFirstTimeLogin) {
        run->useFastLoginFlow = true;
        PostBeacon(Beacon::FastLoginTried);
    }
    // A new id for each run, against which the answers that bring an account are compared.
    run->taskId = statics().taskIds.GenerateUUID();

    // Each step leaves the next action in the context, and the switch picks it up on the following
    // round.
    while (!run->isOver) {
        switch (run->context->curAction()) {
        case LoginActionId::Start:
            co_await StartStep(run);
            break;
        case LoginActionId::InitSDK:
            co_await InitSDKStep(run);
            // The step comes back with the action still at InitSDK, so without this return the
            // loop would run the logout over again.
            if (m_args && m_args->logout == LogoutMode::OnlyLogout) {
                co_return;
            }
            break;
        case LoginActionId::LoginSDK:
            co_await LoginSDKStep(run);
            break;
        default:
            // Takes every action that has no case of its own, which includes a login that Restart
            // begins beyond the sign-in.
            co_await ConnectToGS(run);
            // A fast login that the server refused starts again with the provider.
            if (run->context->curAction() != LoginActionId::Start) {
                co_return;
            }
        }
    }
}

Engine::Routine LoginFlow::StartStep(Shared<LoginRun> run)
{
    LoginContext& context = *run->context;
    if (run->isFirstTimeLogin && run->useFastLoginFlow) {
        // Cleared first and set again only when everything below agrees, so any condition that
        // fails leads on to the provider's sign-in.
        run->useFastLoginFlow = false;
        if (LoginPrefs::TryGetFastLoginInfo(run->fastLoginInfo, run->fastConnectSign)) {
            std::string ip;
            int32_t port = 0;
            const Shared<Launcher::ServerInfo> server = GetSelectedServerInfo(context, ip, port);
            const std::string address =
                Launcher::ServerListDataHelper::IP2Address(server ? server->ip : ip, server ? server->port : port);
            // The saved details hold for one game server. If the player has since selected
            // another, or this one is not open, they are not used.
            if (server && server->isOpen() &&
                Engine::Text::EqualsIgnoreCase(address, run->fastLoginInfo.gameServerAddress)) {
                run->useFastLoginFlow = true;
                context.loginAccountInfo.Reset();
                // The saved uid stands in for the provider's account, and the action jumps from
                // Start to ConnectToGS, past InitSDK and LoginSDK.
                context.loginAccountInfo.account = run->fastLoginInfo.uid;
                context.SetCurAction(LoginActionId::ConnectToGS);
                co_return;
            }
        }
    }

    ShowWaitingUI();
    if (!ChannelSDK_IsReady(run->mode)) {
        PostBeacon(Beacon::ProviderInitialised);
        ShowDebugTips("初始化渠道SDK...");
        ChannelSDK_Init();
    }
    // A run that is to sign out leaves alreadyLoginedAtFirstTime unset; InitSDKStep asks the
    // question itself.
    if (!HasLogout(m_args)) {
        // The holder is shared with the callback, because the answer may come after the coroutine
        // and its locals are gone. Empty means no answer yet, which is not the same as an answer
        // of false.
        const auto answer = MakeShared<std::optional<bool>>();
        ChannelSDK_IsLoggedIn([answer](bool isLoggedIn) { *answer = isLoggedIn; }, run->mode);
        while (!*answer) {
            co_await WaitTime(0, kPosFirstAuthorization);
        }
        if (**answer) {
            ULogFile::sharedInstance().Log("SDK is already logined.");
            ShowDebugTips("账号系统已登录");
        }
        run->alreadyLoginedAtFirstTime = *answer;
    }
    HideWaitingUI();
    context.SetCurAction(LoginActionId::InitSDK);
}

Engine::Routine LoginFlow::WaitForAnswer(Shared<LoginRun> run, Shared<std::optional<bool>> answer, int32_t error,
                                         int32_t position)
{
    // Counted in whole seconds and passed only when exceeded: asked at second 100, the deadline is
    // 120 and the error is raised at the first look from 121 on.
    const int32_t deadline = Utils::GetSystemTicksSec() + kProviderAnswerSeconds;
    while (!*answer && !run->isOver) {
        if (Utils::GetSystemTicksSec() > deadline) {
            // This ends the run, so a caller that finds isOver unset after the wait can rely on
            // the answer being there.
            RaiseError(error, "The sign-in service did not answer in time.", position);
            co_return;
        }
        co_await WaitTime(0, position);
    }
}

Engine::Routine LoginFlow::InitSDKStep(Shared<LoginRun> run)
{
    const std::optional<LoginMode> mode = run->mode;
    // Asks whether the provider is signed in, and hands back both the holder of the answer and the
    // wait for it. The caller awaits the wait, tests isOver and only then reads the holder.
    const auto ask = [this, &run](int32_t error, int32_t position) {
        ShowWaitingUI();
        const auto answer = MakeShared<std::optional<bool>>();
        ChannelSDK_IsLoggedIn([answer](bool isLoggedIn) { *answer = isLoggedIn; }, run->mode);
        return std::pair(answer, WaitForAnswer(run, answer, error, position));
    };

    // Signing out takes two rounds: the provider is stopped here if it is signed in, then asked
    // again below and logged out if it still is.
    if (HasLogout(m_args) && ChannelSDK_IsReady(mode)) {
        auto [isLoggedIn, wait] = ask(kErrorNoAnswerBeforeStop, kPosAuthorizationBeforeStop);
        co_await std::move(wait);
        if (run->isOver) {
            co_return;
        }
        if (**isLoggedIn) {
            ULogFile::sharedInstance().Log("sdk.Stop");
            const auto stopped = MakeShared<std::optional<bool>>();
            // A refusal is stored as no answer, so it runs into the deadline and is reported as
            // kErrorStopRefused after some twenty seconds. Past the wait the value can therefore
            // only be true. The logout below works the same way.
            ChannelSDK_Stop([stopped](bool done) { *stopped = done ? std::optional(true) : std::nullopt; }, mode);
            co_await WaitForAnswer(run, stopped, kErrorStopRefused, kPosStopAnswered);
            if (run->isOver) {
                co_return;
            }
            ULogFile::sharedInstance().Log("sdk.Stop done: {0}", **stopped);
        }
        HideWaitingUI();
    }

    // Skipped only when StartStep found the player signed in and no logout is wanted; that session
    // and the saved request are kept. An unset or false answer both compare unequal to true, so
    // they lead into the block.
    if (!(run->alreadyLoginedAtFirstTime == true && !HasLogout(m_args))) {
        LoginPrefs::DeleteLastLoginRequestInfo();
        if (ChannelSDK_IsReady(mode)) {
            auto [isLoggedIn, wait] = ask(kErrorNoAnswerBeforeLogout, kPosAuthorizationBeforeLogout);
            co_await std::move(wait);
            if (run->isOver) {
                co_return;
            }
            if (**isLoggedIn) {
                ULogFile::sharedInstance().Log("sdk.Logout");
                const auto loggedOut = MakeShared<std::optional<bool>>();
                ChannelSDK_LogOut([loggedOut](bool done) { *loggedOut = done ? std::optional(true) : std::nullopt; },
                                  mode);
                co_await WaitForAnswer(run, loggedOut, kErrorLogoutRefused, kPosLogoutAnswered);
                if (run->isOver) {
                    co_return;
                }
                ShowDebugTips("退登录成功！");
                ULogFile::sharedInstance().Log("sdk.Logout done: {0}", **loggedOut);
            }
            HideWaitingUI();
        }
        // Leaves the action where it is; _LoginProccessing ends the login on the same condition.
        if (m_args && m_args->logout == LogoutMode::OnlyLogout) {
            co_return;
        }
    }
    run->context->SetCurAction(LoginActionId::LoginSDK);
}

Engine::Routine LoginFlow::LoginSDKStep(Shared<LoginRun> run)
{
    LoginContext& context = *run->context;
    PostBeacon(Beacon::SignInBegins);
    // A guest has no account at the provider, so the sign-in is passed over.
    if (run->mode == LoginMode::Guest) {
        context.SetCurAction(LoginActionId::ConnectToGS);
        co_return;
    }
    // The loop below waits for a filled account. After a fast login that was refused, the saved
    // uid would still be in it and the loop would end before the provider had delivered anything.
    context.loginAccountInfo.Reset();
    ShowWaitingUI();
    co_await WaitTime(1, kPosPauseBeforeSignIn);

    PostBeacon(Beacon::SignInCalled);
    // Emptied so that a code left by an earlier sign-in in this run cannot fail this one.
    run->signInCode.reset();
    ChannelSDK_Login([run](int32_t code, const std::string& /*token*/) { run->signInCode = code; }, run->mode);
    ShowDebugTips("等待账号登录...");
    const int32_t deadline = Utils::GetSystemTicksSec() + kSignInSeconds;
    int32_t counter = 0;
    // Asks for the account about once a second. The sign-in's own callback carries only its code;
    // the account, token and auth code come through the request in this loop.
    while (context.loginAccountInfo.account.empty()) {
        const ID32 taskId = run->taskId;
        ChannelSDK_RequestUserIdWithAccessToken(
            [run, taskId](const std::string& account, const std::string& token, const std::string& authCode) {
                // An empty account means it is not there yet, and the loop asks again. The id,
                // captured when the request was made, no longer matches once Stop has zeroed the
                // run's.
                if (run->taskId == taskId && !account.empty()) {
                    run->context->loginAccountInfo = {.account = account, .token = token, .authCode = authCode};
                }
            },
            run->mode, counter++);
        // A code of zero or above does not end the wait by itself, since the account may still be
        // on its way.
        if (run->signInCode && *run->signInCode < 0) {
            PostBeacon(Beacon::SignInFailed);
            RaiseError(kErrorSignInFailed, "登录失败", kPosSignInFailed);
            co_return;
        }
        if (Utils::GetSystemTicksSec() > deadline) {
            RaiseError(kErrorSignInTimedOut, "登录失败-超时", kPosSignInTimedOut);
            co_return;
        }
        co_await WaitTime(1, kPosAccountFromProvider);
    }
    PostBeacon(Beacon::AccountDelivered);
    // The account is an id at the provider; only its owner should read it in a tip.
    ShowDebugTips(StringUtils::Format("渠道登录成功，账号：'{0}'", context.loginAccountInfo.account));
    LoginPrefs::SaveLoginAccountToPrefs(context.loginAccountInfo.account, true, false);
    // Set last: from here the account in the context is what the connection to the game server
    // starts from.
    context.SetCurAction(LoginActionId::ConnectToGS);
}

void LoginFlow::DoApplicationNeedToUpdatePrompt()
{
    using Launcher::ServerListDataHelper;
    UpdateDemand& demand = updateDemand();
    ULogFile::sharedInstance().Log("[App] Application should be updated. current version: '{0}'", appVersion());

    std::string storeUrl;
    if (const auto env = Launcher::ApplicationWorkingEnv::TryGetCurrent(false)) {
        storeUrl = env->appStoreURL;
    }
    std::string serverName;
    if (ServerListDataHelper::isReady() &&
        ServerListDataHelper::sharedInstance()->TryGetCurrentServerName(serverName)) {
        if (const auto server = ServerListDataHelper::sharedInstance()->GetServerInfo(serverName)) {
            ULogFile::sharedInstance().Log(
                "[App] game server: name = '{0}', address = '{1}:{2}', prod = {3}\nappStoreURL = '{4}'", server->name,
                server->ip, server->port, server->isProd(), storeUrl);
        }
    }
    const bool isDevelopment = EngineUtils::isEditor();
    // In the editor a declined prompt withdraws the demand, so the logins that follow can run.
    // Elsewhere the demand stands.
    if (isDevelopment && demand.ApplicationUpdatePromptCancelled) {
        demand.ApplicationShouldBeUpdated = false;
        return;
    }
    demand.ApplicationShouldBeUpdated = true;
    if (Networker::valid()) {
        Networker::sharedInstance().Disconnect(true, true);
    }
    // Without this the reconnector could bring back the connection that was just closed.
    NetReconnector::SetEnable(false, "应用需要更新，关闭自动重连", std::nullopt, true);
    // The demand may be raised several times while the dialog is open; this flag keeps it to one
    // dialog.
    if (demand._ApplicationNeedToUpdatePrompt) {
        return;
    }
    demand._ApplicationNeedToUpdatePrompt = true;
    using DBConfig::Language;
    CommonUtils::ShowTips(Language::GetString(kTextUpdateContent));
    // The button may be pressed long after this function has returned, so the address is captured
    // by value and the demand is fetched again through the static accessor. Nothing here depends
    // on this LoginFlow still existing.
    const auto onYes = [storeUrl] {
        if (!storeUrl.empty()) {
            EngineAPIWrapper::Application::OpenURL(storeUrl);
        }
        ULogFile::sharedInstance().Log("[App] jump to appstore button clicked: '{0}'", storeUrl);
        // Allows the prompt to open again, because the demand itself stays: the next login meets
        // it at its start.
        updateDemand()._ApplicationNeedToUpdatePrompt = false;
    };
    const auto onNo = [isDevelopment] {
        if (isDevelopment) {
            // Remembered so that the next call takes the early return above. Outside the editor
            // the dialog offers just the one button and this changes nothing.
            updateDemand().ApplicationUpdatePromptCancelled = true;
            updateDemand()._ApplicationNeedToUpdatePrompt = false;
        }
    };
    CommonUtils::OpenConfirmWindow(Language::GetString(UITexts::kNotice), Language::GetString(kTextUpdateContent),
                                   Language::GetString(kTextUpdateYes), Language::GetString(UITexts::kDialogCancel),
                                   onYes, onNo, isDevelopment ? ConfirmType::YesOrNo : ConfirmType::Yes);
}

} // namespace TansyGame
