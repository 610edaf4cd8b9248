/*
 * Carries out a change from one level to another as a state of the game scene, with the loading
 * window on top. The static ChangeState methods fill LoadingArgs, and PostChangeState enters this
 * state with them or chains them behind a change already running. OnEnter builds the goal's task
 * list, OnUpdate advances it and the bar, and a ChangeTo method hands over to the goal. A failed
 * list leads to the login instead. The arguments are shared with the cue and dropped in OnLeave,
 * so code that runs later must capture what it needs.
 */
#include "game/shell/loading/LevelLoadingState.h"

#include "engine/core/Time.h"
#include "engine/core/math/Scalar.h"
#include "game/features/stages/BattleArgs.h"
#include "game/login/LoginContext.h"
#include "game/net/Networker.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameSceneManager.h"
#include "game/shell/loading/LevelWindows.h"
#include "game/shell/loading/LoadingSteps.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "launcher/glue/Plugins.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TansyGame {

using namespace OrvenKit;

namespace {

using LoadingArgs = LevelLoadingState::LoadingArgs;

constexpr int32_t kFinishDelayFrames = 2;
/// In seconds: how long the loading window stays over a new level.
constexpr float kCloseDelay = 0.2F;
constexpr int32_t kLoginCloseDelayFrames = 2;
constexpr float kFirstBattleCloseDelay = 1;
constexpr float kEnterSceneDelay = 0.1F;

constexpr float kBarSmoothTime = 0.1F;
constexpr float kFullBarSmoothTime = 0.01F;
constexpr float kBarSnapDistance = 0.01F;
constexpr float kBarCaughtUpDistance = 0.005F;

Shared<LoadingArgs> ArgsOf(const StateCue& cue)
{
    // The pointer form of any_cast gives null for a cue that carries something else, where the
    // reference form would throw.
    const auto* args = std::any_cast<Shared<LoadingArgs>>(&cue.stateEnterArg());
    return args != nullptr ? *args : nullptr;
}

bool IsLevel(GameStateId id)
{
    return id == GameStateId::Login || id == GameStateId::Lobby || id == GameStateId::World;
}

Shared<LoadingArgs> WayBackToLogin(GameStateId from)
{
    const Shared<LoadingArgs> args = MakeShared<LoadingArgs>();
    args->fromStateId = from;
    args->toStateId = GameStateId::Login;
    args->returnToLoginWithoutStart = true;
    return args;
}

// Makes the running change post the next one when it finishes. The earlier callback is wrapped
// rather than replaced, so it still runs first, and several waiting requests nest in this way.
void ChainBehind(LoadingArgs& running, LoadingArgs next)
{
    if (next.toStateId == running.toStateId) {
        // A repeated goal is logged and still chained.
        ULogFile::sharedInstance().Log("当前正在切换到{0}状态，重复调用", next.toStateId);
    }
    running.onFinish = [previous = std::move(running.onFinish), next = std::move(next)] {
        Utils::PCall(previous);
        DeferredActionQueue::PostAction([next] { LevelLoadingState::PostChangeState(next); }, 1);
    };
}

} // namespace

void LoadingArgs::Finish()
{
    // The callback is taken out before it is posted, so a second Finish does nothing.
    if (const Action action = std::exchange(onFinish, nullptr)) {
        DeferredActionQueue::PostAction(action, kFinishDelayFrames);
    }
}

void LevelLoadingState::ChangeState(GameStateId type, Action onFinish)
{
    LoadingArgs args;
    args.toStateId = type;
    args.onFinish = std::move(onFinish);
    PostChangeState(std::move(args));
}

void LevelLoadingState::ChangeStateToLogin(Action onFinish, bool autoStart, bool logOutSDK)
{
    LoadingArgs args;
    args.toStateId = GameStateId::Login;
    args.onFinish = std::move(onFinish);
    // Stored negated; ChangeToLogin negates it again for the login's autoStart.
    args.returnToLoginWithoutStart = !autoStart;
    args.returnToLoginWithLogoutSDK = logOutSDK;
    PostChangeState(std::move(args));
    // Runs whatever PostChangeState did, so the connection is dropped even if the change was
    // chained behind another.
    Networker::sharedInstance().Disconnect(true, true);
}

void LevelLoadingState::ChangeStateToBattle(Shared<BattleArgs> battleArgs, Action onFinish)
{
    LoadingArgs args;
    args.toStateId = GameStateId::World;
    // Read before the next line moves the pointer away; null arguments give map 0.
    args.mapId = battleArgs ? battleArgs->mapId : 0;
    args.battleArgs = std::move(battleArgs);
    args.onFinish = std::move(onFinish);
    PostChangeState(std::move(args));
}

void LevelLoadingState::PostChangeState(LoadingArgs args)
{
    const Shared<GameScene> scene = GameSceneManager::curScene();
    if (!scene) {
        ULogFile::sharedInstance().LogWarning("LevelLoadingState: no game scene, so no level change to {0}",
                                              EnumName(args.toStateId));
        return;
    }
    // Set here for every request, over anything the caller put in. A chained one comes through
    // again when it is posted and then gets its real origin.
    args.fromStateId = IdOf(scene->GetCurrentState());
    if (args.fromStateId != GameStateId::LevelLoading) {
        scene->ChangeToState(GameStateId::LevelLoading, MakeShared<LoadingArgs>(std::move(args)));
    } else if (const Shared<LoadingArgs> running = ArgsOf(*scene->GetCurrentStateCue())) {
        ChainBehind(*running, std::move(args));
    }
}

void LevelLoadingState::OnEnter(StateCue& cue)
{
    LogFile& log = ULogFile::sharedInstance();
    const GameStateId previous = IdOf(cue.prevState());
    log.Log("LevelLoadingState.OnEnter");
    log.Log("levelchange prevState: {0} ", previous == GameStateId::None ? "null" : EnumName(previous));

    // Numbers this change, so that a delayed close left over from an earlier one can tell that the
    // loading window is no longer its own.
    ++m_id;
    m_args = ArgsOf(cue);
    // Missing arguments, or a goal that is no level, are replaced by a way to the login, so the
    // tasks always have a goal to work from.
    if (!m_args || !IsLevel(m_args->toStateId)) {
        log.LogWarning("LevelLoadingState: no level was asked for. Returning to the login.");
        m_args = WayBackToLogin(previous);
        Networker::sharedInstance().Disconnect(true, true);
    }
    // Held until OnLeave disposes of the key. Meanwhile LevelAssetsLoader may start many items a
    // frame and waits twice as long for each.
    m_backgroundLoadingPriorityKey = EngineUtils::BackgroundLoadingPriority::Push(LoadingPriority::High).first;
    LevelWindows::OpenLoadingWindow();
    StartTasks();
}

// Also runs a second time within one stay, when a failed change turns back to the login. It
// therefore resets both progress values and replaces the list, and m_args must already name the
// new goal.
void LevelLoadingState::StartTasks()
{
    m_progress = 0;
    m_showProgress = 0;
    m_taskList.emplace();
    EnqueuePreUnloadTasks();
    switch (toStateId()) {
    case GameStateId::Lobby:
        QueueToLobbyTasks();
        break;
    case GameStateId::World:
        QueueToWorldTasks();
        break;
    default:
        QueueToLoginTasks();
    }

    // The server's messages wait for the task that drains them.
    Networker& networker = Networker::sharedInstance();
    // Cleared first, so that a skip set for an abandoned list does not outlast it when the new
    // list has no draining task.
    networker.ClearSkipFrame();
    if (m_taskList->HasTask(LoadingSteps::kDrainMessages)) {
        networker.AddSkipFrame(std::numeric_limits<int32_t>::max());
    }
    m_taskList->Start();
}

bool LevelLoadingState::OnUpdate(float /*deltaTime*/)
{
    m_taskList->Tick();
    m_progress = std::clamp(m_taskList->progress(), 0.0F, 1.0F);
    if (m_taskList->failed()) {
        ReturnToLogin();
    }
    ShowProgress();
    return true;
}

void LevelLoadingState::ReturnToLogin()
{
    ULogFile::sharedInstance().LogError("The change from {0} to {1} failed at '{2}'. Returning to the login.",
                                        fromStateId(), toStateId(), m_taskList->current().info);
    // Kept, as the next statement overwrites the goal; the error line above had to read the old
    // arguments for the same reason.
    const GameStateId goal = toStateId();
    // In place, since the cue shares the arguments.
    *m_args = *WayBackToLogin(fromStateId());
    Networker::sharedInstance().Disconnect(true, true);
    // A failed way to the login is not run again, since it could fail the same way over and over.
    // The login is entered directly; from any other goal, that goal's windows are unloaded and the
    // login's tasks start.
    if (goal == GameStateId::Login) {
        SwapWindowsForLogin();
        ChangeToLogin();
    } else {
        LevelWindows::UnloadGroupOf(goal);
        StartTasks();
    }
}

void LevelLoadingState::ShowProgress()
{
    float velocity = 0;
    // The shown value trails the real one and closes in much faster once the real one is exactly
    // 1, which the clamp in OnUpdate makes reachable.
    m_showProgress =
        Math::SmoothDamp(m_showProgress, m_progress, velocity, m_progress == 1 ? kFullBarSmoothTime : kBarSmoothTime,
                         std::numeric_limits<float>::infinity(), Time::smoothDelta());
    // Smoothing only creeps towards its goal, so the last stretch is jumped: 0.995 on the way to 1
    // is shown as 1.
    if (std::abs(m_showProgress - m_progress) < kBarSnapDistance) {
        m_showProgress = m_progress;
    }
    LevelWindows::ShowProgress(m_showProgress, toStateId() != GameStateId::World);
}

void LevelLoadingState::OnLeave(StateCue& /*cue*/)
{
    ULogFile::sharedInstance().Log("LevelLoadingState.OnLeave");
    Networker::sharedInstance().ClearSkipFrame();
    // Both ids come from m_args, so this check has to stand before the arguments are dropped.
    const bool wasInGame = fromStateId() == GameStateId::Lobby || fromStateId() == GameStateId::World;
    if (wasInGame && toStateId() == GameStateId::Login) {
        Utils::PCall(Plugins::AudioAPIWrapper::StopMusic);
    }
    m_args = nullptr;
    m_taskList.reset();
    m_backgroundLoadingPriorityKey.Dispose();
    m_lastFinishedTimeMS = Utils::GetSystemTicksMS();
}

// Needs the tasks to have reached the target and the visible bar to have caught up. For a target
// of 0.5, a progress of 0.5 with 0.48 shown is not enough.
bool LevelLoadingState::IsProgressBarFinished(float target) const
{
    return Math::Approximately(m_progress, std::clamp(target, 0.0F, 1.0F)) &&
           std::abs(m_progress - m_showProgress) < kBarCaughtUpDistance;
}

bool LevelLoadingState::IsEmptyLevelDue() const
{
    // Counts from the last OnLeave, which stores the time.
    return std::abs(Utils::GetSystemTicksMS() - m_lastFinishedTimeMS) > EmptyLevelLoadIntervalMS;
}

void LevelLoadingState::ChangeToLogin()
{
    // Must come before the state change, because leaving this state drops m_args. The callback
    // itself is posted for two frames later.
    m_args->Finish();
    const LogoutMode logout = m_args->returnToLoginWithLogoutSDK ? LogoutMode::WithLogout : LogoutMode::None;
    gameScene().ChangeToState(
        GameStateId::Login,
        MakeShared<LoginArgs>(LoginArgs{.autoStart = !m_args->returnToLoginWithoutStart, .logout = logout}));
    // From the lobby the loading window goes with its group, which the lobby's next entry loads again.
    const auto close = [this, pre = fromStateId()] {
        // Uses the captured origin, as the arguments may be gone by the time this runs.
        if (pre == GameStateId::Lobby) {
            LevelWindows::UnloadLoadingGroup();
        } else {
            CloseLoadingUIAfter(kCloseDelay);
        }
    };
    DeferredActionQueue::PostAction(this, close, kLoginCloseDelayFrames, UpdateType::LateUpdate);
}

void LevelLoadingState::ChangeToLobby()
{
    m_args->Finish();
    gameScene().ChangeToState(GameStateId::Lobby, fromStateId());
    CloseLoadingUIAfter(kCloseDelay);
}

void LevelLoadingState::ChangeToWorld()
{
    m_args->Finish();
    gameScene().ChangeToState(GameStateId::World);
    // Entering from the login keeps the window for 0.1 + 1 = 1.1 seconds, from elsewhere for 0.1 +
    // 0.2 = 0.3.
    CloseLoadingUIAfter(kEnterSceneDelay +
                        (fromStateId() == GameStateId::Login ? kFirstBattleCloseDelay : kCloseDelay));
}

void LevelLoadingState::CloseLoadingUIAfter(float delay)
{
    const auto close = [this, id = m_id] {
        // If change 4 left this waiting and change 5 has begun since, m_id is 5, the ids differ
        // and the window stays open for the new change.
        if (id == m_id) {
            LevelWindows::CloseLoadingWindow();
        }
    };
    DeferredActionQueue::DelayAction(this, close, delay);
}

} // namespace TansyGame
