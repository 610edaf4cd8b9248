#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "launcher/boot/Watchdogs.h"
#include "support/engine/EngineTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace Launcher {
namespace {

using namespace std::chrono_literals;
using WatchdogsDeathTest = Testing::EngineTest;

// The machine's time that the watch is given to read the clock, and, past the limit, to crash.
constexpr auto kLooked = 300ms;
constexpr auto kCrashed = 5s;
constexpr int kLived = 3;

/// In a death test's process, what the watch logs as it gives up is printed where the test reads it.
void PrintErrors()
{
    Engine::Log::SetConsoleEnabled(true);
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
}

// A boot that has not said it is awake within half a minute of the clock is crashed, so that it leaves a report; one
// that has is left alone however long it then runs.
TEST_F(WatchdogsDeathTest, ABootStuckForHalfAMinuteIsCrashedAndOneThatWokeIsNot)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            PrintErrors();
            Watchdogs::WatchBoot();
            Engine::Clock::Advance(29.9);
            std::this_thread::sleep_for(kLooked);
            std::fputs("still booting\n", stderr);
            Engine::Clock::Advance(0.2);
            std::this_thread::sleep_for(kCrashed);
        },
        "still booting\n(.|\n)*Crash Applcation 1");
    EXPECT_EXIT(
        {
            PrintErrors();
            Watchdogs::WatchBoot();
            Engine::Clock::Advance(10);
            Watchdogs::ReportAwake();
            Engine::Clock::Advance(60);
            std::this_thread::sleep_for(kLooked);
            std::fputs("awake\n", stderr);
            std::_Exit(kLived);
        },
        testing::ExitedWithCode(kLived), "^awake\n$");
}

} // namespace
} // namespace Launcher
