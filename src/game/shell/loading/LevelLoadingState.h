#pragma once

#include "game/shell/GameStateBase.h"
#include "game/shell/loading/LoadingTask.h"
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"

#include <functional>
#include <optional>

namespace TansyGame {

class BattleArgs;

/// The one way from level to level. Behind the loading window it unloads what the last level held and loads the next,
/// one step a frame, and then gives way to the state that was asked for. When that fails, the game returns to the
/// login. Main thread only.
class LevelLoadingState final : public GameStateBase {
public:
    using Action = std::function<void()>;

    /// The state is entered with a `Shared` one.
    struct LoadingArgs {
        /// Has `onFinish` called two frames later, once.
        void Finish();

        GameStateId fromStateId = GameStateId::None;
        GameStateId toStateId = GameStateId::None;
        int32_t mapId = 0;
        Engine::Shared<BattleArgs> battleArgs;
        Action onFinish;
        bool returnToLoginWithoutStart = false;
        bool returnToLoginWithLogoutSDK = false;
    };

    /// A change that comes later than this after the last passes through the empty level.
    static constexpr int32_t EmptyLevelLoadIntervalMS = 60000;

    // A change that is asked for during another waits for its end. `onFinish` comes once the new state is entered, and
    // not at all when the change fails.
    static void ChangeState(GameStateId type, Action onFinish = nullptr);
    /// Also disconnects, at once.
    static void ChangeStateToLogin(Action onFinish, bool autoStart, bool logOutSDK);
    static void ChangeStateToBattle(Engine::Shared<BattleArgs> battleArgs, Action onFinish = nullptr);
    /// The general form. It fills in `fromStateId` when the change begins.
    static void PostChangeState(LoadingArgs args);

    explicit LevelLoadingState(OrvenKit::IGameScene& scene) : GameStateBase(scene, GameStateId::LevelLoading) {}

    /// `None` outside a change.
    GameStateId fromStateId() const { return m_args ? m_args->fromStateId : GameStateId::None; }
    GameStateId toStateId() const { return m_args ? m_args->toStateId : GameStateId::None; }
    /// What the loading window shows.
    float showProgress() const { return m_showProgress; }

    void OnEnter(OrvenKit::StateCue& cue) override;
    bool OnUpdate(float deltaTime) override;
    void OnLeave(OrvenKit::StateCue& cue) override;

private:
    void StartTasks();
    void ReturnToLogin();
    void ShowProgress();
    bool IsProgressBarFinished(float target = 1) const;
    bool IsEmptyLevelDue() const;

    void ChangeToLogin();
    void ChangeToLobby();
    void ChangeToWorld();
    /// Does nothing if another change has begun by then.
    void CloseLoadingUIAfter(float delay);

    // In LevelLoadingTasks.cpp.
    void EnqueuePreUnloadTasks();
    void QueueToLoginTasks();
    void QueueToLobbyTasks();
    void QueueToWorldTasks();
    void QueueProgressBarTask();
    void SwapWindowsForLogin() const;

    Engine::Shared<LoadingArgs> m_args;
    std::optional<LoadingTask> m_taskList;
    /// Counts the entries.
    int32_t m_id = 0;
    float m_progress = 0;
    float m_showProgress = 0;
    int32_t m_lastFinishedTimeMS = 0;
    OrvenKit::EngineUtils::BackgroundLoadingPriority::Key m_backgroundLoadingPriorityKey;
};

} // namespace TansyGame
