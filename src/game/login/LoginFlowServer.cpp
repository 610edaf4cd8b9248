/*
 * Carries a login from the socket to the lobby or the first battle. `ConnectToGS` gives each pass
 * a new `LoginAttempt` and runs the steps on it in order; message handlers bound to that attempt
 * write the server's answers into it, while the steps wait in frames and read them. A step that
 * succeeds leaves `next` alone, and one that fails sets it to Retry or Stop, mostly through
 * `RetryAfter`. What has to outlast an attempt, such as the retries left and the player's binding
 * choice, lives in the `LoginRun`.
 */
#include "game/login/LoginFlow.h"

#include "game/guides/GuideSystem.h"
#include "game/login/LoginModes.h"
#include "game/login/LoginPrefs.h"
#include "game/login/LoginRun.h"
#include "game/login/LoginScreen.h"
#include "game/login/services/SDK_APIBridge.h"
#include "game/messages/GuideMessages.h"
#include "game/messages/LoginMessages.h"
#include "game/net/Beacons.h"
#include "game/net/GameTime.h"
#include "game/net/NetShell.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/reconnect/NetReconnector.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/GameSetting.h"
#include "game/tools/UITexts.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/base/runtime/time/DateTime.h"
#include "launcher/net/WebGameProgressor.h"
#include "launcher/servers/ServerListDataHelper.h"

namespace TansyGame {

using namespace OrvenKit;
using Launcher::ServerInfo;
using Launcher::ServerListDataHelper;

namespace {

// The positions differ from one another because `WaitTime` logs one only when it changes: two
// neighbouring waits with the same number would look like a single one in the log.
constexpr int32_t kPosDisconnected = 1591;
constexpr int32_t kPosAfterDisconnect = 1593;
constexpr int32_t kPosAfterUpdate = 1595;
constexpr int32_t kPosServerClosed = 1604;
constexpr int32_t kPosNoAddress = 1609;
constexpr int32_t kPosConnected = 1716;
constexpr int32_t kPosNoConnection = 1723;
constexpr int32_t kPosSigned = 1731;
constexpr int32_t kPosNoKey = 1738;
constexpr int32_t kPosExistsAsked = 1768;
constexpr int32_t kPosExistsAnswered = 1776;
constexpr int32_t kPosBindingAnswered = 1792;
constexpr int32_t kPosLoginAnswered = 1829;
constexpr int32_t kPosRefused = 1837;
constexpr int32_t kPosKickedOut = 1839;
constexpr int32_t kPosNoLoginAnswer = 1854;
constexpr int32_t kPosGuideInfo = 1906;
constexpr int32_t kPosNoGuideInfo = 1913;
constexpr int32_t kPosHandOver = 1918;
constexpr int32_t kPosNotConnecting = 1949;

// Error codes have to stay negative, since `RaiseError` ignores any other.
constexpr int32_t kErrorNoAddress = -60;
constexpr int32_t kErrorRefused = -200;
constexpr int32_t kErrorServerClosed = -201;
constexpr int32_t kErrorKickedOut = -300;

// Milliseconds, for the socket alone; the waits below count in whole seconds.
constexpr int32_t kConnectTimeoutMS = 8000;
constexpr int32_t kAnswerSeconds = 8;
constexpr float kExistsPollSeconds = 0.25F;

constexpr int32_t kTextFailureTitle = 1000211;
constexpr int32_t kTextBindingTitle = 1000755;
constexpr int32_t kTextBindingContent = 1000768;
/// For a login that gave up on reaching the server.
constexpr int32_t kTextServerUnreachable = 1010700;
/// For a login that the server answered, but that gave up on the player's progress.
constexpr int32_t kTextNoProgress = 1010701;

} // namespace

/// A step of the game-server phase that failed: the code that it raises once no attempt is left, where, what the log
/// says, and the text that then tells the player.
struct LoginServerFailure {
    int32_t code;
    int32_t position;
    // A view, so the text must outlive the failure. The constants below use literals, which do.
    std::string_view what;
    int32_t tip;
};

namespace {

// The steps that give up once no attempt is left. The session key's and the guide progress's share their code, but
// not what the player is told: a server that answered the login was reached.
constexpr LoginServerFailure kNoConnection{-4, kPosNoConnection, "The game server could not be reached.",
                                           kTextServerUnreachable};
constexpr LoginServerFailure kNoKey{-5, kPosNoKey, "The game server sent no session key.", kTextServerUnreachable};
constexpr LoginServerFailure kNoLoginAnswer{-6, kPosNoLoginAnswer, "The game server did not answer the login.",
                                            kTextServerUnreachable};
constexpr LoginServerFailure kNoGuideInfo{-5, kPosNoGuideInfo, "The game server sent no guide progress.",
                                          kTextNoProgress};

/// The refusals of a fast login after which a full one may succeed.
constexpr uint8_t kFastLoginFallbackFirst = 0xF6;
// The code arrives as a signed byte, so the range 0xF6 to 0xF9 covers the values -10 to -7.
constexpr uint8_t kFastLoginFallbackLast = 0xF9;

/// Whether a full login follows this refusal of the run's login.
bool FullLoginFollows(const LoginRun& run, int8_t failed)
{
    // Without the cast the signed code would never match: -8 stays -8 in a comparison with 246,
    // but as an unsigned byte it is 248, inside the range.
    const auto code = static_cast<uint8_t>(failed);
    // The same code in answer to a full login is final. As `LoginAnswerStep` clears the flag when
    // it falls back, a fallback cannot follow itself within the run.
    return run.useFastLoginFlow && code >= kFastLoginFallbackFirst && code <= kFastLoginFallbackLast;
}

int32_t Deadline(int32_t seconds)
{
    return Utils::GetSystemTicksSec() + seconds;
}

bool IsPast(int32_t deadline)
{
    // Strictly greater: with a clock at 100, a deadline of 8 s is 108 and is past from 109 on, so
    // a wait lasts a little longer than its seconds, not shorter.
    return Utils::GetSystemTicksSec() > deadline;
}

Networker& Net()
{
    return Networker::sharedInstance();
}

std::string LocalTime(int32_t unixSeconds)
{
    // The seconds are widened first, so that the product is computed in 64 bits; in 32 bits it
    // would overflow.
    return DateTime(DateTime::kUnixEpochTicks + int64_t{unixSeconds} * DateTime::kTicksPerSecond)
        .ToLocalTime()
        .ToString();
}

LoginScreen* ReadyLoginWindow()
{
    return LoginScreen::Find(false);
}

/// A player with no tutorial progress goes straight into the first battle. False when the lobby is to be entered, as
/// it is for a known player, and when no tutorial step leads into that battle: the login would wait for ever.
bool EnterNewPlayerGuide(LoginContext& context)
{
    // An exception here must not strand a player who is already logged in: it is logged, and the
    // result false sends them to the lobby.
    try {
        GuideSystem& guides = GuideSystem::sharedInstance();
        if (!guides.IsNewPlayer()) {
            return false;
        }
        if (!guides.TriggerNewPlayerGuide()) {
            ULogFile::sharedInstance().Log("No tutorial step leads a new player into the first battle.");
            return false;
        }
        // `HandOverStep` sets `Finished` only on the lobby's path, so this path has to set its own
        // action.
        context.SetCurAction(LoginActionId::EnterGame);
        return true;
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogError(error.what());
        return false;
    }
}

} // namespace

// The body is in this file and not in the header, so other files cannot instantiate it from the
// header alone.
template <class Request>
void LoginFlow::SendMessage(typename Request::Fields fields)
{
    // Needs a name: an unnamed temporary would end before `Send` runs, and the request would go
    // out with the scope already closed.
    const NetReconnector::DisableScope untracked;
    Send<Request>(std::move(fields));
}

Shared<ServerInfo> LoginFlow::GetSelectedServerInfo(LoginContext& context, std::string& ip, int32_t& port)
{
    // Both outputs are set before any return, so a null result can still come with a usable
    // address. `ConnectStep` relies on this and stops only when the address is empty.
    ip = context.loginServerInfo.ip;
    port = context.loginServerInfo.port;
    if (ip.empty() || port == 0) {
        if (LoginScreen* window = ReadyLoginWindow()) {
            window->GetIPPortFromUI(ip, port);
            // Kept in the context, so the next attempt finds the address without asking the window
            // again.
            context.loginServerInfo = {.ip = ip, .port = port};
        }
    }
    if (!UDebug::Ensure(ServerListDataHelper::isReady(), "The server list is not ready.")) {
        return nullptr;
    }
    std::string name;
    if (!ServerListDataHelper::sharedInstance()->TryGetCurrentServerName(name)) {
        return nullptr;
    }
    Shared<ServerInfo> server = ServerListDataHelper::sharedInstance()->GetServerInfo(name);
    if (UDebug::Ensure(server != nullptr, "The current server '{0}' is not in the list.", name)) {
        // The list's address replaces the one from the context or the window, but only in the
        // outputs; the context keeps its own.
        ip = server->ip;
        port = server->port;
    }
    return server;
}

void LoginFlow::InstallAttemptHandlers(const Shared<LoginRun>& run)
{
    // The handlers share the attempt and not the run's current one, so a late message changes the
    // attempt it was meant for, never its successor.
    const Shared<LoginAttempt> attempt = run->attempt;
    const Shared<LoginContext> context = run->context;
    auto handlers = std::make_unique<NetMessageReg>();
    // Only noted here. `LoginAnswerStep` acts on it when it next looks.
    handlers->Bind([attempt](Shared<Msg::G2U_KickOut> msg) { attempt->kickout = std::move(msg); });
    handlers->Bind([attempt](const Msg::G2U_VisitorUid& msg) {
        PostBeacon(Beacon::GuestAccountArrived);
        // An empty id must not replace a stored one, and in the other modes the account comes from
        // elsewhere.
        if (attempt->loginMode == LoginMode::Guest && !msg.m_uid.empty()) {
            attempt->account = msg.m_uid;
            LoginPrefs::SaveLoginAccountToPrefs(msg.m_uid, true, true);
        }
        // The id is the guest's only credential, so the log only says that it came.
        ULogFile::sharedInstance().Log("Guest user account: '{0}'", msg.m_uid.empty() ? "" : "***");
    });
    // The run is held weakly, so the handler does not keep it alive. If it is gone, no full login
    // can follow, and the refusal is shown to the player.
    handlers->Bind([this, attempt, context, weakRun = Weak<LoginRun>(run)](Shared<Msg::G2U_LoginFailed> msg) {
        LoginPrefs::DeleteLastLoginRequestInfo();
        attempt->loginFailed = msg;
        if (attempt->loginMode == LoginMode::WeChat) {
            attempt->account.clear();
            context->loginAccountInfo.account.clear();
        }
        const Shared<LoginRun> owner = weakRun.Lock();
        // Asks the same question as `LoginAnswerStep` does later, while the run's flag is still
        // unchanged, so the window is held back just when that step falls back.
        OnLoginFailed(*msg, owner && FullLoginFollows(*owner, msg->m_failed));
    });
    handlers->Bind([this, attempt, context](const Msg::G2U_LoginSuccess& msg) {
        attempt->userId = msg.m_userId;
        // In this mode the account is the user id as text, 12345 becoming "12345". `ConnectStep`
        // emptied it beforehand, so the wait for the login's answer ends only once it is filled
        // here.
        if (attempt->loginMode == LoginMode::WeChat) {
            const std::string account = std::to_string(msg.m_userId);
            attempt->account = account;
            context->loginAccountInfo.account = account;
            LoginPrefs::SaveLoginAccountToPrefs(account, true, false);
        }
        OnLoginSuccess(msg);
        OrvenKit::SDK::SDK_APIBridge::Analytics_SetUserId(std::to_string(msg.m_userId));
    });
    handlers->Bind([attempt](const Msg::G2U_ClientMsgKey&) {
        attempt->hasSigned = true;
        PostBeacon(Beacon::SessionKeyArrived);
    });
    handlers->Bind([](const Msg::G2U_ReconectSign& msg) { NetReconnector::SaveReconnectSign(msg.m_sign); });
    // Only the arrival counts for the login. It may come while the login's answer is still
    // awaited, and `GuideInfoStep` then has nothing to wait for.
    handlers->Bind([attempt](const Msg::G2U_GuideInfoList&) { attempt->guideInfo = true; });
    m_msgHandlers.push_back(std::move(handlers));
}

Engine::Routine LoginFlow::ConnectToGS(Shared<LoginRun> run)
{
    ClearMessageHandlers();
    // Two retries make three attempts, shared by all steps: a failed connection and then a missing
    // key use them up, and the next failure of any step ends the login.
    run->connectToGSRetry = 2;
    // Becomes 0, 1 and 2 in the three attempts. The waits that add 4 s per index therefore allow
    // 8, 12 and 16 s.
    run->connectToGSIndex = -1;
    // 0 while the player has not chosen, 1 to bind, -1 not to. It belongs to the run, so a retry
    // does not ask again.
    run->bindingAccoutSelect = 0;

    // Each pass is one attempt, from a fresh connection to the hand-over.
    static constexpr Engine::Routine (LoginFlow::* kSteps[])(Shared<LoginRun>) = {
        &LoginFlow::ConnectStep,     &LoginFlow::SessionKeyStep, &LoginFlow::CheckBinding,
        &LoginFlow::LoginAnswerStep, &LoginFlow::GuideInfoStep,
    };
    while (!run->isOver) {
        if (run->context->curAction() != LoginActionId::ConnectToGS) {
            co_await WaitTime(0, kPosNotConnecting);
            ULogFile::sharedInstance().Log("Coroutine LoginProccessing done.");
            run->isOver = true;
            co_return;
        }
        // Nothing the last attempt received may count for this one. The loop needs a new attempt
        // to start with `next` at Go, as no step sets that value.
        run->attempt = MakeShared<LoginAttempt>();
        const Shared<LoginAttempt> attempt = run->attempt;
        attempt->loginMode = run->mode;
        // Tests the old value, so only the first attempt shows this tip; `RetryAfter` has shown
        // its own before the others.
        if (run->connectToGSIndex++ == -1) {
            ShowDebugTips("开始连接游戏服务器...");
        }
        ShowWaitingUI();
        for (const auto step : kSteps) {
            co_await (this->*step)(run);
            // The run may have been stopped during the step's waits, so this comes before anything
            // else is done for it.
            if (run->isOver) {
                co_return;
            }
            if (attempt->next != AttemptNext::Go) {
                break;
            }
        }
        // Either an error was raised or a full login is to follow. In the second case `isOver`
        // stays false and the context's action is already `Start`. Retry matches neither test and
        // leads to the next pass.
        if (attempt->next == AttemptNext::Stop) {
            co_return;
        }
        if (attempt->next == AttemptNext::Go) {
            co_await HandOverStep(run);
            co_return;
        }
    }
}

bool LoginFlow::RetryAfter(LoginRun& run, const LoginServerFailure& failure)
{
    // From 2 the count goes to 1 and then 0, each time with another attempt. The third failure
    // finds 0 and is the one that raises the error.
    if (run.connectToGSRetry > 0) {
        --run.connectToGSRetry;
        ShowDebugTips(kRetryTip);
        run.attempt->next = AttemptNext::Retry;
        return true;
    }
    run.attempt->next = AttemptNext::Stop;
    RaiseError(failure.code, failure.what, failure.position);
    // The player has to know what went wrong, and that trying again is the way.
    CommonUtils::ShowTips(failure.tip);
    return false;
}

Engine::Routine LoginFlow::ConnectStep(Shared<LoginRun> run)
{
    // The references stay good across the waits because `run` is taken by value and so kept in the
    // coroutine, and `ConnectToGS` replaces the attempt only between steps.
    LoginContext& context = *run->context;
    LoginAttempt& attempt = *run->attempt;
    Networker& net = Net();
    net.Disconnect(true, true);
    // The old connection has to be gone first, or the wait for the new one at the end of this step
    // would take it for a success.
    while (net.isConnected() || net.status() == SocketStatus::Connecting) {
        co_await WaitTime(0, kPosDisconnected);
    }
    co_await WaitTime(0, kPosAfterDisconnect);
    net.Update(0);
    co_await WaitTime(0, kPosAfterUpdate);

    const Shared<ServerInfo> server = GetSelectedServerInfo(context, attempt.ip, attempt.port);
    std::string note;
    // Stops only for an enabled server that is closed and has a note to show. One that is closed
    // without a note is still tried. No retry is spent here.
    if (server && server->enable && server->status == Launcher::ServerStatus::Closed &&
        ServerListDataHelper::sharedInstance()->TryGetCurrentServerNote(note)) {
        if (LoginScreen* window = ReadyLoginWindow()) {
            window->ShowServerNote(note);
        }
        attempt.next = AttemptNext::Stop;
        RaiseError(kErrorServerClosed, "服务器已关闭，登录失败，详细信息请查看服务器公告", kPosServerClosed);
        co_return;
    }
    if (attempt.ip.empty()) {
        ULogFile::sharedInstance().Log("Please provide game server IPAddress!");
        attempt.next = AttemptNext::Stop;
        RaiseError(kErrorNoAddress, "游戏服务器地址未指定，无法登录", kPosNoAddress);
        co_return;
    }
    PostBeacon(Beacon::ConnectingToGame);
    net.SetIPAddress(attempt.ip, attempt.port);
    net.AsyncConnect(kConnectTimeoutMS);
    // There is no wait between the connect and `InstallAttemptHandlers`, so the new handlers are
    // in place before this routine first yields. A `co_await` added in between could let an early
    // message go by unheard.
    ClearMessageHandlers();

    attempt.account = context.loginAccountInfo.account;
    if (run->mode == LoginMode::Guest) {
        LoginPrefs::TryGetLoginAccountFromPrefs(attempt.account, attempt.account, true);
    } else if (run->mode == LoginMode::WeChat) {
        attempt.account.clear();
        context.loginAccountInfo.account.clear();
    }
    attempt.token = context.loginAccountInfo.token;
    attempt.authCode = context.loginAccountInfo.authCode;
    InstallAttemptHandlers(run);

    const int32_t deadline = Deadline(run->connectToGSIndex * 4 + kAnswerSeconds);
    while (!net.isConnected() && !IsPast(deadline)) {
        co_await WaitTime(0, kPosConnected);
    }
    // Asks for the connection and not the time, so one made in the last frame still counts.
    if (!net.isConnected()) {
        RetryAfter(*run, kNoConnection);
    }
}

Engine::Routine LoginFlow::SessionKeyStep(Shared<LoginRun> run)
{
    const LoginAttempt& attempt = *run->attempt;
    const int32_t deadline = Deadline(kAnswerSeconds);
    // A dropped connection ends the wait early, as no key can come over it. Unlike the other
    // waits, this one does not grow with the attempts.
    while (!attempt.hasSigned && Net().isConnected() && !IsPast(deadline)) {
        co_await WaitTime(0, kPosSigned);
    }
    if (!attempt.hasSigned) {
        RetryAfter(*run, kNoKey);
    }
}

void LoginFlow::SendLoginRequest(LoginRun& run)
{
    LoginAttempt& attempt = *run.attempt;
    if (!run.useFastLoginFlow) {
        attempt.accountType =
            RequestLogin(attempt.account, attempt.token, attempt.authCode, run.mode,
                         ServerListDataHelper::IP2Address(attempt.ip, attempt.port), attempt.bindingToken);
        return;
    }
    // A fast login repeats the identity kept in the run and proves it with the sign. It uses
    // neither the attempt's account nor its tokens.
    auto info = MakeShared<Msg::LoginBaseInfo>();
    info->m_accountType = run.fastLoginInfo.accountType;
    info->m_appVersion = run.fastLoginInfo.appVersion;
    info->m_deviceId = run.fastLoginInfo.deviceId;
    info->m_uid = run.fastLoginInfo.uid;
    SendMessage<Msg::U2G_LoginFast>({.info = std::move(info), .sign = run.fastConnectSign});
    ULogFile::sharedInstance().Log("Fast Login: type = {0}", run.fastLoginInfo.accountType);
    attempt.accountType = static_cast<GameServerAccountType>(run.fastLoginInfo.accountType);
}

Engine::Routine LoginFlow::LoginAnswerStep(Shared<LoginRun> run)
{
    LoginContext& context = *run->context;
    LoginAttempt& attempt = *run->attempt;
    SendLoginRequest(*run);
    ShowDebugTips("等待游戏服登录验证...");
    const int32_t deadline = Deadline(run->connectToGSIndex * 4 + kAnswerSeconds);

    bool fallBack = false;
    // Both are needed, and they may come in separate messages: a new guest's id arrives in
    // `G2U_VisitorUid`, the user id in `G2U_LoginSuccess`.
    while (attempt.userId == 0 || attempt.account.empty()) {
        // Comes before the connection test below, because `OnLoginFailed` disconnects: the other
        // way round, a refusal would pass for a lost connection and be retried.
        if (attempt.loginFailed) {
            if (FullLoginFollows(*run, attempt.loginFailed->m_failed)) {
                fallBack = true;
                break;
            }
            attempt.next = AttemptNext::Stop;
            RaiseError(kErrorRefused,
                       StringUtils::Format("游戏服登录失败！原因码：{0}", int32_t{attempt.loginFailed->m_failed}),
                       kPosRefused);
            co_return;
        }
        if (attempt.kickout) {
            attempt.next = AttemptNext::Stop;
            RaiseError(kErrorKickedOut,
                       StringUtils::Format("被服务器踢下线，原因码：{0}", int32_t{attempt.kickout->m_reason}),
                       kPosKickedOut);
            co_return;
        }
        // The deadline holds only until the user id is there. After that, a missing account is
        // waited for as long as the connection lasts.
        if ((attempt.userId == 0 && IsPast(deadline)) || !Net().isConnected()) {
            // An unanswered fast login falls back too, and spends no retry.
            if (run->useFastLoginFlow) {
                fallBack = true;
                break;
            }
            RetryAfter(*run, kNoLoginAnswer);
            co_return;
        }
        co_await WaitTime(0, kPosLoginAnswered);
    }
    if (fallBack) {
        // A full login starts again from the beginning.
        run->useFastLoginFlow = false;
        context.SetCurAction(LoginActionId::Start);
        context.loginAccountInfo.Reset();
        attempt.next = AttemptNext::Stop;
        co_return;
    }

    PostBeacon(Beacon::PlayerKnown);
    if (run->mode == LoginMode::Guest && context.loginAccountInfo.account.empty()) {
        context.loginAccountInfo.account = attempt.account;
    }
    // The token has served its purpose once the login is accepted. It goes from the store as well,
    // so that a later login does not bind again.
    if (!attempt.bindingToken.empty()) {
        attempt.bindingToken.clear();
        LoginPrefs::DeleteGuestBindingToken();
    }
    UDebug::Ensure(!context.loginAccountInfo.account.empty(), "The login has no account.");
    // Saved only now, so the address remembered is one whose server accepted a login.
    LoginPrefs::SaveLoginIPAddressToPrefs(attempt.ip, attempt.port, std::nullopt, run->mode == LoginMode::Guest,
                                          run->mode);
}

Engine::Routine LoginFlow::GuideInfoStep(Shared<LoginRun> run)
{
    const LoginAttempt& attempt = *run->attempt;
    const int32_t deadline = Deadline(run->connectToGSIndex * 4 + kAnswerSeconds);
    while (!attempt.guideInfo && Net().isConnected() && !IsPast(deadline)) {
        co_await WaitTime(0, kPosGuideInfo);
    }
    if (!attempt.guideInfo) {
        // Another attempt starts from a new connection and logs in again, although this login was
        // accepted.
        RetryAfter(*run, kNoGuideInfo);
    }
}

Engine::Routine LoginFlow::HandOverStep(Shared<LoginRun> run)
{
    const LoginAttempt& attempt = *run->attempt;
    co_await WaitTime(0, kPosHandOver);
    Networker& net = Net();
    UDebug::Ensure(net.isConnected(), "The connection dropped at the end of the login.");
    NetReconnector::SaveConnectionInfo(net.ip(), net.port(), net.isConnected(),
                                       static_cast<int32_t>(attempt.accountType), attempt.account, attempt.userId);
    NetReconnector::ResetKickOutState(false);
    HideWaitingUI();

    if (!EnterNewPlayerGuide(*run->context)) {
        PostBeacon(Beacon::EnteredGame);
        run->context->SetCurAction(LoginActionId::Finished);
        NetShell::current().ChangeState(GameStateId::Lobby);
    }
    ULogFile::sharedInstance().Log("Coroutine LoginProccessing done.");
    // Set on both paths, since the login is over for a new player in the first battle just as it
    // is in the lobby.
    run->isOver = true;
}

Engine::Routine LoginFlow::CheckBinding(Shared<LoginRun> run)
{
    LoginAttempt& attempt = *run->attempt;
    const LoginMode mode = run->mode;
    attempt.bindingToken.clear();
    // A fast login has no place for a binding token, and a guest has no other account to bind to.
    if (run->useFastLoginFlow || mode == LoginMode::Guest) {
        co_return;
    }
    const GameServerAccountType accountType = LoginModes::GetAccountTypeFromLoginMode(mode);
    // A token binds only on the server that issued it, and only to the type of account it was issued for: it goes to
    // no other server, and leaves the guest's game alone.
    attempt.bindingToken =
        LoginPrefs::GetGuestBindingTokenFor(accountType, ServerListDataHelper::IP2Address(Net().ip(), Net().port()));
    if (attempt.bindingToken.empty()) {
        co_return;
    }

    const Shared<LoginAttempt> held = run->attempt;
    auto handler = std::make_unique<NetMessageReg>();
    handler->Bind([held, mode](const Msg::G2U_UserIsExistResult& msg) {
        // An answer that comes after the wait gave up finds the token cleared and is ignored.
        if (!held->bindingToken.empty()) {
            // Unset means no answer yet, false that the account has no game. The wait below tests
            // the first, the question to the player the second.
            held->exists = msg.m_result == 1;
            if (msg.m_result == 1) {
                ULogFile::sharedInstance().Log("用户 [{0}] '{1}' 的游戏角色数据已经存在！", Engine::EnumName(mode),
                                               held->account);
            }
        }
    });
    // Bound before the request goes out, so the answer cannot arrive unheard.
    m_msgHandlers.push_back(std::move(handler));

    ShowDebugTips("确认玩家账号是否已经存在...");
    SendMessage<Msg::U2G_UserIsExist>({.accountType = accountType, .uid = attempt.account});
    co_await WaitTime(0, kPosExistsAsked);

    const int32_t deadline = Deadline(kAnswerSeconds);
    while (!attempt.exists) {
        if (IsPast(deadline)) {
            // Without an answer the binding is given up and not the login, which goes on as a
            // plain one with `next` untouched.
            LoginPrefs::DeleteGuestBindingToken();
            attempt.bindingToken.clear();
            co_return;
        }
        co_await WaitTime(kExistsPollSeconds, kPosExistsAnswered);
    }

    // Shared with the window's buttons, which may be pressed after this routine has ended; a local
    // variable would then be gone.
    const auto select = MakeShared<int32_t>(run->bindingAccoutSelect);
    // An account without a game needs no question: the choice stays 0, the token is kept and the
    // login binds.
    if (*select == 0 && *attempt.exists) {
        HideWaitingUI();
        using DBConfig::Language;
        CommonUtils::OpenConfirmWindow(
            Language::GetString(kTextBindingTitle), Language::GetString(kTextBindingContent),
            Language::GetString(UITexts::kDialogOk), Language::GetString(UITexts::kDialogCancel),
            [select] { *select = 1; }, [select] { *select = -1; }, ConfirmType::YesOrNo);
        // The player may take any time to choose, so there is no deadline; only a choice or the
        // end of the run gets past this.
        while (*select == 0 && !run->isOver) {
            co_await WaitTime(0, kPosBindingAnswered);
        }
        run->bindingAccoutSelect = *select;
        ShowWaitingUI();
    }
    if (*select == -1) {
        attempt.bindingToken.clear();
        LoginPrefs::DeleteGuestBindingToken();
    }
}

GameServerAccountType LoginFlow::RequestLogin(const std::string& uid, const std::string& token,
                                              const std::string& authCode, LoginMode mode,
                                              const std::string& gameServerAddress, const std::string& bindingToken)
{
    const GameServerAccountType accountType = LoginModes::GetAccountTypeFromLoginMode(mode);
    // Nothing is sent, but the caller still gets the type. `LoginAnswerStep` then sees the missing
    // connection and retries.
    if (!Net().isConnected()) {
        ULogFile::sharedInstance().Log("服务器未链接");
        return accountType;
    }
    WebGameProgressor::SetAccountType(static_cast<int32_t>(accountType));
    const auto info = MakeShared<Msg::LoginBaseInfo>();
    info->m_accountType = static_cast<int8_t>(accountType);
    info->m_deviceId = WebGameProgressor::GetDeviceUniqueIdentifier();
    info->m_appVersion = appVersion();
    info->m_uid = uid;
    // Done once the info is complete, as a fast login later repeats these fields.
    LoginPrefs::SaveFastLoginInfo(info.get(), gameServerAddress);

    const auto language = static_cast<int8_t>(GameSetting::GetLanguage());
    // Neither the tokens nor a guest's id go into the log.
    ULogFile::sharedInstance().Log("RequestLogin: device = '{0}', version = '{1}', type = {2}, binding = {3}",
                                   info->m_deviceId, info->m_appVersion, Engine::EnumName(accountType),
                                   !bindingToken.empty());
    if (bindingToken.empty()) {
        SendMessage<Msg::U2G_RequestLogin>({.info = info, .parm1 = token, .parm2 = authCode, .language = language});
    } else {
        SendMessage<Msg::U2G_RequestLoginAndBind>(
            {.info = info, .parm1 = token, .parm2 = authCode, .language = language, .bindToken = bindingToken});
    }
    return accountType;
}

void LoginFlow::OnLoginSuccess(const Msg::G2U_LoginSuccess& msg)
{
    PostBeacon(Beacon::LoginAccepted);
    ULogFile::sharedInstance().Log("Login successed.\n  userId = {0}, timeZone = {1}, utcTime = {2}", msg.m_userId,
                                   msg.m_timeZone, LocalTime(msg.m_utcTime));
    GameTime::SetTimeZone(msg.m_timeZone);
    GameTime::SetServerTime(msg.m_utcTime);
    // Switched on within the message handler, before the guide progress has come and before
    // `HandOverStep` saves the connection's details.
    NetReconnector::SetEnable(true, "游戏服务器登录成功，开启完整的重连重发机制", NetReconnector::Status::Established,
                              false);
    if (m_loginContext) {
        m_loginContext->loginResult.m_userId = msg.m_userId;
    }
    using OrvenKit::SDK::SDK_APIBridge;
    // A new account reports both events, a known one only the login.
    if (msg.m_newAccount) {
        SDK_APIBridge::SendEvent(SDK_APIBridge::EventNames::COMPLETE_REGISTRATION);
    }
    SDK_APIBridge::SendEvent(SDK_APIBridge::EventNames::LOGIN);
    SDK_APIBridge::Analytics_SendEvent(SDK_APIBridge::Analytics_LoginEventName());
}

void LoginFlow::OnLoginFailed(const Msg::G2U_LoginFailed& msg, bool fullLoginFollows)
{
    if (Networker::valid()) {
        Net().Disconnect(true, true);
    }
    PostBeacon(Beacon::LoginRefused);
    if (m_loginContext) {
        m_loginContext->loginResult.Reset();
    }
    ULogFile::sharedInstance().Log("Login failed: '{0}'\n  time = {1}, failed = {2}", msg.m_reason,
                                   LocalTime(msg.m_time), int32_t{msg.m_failed});
    if (fullLoginFollows) {
        ULogFile::sharedInstance().Log("A full login follows the refused fast one.");
        return;
    }
    using DBConfig::Language;
    using Refusal = Msg::LoginRefusal;
    const int32_t tip = Refusal::TipOf(msg.m_failed);
    // A missing account has a fixed text. The server's own reason is shown only for the code that
    // allows it and when it is not empty; otherwise the tip is filled with the code, such as -3.
    const std::string content = msg.m_failed == Refusal::kNoAccount ? Language::GetString(tip)
                                : msg.m_failed == Refusal::kReasonShown && !msg.m_reason.empty()
                                    ? msg.m_reason
                                    : Language::GetStringFormat(tip, int32_t{msg.m_failed});
    CommonUtils::OpenConfirmWindow(
        Language::GetString(kTextFailureTitle), content, Language::GetString(UITexts::kNoticeOk), {},
        [] { ULogFile::sharedInstance().Log("Close confirm window for login failed."); }, {}, ConfirmType::Yes);
}

} // namespace TansyGame
