/*
 * Turns the steps of a level change into calls on the window manager. Each function looks the
 * manager up afresh and does nothing without one, so callers need no check of their own. The
 * loading window is also looked up on each use, so it may close between two progress updates.
 */
#include "game/shell/loading/LevelWindows.h"

#include "game/tools/CommonUtils.h"
#include "game/ui/framework/CommonUtilsWindows.h"
#include "game/ui/framework/WindowIDsStatic.h"
#include "game/ui/framework/WindowIDsStaticCache.h"
#include "game/ui/framework/WindowsManager.h"
#include "game/ui/shell/LoadingWindow.h"

namespace TansyGame::LevelWindows {

namespace {

// A state without windows of its own gives an empty set, so callers may pass any state, `None`
// included.
WindowsManager::Groups GroupOf(GameStateId level)
{
    switch (level) {
    case GameStateId::Login:
        return {GroupIDsStatic::LoginGroup()};
    case GameStateId::Lobby:
        return {GroupIDsStatic::MainGroup()};
    case GameStateId::World:
        return {GroupIDsStatic::BattleGroup()};
    default:
        return {};
    }
}

// Takes the function that yields the ID, not the ID itself, so the ID is asked for only once a
// manager is known to exist.
void Open(Ref<WindowID> (*id)())
{
    if (const Ref<WindowsManager> manager = CommonUtils::GetWindowManager()) {
        manager->Open(id());
    }
}

// The cache is asked only when there is a manager; otherwise the answer is null, which both
// callers check.
Ref<LoadingWindow> FindLoadingWindow()
{
    return CommonUtils::GetWindowManager() ? WindowIDsStaticCache::GetWindow<LoadingWindow>() : nullptr;
}

} // namespace

void OpenLoadingWindow()
{
    Open(WindowIDsStatic::LoadingWindow);
}

void ShowProgress(float progress, bool autoClose)
{
    if (const Ref<LoadingWindow> window = FindLoadingWindow()) {
        window->SetProgress(progress, autoClose);
    }
}

void CloseLoadingWindow()
{
    if (const Ref<LoadingWindow> window = FindLoadingWindow()) {
        window->windowsManager()->Close(window->windowID());
    }
}

void LoadGroupOf(GameStateId level)
{
    if (const Ref<WindowsManager> manager = CommonUtils::GetWindowManager()) {
        manager->LoadGroup(GroupOf(level));
    }
}

void UnloadGroupOf(GameStateId level)
{
    if (const Ref<WindowsManager> manager = CommonUtils::GetWindowManager()) {
        manager->UnloadGroup(GroupOf(level));
    }
}

void UnloadLoadingGroup()
{
    if (const Ref<WindowsManager> manager = CommonUtils::GetWindowManager()) {
        manager->UnloadGroup({GroupIDsStatic::LoadingGroup()});
    }
}

void OpenLoginWindow()
{
    Open(WindowIDsStatic::LoginWindow);
}

// Takes two ticks: the first call gets `None` and loads the group, the second opens the window. It
// answers `Done` whether or not the window came up, so a missing window cannot hold up the level
// change.
LoadingTask::State OpenLobby(LoadingTask::State state)
{
    if (state == LoadingTask::State::None) {
        LoadGroupOf(GameStateId::Lobby);
        return LoadingTask::State::Loading;
    }
    // Loading a group is over within the call, so a window that is still missing will never come, and has been logged.
    // A new player never comes here first: the login takes them straight into the first battle.
    Open(WindowIDsStatic::MainWindow);
    return LoadingTask::State::Done;
}

} // namespace TansyGame::LevelWindows
