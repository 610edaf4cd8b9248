/*
 * Holds the state of the running program behind the static functions of Application. The start
 * information is a plain static that Start fills, the quit state is three atomics, and the rest
 * lives in a service along with its events. A quit has two stages: Quit only records the request
 * and the exit code, while BeginQuit marks the program as quitting and raises the event.
 */
#include "engine/core/Application.h"

#include "engine/core/Service.h"

#include <atomic>

namespace Engine {

namespace {

struct ApplicationState {
    int32_t targetFrameRate = -1;
    LoadingPriority loadingPriority = LoadingPriority::BelowNormal;
    bool isPaused = false;
    bool isFocused = true;
    Event<bool> onPause;
    Event<bool> onFocus;
    Event<> onLowMemory;
    Event<> onQuit;
};

// Kept out of the service, so that Quit does nothing but write atomics: no lookup and no event.
std::atomic<bool> g_isQuitRequested = false;
std::atomic<bool> g_isQuitting = false;
std::atomic<int32_t> g_exitCode = 0;

ApplicationInfo& storedInfo()
{
    static ApplicationInfo info;
    return info;
}

ApplicationState& applicationState()
{
    return Service<ApplicationState>();
}

} // namespace

const ApplicationInfo& Application::info()
{
    return storedInfo();
}

std::string Application::packagedAssetsPath()
{
    const std::string& package = info().packagePath;
    return profile().platform == Platform::Android ? "jar:file://" + package + "!/assets" : package + "/assets";
}

std::string Application::cacheDir()
{
    return info().dataDir + "/cache";
}

int32_t Application::targetFrameRate()
{
    return applicationState().targetFrameRate;
}

void Application::SetTargetFrameRate(int32_t framesPerSecond)
{
    applicationState().targetFrameRate = framesPerSecond;
}

LoadingPriority Application::loadingPriority()
{
    return applicationState().loadingPriority;
}

void Application::SetLoadingPriority(LoadingPriority priority)
{
    applicationState().loadingPriority = priority;
}

void Application::Quit(int32_t exitCode)
{
    // The code is stored before the request, so a thread that sees the request also sees its exit
    // code.
    g_exitCode = exitCode;
    g_isQuitRequested = true;
}

bool Application::isQuitRequested()
{
    return g_isQuitRequested;
}

int32_t Application::exitCode()
{
    return g_exitCode;
}

bool Application::isQuitting()
{
    return g_isQuitting;
}

bool Application::isPaused()
{
    return applicationState().isPaused;
}

bool Application::isFocused()
{
    return applicationState().isFocused;
}

void Application::SetPaused(bool paused)
{
    // The new value is stored before the event, so a handler that asks isPaused gets it. Setting
    // the same value again raises nothing.
    if (std::exchange(applicationState().isPaused, paused) != paused) {
        onPause().Raise(paused);
    }
}

void Application::SetFocused(bool focused)
{
    if (std::exchange(applicationState().isFocused, focused) != focused) {
        onFocus().Raise(focused);
    }
}

Event<bool>& Application::onPause()
{
    return applicationState().onPause;
}

Event<bool>& Application::onFocus()
{
    return applicationState().onFocus;
}

Event<>& Application::onLowMemory()
{
    return applicationState().onLowMemory;
}

Event<>& Application::onQuit()
{
    return applicationState().onQuit;
}

void Application::Start(ApplicationInfo info)
{
    storedInfo() = std::move(info);
    // Clears what an earlier run in the same process left, or the new one would begin with a quit
    // already requested.
    g_isQuitRequested = false;
    g_isQuitting = false;
    g_exitCode = 0;
}

void Application::BeginQuit()
{
    // Set first, so that the callbacks already see isQuitting as true.
    g_isQuitting = true;
    onQuit().Raise();
}

} // namespace Engine
