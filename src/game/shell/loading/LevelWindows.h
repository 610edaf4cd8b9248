#pragma once

#include "game/net/GameStateId.h"
#include "game/shell/loading/LoadingTask.h"

/// What a change of level does to the windows. Without a window manager, none of it does anything.
namespace TansyGame::LevelWindows {

void OpenLoadingWindow();
/// With `autoClose`, the window closes when the bar is full.
void ShowProgress(float progress, bool autoClose);
void CloseLoadingWindow();

/// Each of the login, the lobby and the world has a group of windows.
void LoadGroupOf(GameStateId level);
void UnloadGroupOf(GameStateId level);
/// Closes the loading window by unloading its group; the next open loads it again.
void UnloadLoadingGroup();

void OpenLoginWindow();
/// A task: loads the lobby's windows, and opens the main one.
LoadingTask::State OpenLobby(LoadingTask::State state);

} // namespace TansyGame::LevelWindows
