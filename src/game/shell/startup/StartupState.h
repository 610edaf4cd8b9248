#pragma once

#include "engine/core/types/Type.h"
#include "game/shell/GameStateBase.h"
#include "game/shell/startup/StartupTasks.h"
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"

#include <optional>

namespace TansyGame {

/// Brings the game's services up behind the loading screen, once in a run, and then changes to the login. The tasks are
/// listed in StartupTaskList.cpp.
class StartupState final : public GameStateBase {
public:
    ENGINE_STRUCT(StartupState);

    /// For the run. The list of tasks reads them when it is made.
    struct Options {
        /// The tables are loaded by the start-up, not at their first use.
        bool LoadLuaDB = true;
        bool LoadLuaDBInThread = false;
        bool WarmupAllShaders = false;
    };
    static Options& options();

    /// Every task has finished.
    static bool done();

    explicit StartupState(OrvenKit::IGameScene& scene) : GameStateBase(scene, GameStateId::Startup) {}

    void OnEnter(OrvenKit::StateCue& cue) override;
    bool OnUpdate(float deltaTime) override;
    void OnLeave(OrvenKit::StateCue& cue) override;

private:
    void ReportIfOverdue() const;

    std::optional<StartupTasks> m_loadTasks;
    int32_t m_startTimeMS = 0;
    bool m_started = false;
    bool m_done = false;
    OrvenKit::EngineUtils::BackgroundLoadingPriority::Key m_backgroundLoadingPriorityKey;
};

} // namespace TansyGame
