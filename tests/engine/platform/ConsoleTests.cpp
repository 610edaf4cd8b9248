#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/console/DebugConsole.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/console/DebugConsoleWindow.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace Engine;

namespace {

std::vector<std::string> g_heard;

void Say(std::string text)
{
    g_heard.push_back(text);
}

void Pair(std::string first, std::string rest)
{
    g_heard.push_back(first + "|" + rest);
}

void Count(int32_t count)
{
    g_heard.push_back(std::to_string(count));
}

void Flag(bool on)
{
    g_heard.emplace_back(on ? "on" : "off");
}

void Big(uint64_t number)
{
    g_heard.push_back(std::to_string(number));
}

} // namespace

ENGINE_CONSOLE_COMMANDS(ConsoleTestCommands)
{
    console.Add("test.say", "Says a text", &Say);
    console.Add("test.pair", "Says a word and the rest", &Pair);
    console.Add("test.count", "Says a number", &Count);
    console.Add("test.flag", "Says a truth", &Flag);
    console.Add("test.big", "Says a large number", &Big);
}

using Console = Testing::EngineTest;

TEST_F(Console, ALineIsCutIntoWordsWhereQuotesAndEscapesSay)
{
    EXPECT_THAT(DebugConsole::Split(R"(a "b c" "d\"e" "f\\g" h)"),
                testing::ElementsAre("a", "b c", "d\"e", "f\\g", "h"));
}

TEST_F(Console, ACommandTakesItsArgumentsByKindAndTheRestOfTheLineAsItsLastText)
{
    struct Case {
        std::string_view line;
        bool runs;
        std::string_view heard;
        std::string_view logged = {};
    };
    const Case cases[] = {
        {"test.pair one two  three", true, "one|two  three"},
        {"test.pair one", true, "one|"},
        {"TEST.SAY hi", true, "hi"},
        {"test.count", false, "", "Usage: test.count <integer>"},
        {"test.big", false, "", "Usage: test.big <unsigned>"},
        {"test.flag on", true, "on"},
        {"test.flag 0", true, "off"},
        {"test.flag on again", false, "", "Usage: test.flag <true|false>"},
    };
    for (const Case& test : cases) {
        g_heard.clear();
        EXPECT_EQ(DebugConsole::Run(test.line), test.runs) << test.line;
        EXPECT_EQ(g_heard, test.runs ? std::vector<std::string>{std::string(test.heard)} : std::vector<std::string>{})
            << test.line;
        if (!test.logged.empty()) {
            EXPECT_EQ(log.Take(test.logged), 1) << test.line;
        }
    }
    std::vector<std::string> ours;
    for (const DebugConsole::Command& command : DebugConsole::commands()) {
        if (command.name.starts_with("test.")) {
            ours.push_back(command.name);
        }
    }
    EXPECT_THAT(ours, testing::ElementsAre("test.big", "test.count", "test.flag", "test.pair", "test.say"))
        << "listed in order of their names";
}

TEST_F(Console, TheWindowEchoesWhatIsRunKeepsItsLastLinesAndShowsTheLatestCutToItsWidth)
{
    const Ref<DebugConsoleWindow> window = SceneObject::Create("Console")->AddComponent<DebugConsoleWindow>();
    window->Submit("  test.say hi  ");
    window->Submit("   ");
    Log::Warning("careful\n  at Fight.Run() (at Fight.cs:12)\n...\nthen");
    Log::Info("fine");
    RunFrames();
    EXPECT_EQ(window->keptText(), "> test.say hi\n! careful\n! then\nfine\n")
        << "the call stack left out, what is not information marked";

    const std::string wide(DebugConsoleWindow::kShownColumns + 1, 'w');
    for (size_t line = 0; line < DebugConsoleWindow::kKeptLines; ++line) {
        Log::Info(line + 1 == DebugConsoleWindow::kKeptLines ? wide : std::to_string(line));
    }
    RunFrames();
    const std::vector<std::string> kept = Text::SplitLines(window->keptText());
    EXPECT_EQ(kept.size(), DebugConsoleWindow::kKeptLines + (kept.back().empty() ? 1 : 0));
    EXPECT_EQ(kept.front(), "0");
    const std::vector<std::string> shown = Text::SplitLines(window->shownText());
    ASSERT_EQ(shown.size(), DebugConsoleWindow::kShownLines);
    EXPECT_EQ(shown.front(), std::to_string(DebugConsoleWindow::kKeptLines - DebugConsoleWindow::kShownLines));
    EXPECT_EQ(shown.back(), wide.substr(0, DebugConsoleWindow::kShownColumns));
}
