/*
 * Runs two background threads, one that crashes a boot which takes too long and one that ends a
 * quit which hangs. Both are held in one shared `Threads` object and do their waiting in
 * `Outlasts`, which a stop request cuts short.
 */
#include "launcher/boot/Watchdogs.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "kit/core/native/DLLAPI.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace Launcher {

using namespace std::chrono_literals;

namespace {

constexpr auto kBootLimit = 30s;
/// How often the boot's watch reads the clock.
constexpr auto kBootLook = 100ms;
constexpr auto kLogGrace = 1s;
constexpr auto kKillDelay = 200ms;
constexpr auto kQuitLimit = 5s;

struct Threads {
    std::jthread boot;
    std::jthread quit;
};

/// False when the watch is called off first.
bool Outlasts(const std::stop_token& stop, std::chrono::milliseconds time)
{
    // The wait ends by the stop request or by the time, since nothing signals the local condition;
    // the constant false sends a spurious wake back to waiting.
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_for(lock, stop, time, [] { return false; });
    return !stop.stop_requested();
}

} // namespace

void Watchdogs::WatchBoot()
{
    const int64_t deadline = Engine::Clock::Milliseconds() + std::chrono::milliseconds(kBootLimit).count();
    // Assigning over a running `jthread` stops and joins it, so a second call replaces the earlier
    // watch.
    Engine::Service<Threads>().boot = std::jthread([deadline](const std::stop_token& stop) {
        do {
            if (!Outlasts(stop, kBootLook)) {
                return;
            }
        } while (Engine::Clock::Milliseconds() < deadline);
        Engine::Log::Error("Crash Applcation 1.");
        std::this_thread::sleep_for(kLogGrace);
        OrvenKit::NativeCore::DLLAPI::OrvenKit_CrashMe();
    });
}

void Watchdogs::ReportAwake()
{
    // Made here at the latest, so that the quit watch outlasts the services which the game starts.
    Engine::Service<Threads>().boot.request_stop();
}

void Watchdogs::WatchQuit(bool kill)
{
    std::jthread& thread = Engine::Service<Threads>().quit;
    // The first call decides: a later one with another `kill` changes nothing.
    if (thread.joinable()) {
        return;
    }
    thread = std::jthread([kill](const std::stop_token& stop) {
        // With `kill` the process ends after 200 ms, without exit handlers or static destructors.
        // Otherwise the abort comes after 0.2 + 5 = 5.2 seconds. A stop request during either wait
        // lets the thread return.
        if (Outlasts(stop, kKillDelay) && kill) {
            std::_Exit(EXIT_SUCCESS);
        }
        if (Outlasts(stop, kQuitLimit)) {
            std::abort();
        }
    });
}

} // namespace Launcher
