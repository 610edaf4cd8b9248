/*
 * Runs the debug console from the text of a line up to what a user sees. Small commands registered
 * here append to one list, g_heard, so a test can tell whether a line reached its function and
 * with which arguments. The same commands are then driven through DebugConsole::Run, over HTTP
 * through the remote debugger, and through the window's Submit and its buttons. What is shown on
 * screen changes as frames run, hence the RunFrames between an action and a look at a label. The
 * last test drives the frame rate overlay with frames of chosen length.
 */
#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/console/DebugConsole.h"
#include "engine/platform/console/RemoteDebuggerServer.h"
#include "engine/platform/net/Http.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/console/DebugConsoleWindow.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/text/Label.h"
#include "support/engine/EngineTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace Engine;

namespace {

// Outlives each test, so a test that reads it clears it first.
std::vector<std::string> g_heard;

void Say(std::string text)
{
    g_heard.push_back(text);
}

// The bar marks where the first word was cut off, so blanks kept inside the rest stay visible.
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

void SayWhere()
{
    g_heard.emplace_back(Dispatcher::IsMainThread() ? "on the main thread" : "elsewhere");
}

} // namespace

// The parameter types of each function decide how its words are read and what its usage line says:
// int32_t gives <integer>, uint64_t <unsigned>, bool <true|false>.
ENGINE_CONSOLE_COMMANDS(ConsoleTestCommands)
{
    console.Add("test.say", "Says a text", &Say);
    console.Add("test.pair", "Says a word and the rest", &Pair);
    console.Add("test.count", "Says a number", &Count);
    console.Add("test.flag", "Says a truth", &Flag);
    console.Add("test.big", "Says a large number", &Big);
    // Apart from the others, whose list a test reads.
    console.Add("probe.where", "Says on which thread it runs", &SayWhere);
}

using Console = Testing::EngineTest;

TEST_F(Console, ALineIsCutIntoWordsWhereQuotesAndEscapesSay)
{
    // Quotes hold "b c" together as one word, and a backslash lets a quote or another backslash
    // stand for itself, so five words come out without their outer quotes.
    EXPECT_THAT(DebugConsole::Split(R"(a "b c" "d\"e" "f\\g" h)"),
                testing::ElementsAre("a", "b c", "d\"e", "f\\g", "h"));
}

TEST_F(Console, ACommandTakesItsArgumentsByKindAndTheRestOfTheLineAsItsLastText)
{
    struct Case {
        std::string_view line;
        bool runs;
        std::string_view heard;
        // Left empty where the line is not expected to log a usage.
        std::string_view logged = {};
    };
    // A last text parameter takes the rest of the line with its inner blanks but not its trailing
    // ones, and is empty when nothing is left. Names match in any case. A last bool takes one word
    // only, so "on again" is refused.
    const Case cases[] = {
        {"test.pair one two  three", true, "one|two  three"},
        {"test.pair one two  three \t ", true, "one|two  three"},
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
        // A refused line must not have called its function at all, so the list has to stay empty.
        EXPECT_EQ(g_heard, test.runs ? std::vector<std::string>{std::string(test.heard)} : std::vector<std::string>{})
            << test.line;
        if (!test.logged.empty()) {
            EXPECT_EQ(log.Take(test.logged), 1) << test.line;
        }
    }
    std::vector<std::string> ours;
    for (const DebugConsole::Command& command : DebugConsole::commands()) {
        // Keeps the expected list independent of commands registered elsewhere, probe.where among
        // them.
        if (command.name.starts_with("test.")) {
            ours.push_back(command.name);
        }
    }
    // They were added as say, pair, count, flag, big, so this order can come only from sorting.
    EXPECT_THAT(ours, testing::ElementsAre("test.big", "test.count", "test.flag", "test.pair", "test.say"))
        << "listed in order of their names";
}

TEST_F(Console, TheRemoteDebuggerRunsAnEscapedLineAndListsTheCommandsInADebugBuildOnly)
{
    const auto serve = [] {
        const Ref<SceneObject> object = SceneObject::Create("debugger");
        // Kept inactive until Port is set, so the server starts with that port rather than its
        // default. Port 0 leaves the choice of a free one to the system, and livePort tells which
        // it was.
        object->SetActive(false);
        const Ref<RemoteDebuggerServer> server = object->AddComponent<RemoteDebuggerServer>();
        server->Port = 0;
        object->SetActive(true);
        return server;
    };
    // The line runs on the main thread, which must go on with its frames meanwhile.
    const auto get = [this](int32_t port, std::string_view path) {
        HttpRequest request({.url = fmt::format("http://127.0.0.1:{}{}", port, path)});
        EXPECT_TRUE(RunUntil([&] { return request.isDone(); })) << path;
        return std::string(request.response().text());
    };
    EXPECT_EQ(serve()->livePort(), 0);
    EXPECT_EQ(log.Take("Remote debugger: not in a release build."), 1);

    // The build kind is changed in the options and takes hold with the restart; the port is asked
    // for afterwards, from a server made in the new run.
    options.application.profile.isDebugBuild = true;
    Restart();
    const int32_t port = serve()->livePort();
    ASSERT_NE(port, 0);
    g_heard.clear();
    // The %20 are decoded before the line is split, and a command that logs nothing answers with
    // an empty body.
    EXPECT_EQ(get(port, "/console/run=test.say%20two%20words"), "");
    EXPECT_EQ(get(port, "/console/run=probe.where"), "");
    EXPECT_EQ(g_heard, (std::vector<std::string>{"two words", "on the main thread"}));
    // The answer carries what the command logged behind a line that marks the failure, while the
    // same message still reaches the log.
    EXPECT_EQ(get(port, "/console/run=test.count"), "! refused or failed\nUsage: test.count <integer>\n");
    EXPECT_EQ(log.Take("Usage: test.count <integer>"), 1);
    // The leading line break pins the name to the start of its line; name and description are
    // parted by a tab.
    EXPECT_THAT(get(port, "/console/commands"), testing::HasSubstr("\ntest.say\tSays a text\n"));
}

TEST_F(Console, TheWindowEchoesWhatIsRunKeepsItsLastLinesAndShowsTheLatestCutToItsWidth)
{
    // Has no label, button or panel: the kept and shown text must work without them.
    const Ref<DebugConsoleWindow> window = SceneObject::Create("Console")->AddComponent<DebugConsoleWindow>();
    // The echo is trimmed, and the blank line after it leaves no echo at all.
    window->Submit("  test.say hi  ");
    window->Submit("   ");
    Log::Warning("careful\n  at Fight.Run() (at Fight.cs:12)\n...\nthen");
    Log::Info("fine");
    RunFrames();
    EXPECT_EQ(window->keptText(), "> test.say hi\n! careful\n! then\nfine\n")
        << "the call stack left out, what is not information marked";

    // One column too wide, so that exactly one character must be cut.
    const std::string wide(DebugConsoleWindow::kShownColumns + 1, 'w');
    for (size_t line = 0; line < DebugConsoleWindow::kKeptLines; ++line) {
        // As many lines as the window keeps, numbered from 0 with the wide one last, so they push
        // out all that came before and "0" becomes the oldest.
        Log::Info(line + 1 == DebugConsoleWindow::kKeptLines ? wide : std::to_string(line));
    }
    RunFrames();
    const std::vector<std::string> kept = Text::SplitLines(window->keptText());
    // The kept text may end in a line break, which splitting turns into one more, empty line.
    EXPECT_EQ(kept.size(), DebugConsoleWindow::kKeptLines + (kept.back().empty() ? 1 : 0));
    EXPECT_EQ(kept.front(), "0");
    const std::vector<std::string> shown = Text::SplitLines(window->shownText());
    ASSERT_EQ(shown.size(), DebugConsoleWindow::kShownLines);
    // Were 200 lines kept and 20 shown, the first one shown would be number 180.
    EXPECT_EQ(shown.front(), std::to_string(DebugConsoleWindow::kKeptLines - DebugConsoleWindow::kShownLines));
    EXPECT_EQ(shown.back(), wide.substr(0, DebugConsoleWindow::kShownColumns));
}

TEST_F(Console, ThePanelOpensAndClosesByItsButtonRunsAndClearsWhatIsTypedAndShowsItsLinesWhileOpen)
{
    g_heard.clear();
    const Ref<SceneObject> root = SceneObject::Create("Console");
    // The type cannot be deduced from the arguments, so callers name it through operator()<T>.
    const auto part = [&]<class T>(std::string_view name) {
        return SceneObject::Create(std::string(name), root->transform())->AddComponent<T>();
    };
    const Ref<SceneObject> panel = SceneObject::Create("panel", root->transform());
    // Put together before it wakes, as a template would.
    root->SetActive(false);
    const Ref<DebugConsoleWindow> window = root->AddComponent<DebugConsoleWindow>();
    window->m_toggle = part.operator()<Button>("toggle");
    window->m_panel = panel;
    window->m_output = part.operator()<Label>("output");
    window->m_input = part.operator()<InputField>("input");
    window->m_run = part.operator()<Button>("run");
    window->m_clear = part.operator()<Button>("clear");
    root->SetActive(true);
    ASSERT_TRUE(window->isOpen());

    window->m_toggle->onClick.Raise();
    EXPECT_FALSE(window->isOpen());
    // Logged with the panel closed: the line must be kept and reach the label only after
    // reopening.
    Log::Info("while closed");
    RunFrames();
    window->m_toggle->onClick.Raise();
    EXPECT_TRUE(window->isOpen());
    RunFrames();
    EXPECT_EQ(window->m_output->text(), "while closed") << "what came while it was closed shows once it opens";

    // A command that logs nothing still shows its echo.
    window->m_input->SetText("test.say hi");
    window->m_run->onClick.Raise();
    // The input is emptied at once, while the label waits for the next frame.
    EXPECT_EQ(window->m_input->text(), "") << "the typed line is taken";
    RunFrames();
    EXPECT_EQ(window->m_output->text(), "while closed\n> test.say hi");
    EXPECT_EQ(g_heard, std::vector<std::string>{"hi"});

    window->m_clear->onClick.Raise();
    RunFrames();
    EXPECT_EQ(window->m_output->text(), "");
    EXPECT_EQ(window->keptText(), "");
}

TEST_F(Console, TheFrameRateOverlayShowsTheFramesOfEachHalfSecondAndStartsAfreshWhenSwitchedBackOn)
{
    const Ref<SceneObject> object = SceneObject::Create("profiler");
    const Ref<Label> label = SceneObject::Create("text", object->transform())->AddComponent<Label>();
    object->SetActive(false);
    const Ref<ProfilerOverlay> overlay = object->AddComponent<ProfilerOverlay>();
    // Set before the object is activated, so the overlay has its label when it first writes the
    // placeholder.
    overlay->m_text = label;
    object->SetActive(true);
    EXPECT_EQ(label->text(), "FPS --");

    // Frames of a quarter, then of an eighth of a second: a picture is shown as the half second is reached, of the
    // frames since the last one alone.
    const auto frames = [&](int32_t count, double seconds) {
        for (int32_t frame = 0; frame < count; ++frame) {
            runtime->RunFrame(seconds);
        }
        return label->text();
    };
    // A quarter of a second is short of the half, so nothing is shown yet. The second frame
    // reaches it: 2 frames in 0.5 s are 4 a second, 250 ms each. Three eighths leave that picture
    // standing, and the fourth gives 4 / 0.5 = 8. These lengths add up exactly in binary, so the
    // half is met without rounding. The heap figure varies, so only the start is compared.
    EXPECT_EQ(frames(1, 0.25), "FPS --");
    EXPECT_THAT(frames(1, 0.25), testing::StartsWith("FPS 4  250.0 ms  heap "));
    EXPECT_THAT(frames(3, 0.125), testing::StartsWith("FPS 4  250.0 ms  heap "));
    EXPECT_THAT(frames(1, 0.125), testing::StartsWith("FPS 8  125.0 ms  heap "));

    // Leaves one frame counted, which switching off and on must forget along with the old picture.
    frames(1, 0.125);
    overlay->SetEnabled(false);
    overlay->SetEnabled(true);
    EXPECT_EQ(label->text(), "FPS --") << "no frame counted since it was switched on";
}
