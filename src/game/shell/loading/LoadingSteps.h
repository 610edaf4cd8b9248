#pragma once

#include "game/shell/loading/LoadingTask.h"

/// The tasks of a level change that take more than one frame.
namespace TansyGame::LoadingSteps {

inline constexpr std::string_view kDrainMessages = "Tide net message queue";

struct LevelOptions {
    /// Its bundles load at high priority, and stay open for as long as the level does.
    bool isBattle = false;
    bool passThroughEmptyLevel = false;
};

/// Loads the level's bundles and then its scene. It fails when the scene does not load.
LoadingTask::ProgressFunction LoadLevel(std::string levelName, LevelOptions options = {});

/// Lets the server's messages through again, and waits up to 19 s for all of them to be handled.
LoadingTask::StateFunction DrainMessages();

/// Takes two frames.
LoadingTask::State SkipFrame(LoadingTask::State state);

} // namespace TansyGame::LoadingSteps
