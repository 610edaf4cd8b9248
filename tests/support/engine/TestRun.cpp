#include "support/engine/TestRun.h"

#include "engine/core/Clock.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Service.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace Testing {

using namespace Engine;
using namespace std::chrono_literals;

TestRun::TestRun()
{
    options.isDriven = true;
    options.seed = 1;
    options.application.dataDir = folder / "data";
    options.application.packagePath = folder / "package.zip";
    std::filesystem::create_directories(options.application.dataDir);
    Restart();
}

TestRun::~TestRun()
{
    // A fixture's teardown that calls into the game once the run has ended makes services outside any run, such as a
    // store of preferences whose thread writes into the data folder: they end before the folder goes, as a run's would.
    runtime.reset();
    Detail::EndServices();
}

void TestRun::Restart()
{
    runtime.emplace(options);
}

void TestRun::RunFrames(int count)
{
    for (int i = 0; i < count; ++i) {
        runtime->RunFrame();
    }
}

void TestRun::RunSeconds(double seconds)
{
    const auto count = std::lround(seconds / options.drivenFrameSeconds);
    for (long i = 0; i < count; ++i) {
        WaitForWorkers();
        runtime->RunFrame();
    }
}

bool TestRun::RunUntil(const std::function<bool()>& condition, double seconds)
{
    const double deadline = Clock::Seconds() + seconds;
    while (!condition()) {
        if (Clock::Seconds() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
        WaitForWorkers();
        runtime->RunFrame();
    }
    return true;
}

void TestRun::WaitForWorkers()
{
    // A worker may itself be waiting for a frame, so it is not waited for without end.
    constexpr auto kPatience = 250ms;
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    while (Dispatcher::isBusy() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(1ms);
    }
}

} // namespace Testing
