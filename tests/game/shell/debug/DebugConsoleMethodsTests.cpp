/*
 * Feeds command lines to DebugConsole::Run and checks what they leave behind: the device's last
 * vibration, the application's frame rate, the log and the returned bool. Vibrations are counted
 * from a reading taken just before the command, since the device keeps its count from one line to
 * the next. Expected errors are taken from the log by their text, with the number of times they
 * came.
 */
#include "engine/core/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/console/DebugConsole.h"
#include "support/kit/KitTest.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace TansyGame {
namespace {

using Engine::DebugConsole;

/// The console's commands that the game's start-up adds.
class Console : public Testing::KitTest {
protected:
    // Text counts as logged if it is in either the log file or the fixture's own log, so callers
    // need not know which one received it.
    bool Logged(std::string_view text) { return LogFileText().find(text) != std::string::npos || log.Contains(text); }
};

TEST_F(Console, WaveformsPlayTheirTimingsOnce)
{
    struct Case {
        std::string_view line;
        std::vector<int64_t> milliseconds;
        std::vector<int32_t> amplitudes;
    };
    // Timings alternate pause and buzz, starting with a pause, so amplitudes at even places are 0
    // whatever was given. Those at odd places are held to 1 to 255: "1 80 7 300" gives 0, 80, 0,
    // 255. Amplitudes beyond the timings are dropped, as the 300 after "-5 0" is.
    const std::vector<Case> cases = {
        {"Vibration.Waveform 0 200 100 200", {0, 200, 100, 200}, {0, 255, 0, 255}},
        {"Vibration.Waveform 0,30", {0, 30}, {0, 255}},
        {"Vibration.WaveformX 0 200;-5 0 300", {0, 200}, {0, 1}},
        {"Vibration.WaveformX 0 200 0 300;1 80 7 300", {0, 200, 0, 300}, {0, 80, 0, 255}},
        {"Vibration.OneShot 120", {0, 120}, {0, 255}},
        {"Vibration.Nope", {0, 50, 100, 50, 100, 50}, {0, 255, 0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const int64_t before = Engine::Device::current().vibrationCount();
        ASSERT_TRUE(DebugConsole::Run(c.line));
        // Stops here on a mismatch, because lastVibration would otherwise still describe an
        // earlier case.
        ASSERT_EQ(Engine::Device::current().vibrationCount(), before + 1);
        EXPECT_EQ(Engine::Device::current().lastVibration().milliseconds, c.milliseconds);
        EXPECT_EQ(Engine::Device::current().lastVibration().amplitudes, c.amplitudes);
    }

    // One number is no waveform; two pieces that are no numbers are a short buzz, and an error.
    const int64_t before = Engine::Device::current().vibrationCount();
    DebugConsole::Run("Vibration.Waveform 200");
    EXPECT_EQ(Engine::Device::current().vibrationCount(), before);
    DebugConsole::Run("Vibration.Waveform a b");
    EXPECT_EQ(log.Take("Vibration.Waveform: illegal arguments: a b"), 1);
    EXPECT_EQ(Engine::Device::current().lastVibration().milliseconds, (std::vector<int64_t>{0, 50}));
}

TEST_F(Console, ATargetFrameRateBelowOneIsThePlatformsOwn)
{
    // The order matters to the log check below: -7 leaves the rate at -1, so setting 45 logs "-1
    // -> 45".
    for (const auto& [given, set] : {std::pair{0, -1}, std::pair{-7, -1}, std::pair{45, 45}}) {
        DebugConsole::Run("Engine.Application.targetFrameRate " + std::to_string(given));
        EXPECT_EQ(Engine::Application::targetFrameRate(), set);
    }
    EXPECT_TRUE(Logged("Application.targetFrameRate: -1 -> 45"));
}

TEST_F(Console, TheSystemsInformationIsWrittenToTheLog)
{
    ASSERT_TRUE(DebugConsole::Run("Engine.SystemInfo.Show"));
    for (const std::string_view section :
         {"SystemInfo:", "SupportsRenderTextureFormat:", "SupportsTextureFormat:", "QualitySettings:"}) {
        EXPECT_TRUE(Logged(section)) << section;
    }
}

TEST_F(Console, LinesThatFitNoCommandAreRefusedAndAFailingCommandIsAnError)
{
    EXPECT_FALSE(DebugConsole::Run("no.such.command"));
    EXPECT_EQ(log.Take("Unknown console command: 'no.such.command'"), 1);
    EXPECT_FALSE(DebugConsole::Run("app.dbgmode"));
    EXPECT_EQ(log.Take("Usage: app.dbgmode <true|false>"), 1);
    EXPECT_FALSE(DebugConsole::Run("Vibration.OneShot many"));
    EXPECT_EQ(log.Take("'many' is not a 32-bit integer"), 1);
    EXPECT_FALSE(DebugConsole::Run("   "));

    // Quotes keep "b c" in one piece, and an escaped quote inside them becomes part of the text.
    EXPECT_EQ(DebugConsole::Split(R"(a "b c" "d \"e\"" f)"), (std::vector<std::string>{"a", "b c", "d \"e\"", "f"}));
    // Names do not care for case, and the list is in order of name.
    EXPECT_EQ(DebugConsole::Find("APP.PAUSE"), DebugConsole::Find("app.pause"));
    const auto commands = DebugConsole::commands();
    EXPECT_TRUE(std::ranges::is_sorted(commands, {}, &DebugConsole::Command::name));
}

} // namespace
} // namespace TansyGame
