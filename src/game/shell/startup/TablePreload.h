#pragma once

#include "game/shell/startup/StartupTasks.h"

namespace TansyGame {

/// Adds the tasks that load the configuration tables: all of them or those of the auto-load list, a task for each or
/// one worker for all. From their end on, a table whose dataset has to be loaded is reported.
void AddTablePreloadTasks(std::vector<StartupTask>& tasks);

} // namespace TansyGame
