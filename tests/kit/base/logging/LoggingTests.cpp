/*
 * Checks the logging layer from a single group's file up to the debug console. Lines pass through
 * LogFile, which formats them, adds titles and call stacks, calls hooks and hands them to a
 * LogGroup, whose entries wait in memory until they are written out. Engine errors are copied into
 * the file as well, and in debug mode the file's lines also go to the console, so some tests count
 * lines to rule out echoes. UDebug and FunctionCallStack are shared state with counters and open
 * scopes, which is why tests reset them or restart the run. Lines that reach the console are
 * looked up or taken out through the fixture's log.
 */
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "kit/base/logging/EngineLog.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/LogGroup.h"
#include "kit/base/logging/ProfilerAPI.h"
#include "kit/base/logging/UDebug.h"
#include "support/allocations/Allocations.h"
#include "support/kit/KitTest.h"

#include <gmock/gmock.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <sstream>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

namespace OrvenKit {
namespace {

namespace fs = std::filesystem;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

class Logging : public Testing::KitTest {
protected:
    static size_t Occurrences(std::string_view text, std::string_view part)
    {
        // Splitting gives one piece more than there are matches: a-b-c cut at the dash makes three
        // pieces for two dashes.
        return Text::Split(text, part).size() - 1;
    }

    // The reference stays in use across Restart(), so it must go on naming the instance that
    // serves the next run.
    LogFile& file = ULogFile::sharedInstance();
};

TEST_F(Logging, EntriesCarryBacklogTimeAndTheMainThreadsFrame)
{
    RunFrames(3);
    LogGroup group(folder / "group.txt");
    group.Add("first");
    // A line from another thread gets the time but no frame number, and its line break is kept as
    // it is.
    std::thread([&] { group.Add("second\nline"); }).join();
    group.ToFile();
    EXPECT_EQ(Files::ReadText(folder / "group.txt"), "\xEF\xBB\xBF<0> 2026-06-10 12:00:00.05 (frame:3)\nfirst\n\n"
                                                     "<1> 2026-06-10 12:00:00.05 \nsecond\nline\n\n");

    options.application.profile.isPlaying = false;
    Restart();
    LogGroup idle(folder / "idle.txt");
    idle.Add("outside play");
    idle.ToFile();
    // Outside play even the main thread's entry has no frame. The time is matched loosely here, by
    // its characters alone.
    EXPECT_THAT(Files::ReadText(folder / "idle.txt"), ContainsRegex("^\xEF\xBB\xBF<0> [0-9:. -]+ \noutside play\n\n$"));
}

TEST_F(Logging, GroupsHaveFilesAndTagsDoNot)
{
    file.GLog("Net", "own {0}", 1);
    // The @ makes the name a tag: the line goes to the default file with [Net] before it, and not
    // to the file of the group Net. Given no arguments, the text is not treated as a format, so
    // its braces survive.
    file.GLog("@Net", "{tagged}");
    file.GLog("default", 42);
    EXPECT_THAT(LogFileText("Net"), HasSubstr("\nown 1\n"));
    EXPECT_THAT(LogFileText(), AllOf(HasSubstr("\n[Net] {tagged}\n"), HasSubstr("\n42\n"), Not(HasSubstr("own"))));
    EXPECT_THAT(Files::ReadText(folder / "data/Log/2026-06-10 12-00-00 (0000)/LogCreateInfo.txt"),
                HasSubstr("Environment.Is64BitProcess: True\n\n"));
}

TEST_F(Logging, TitlesNestAndBelongToTheirThread)
{
    // Returns the text as a line logged by the calling thread would carry it, with the title that
    // is in force there.
    const auto composed = [] {
        std::string_view group;
        return LogFile::AppendLogInfo(group, "x");
    };
    // Without the last argument set to true, a title has no effect while debug mode is off. The
    // returned objects are kept in variables because a title lasts as long as its object.
    const auto hidden = ULogFile::Title("only in debug mode");
    EXPECT_EQ(composed(), "x");
    const auto outer = ULogFile::Title("UI", "", "", "", "", ColorIndex::Default, true);
    {
        const auto inner = ULogFile::Title("UI", "ann", "open", "1.2", "id", ColorIndex::Red, true);
        EXPECT_EQ(composed(), "<a type=\"UI\" userdata=\"id\"><color=#FF0000FF>{<ann>(1.2)\"open\"}</color></a>\nx");
        std::thread([&] { EXPECT_EQ(composed(), "x"); }).join();
    }
    // The inner title replaced the outer one instead of adding to it, and its end brings the outer
    // one back.
    EXPECT_EQ(composed(), "[UI]x");
}

TEST_F(Logging, MaskDecidesWhichEntriesCarryACallStack)
{
    std::vector<bool> hadStack;
    const auto hook = file.AddLogHook([&](const auto& entry) { hadStack.push_back(!entry.stackTrace.empty()); });
    file.Log("plain");
    file.LogWarning("warned");
    {
        // The mask names Error alone. An exception is a type of its own, so its entry has no stack
        // while the error after it has one; before this scope a warning had one too.
        const ULogFile::EnableStackTraceScope errorsOnly(BitOf(LogType::Error));
        file.LogException(std::runtime_error("expected"));
        file.LogError("expected");
    }
    // The hook refers to a local vector and has to go before that does. The line logged next must
    // leave the recorded list at four.
    file.RemoveLogHook(hook);
    file.Log("unheard");
    EXPECT_EQ(hadStack, (std::vector{false, true, false, true}));
    EXPECT_THAT(LogFileText(), ContainsRegex("warned\n[^\n]+\\(at [^\n]+\\)\n"));
    EXPECT_EQ(log.Take("expected"), 2);
}

TEST_F(Logging, CallStackBeginsAtTheLoggingCall)
{
    std::vector<std::string> stacks;
    const auto hook = file.AddLogHook([&](const auto& entry) { stacks.push_back(entry.stackTrace); });
    file.LogWarning("warned {0}", 1);
    file.GLogError("Net", "failed");
    // Taken directly in the test's body, this is the stack that the logged ones are compared with.
    const std::string here = UDebug::GetCallStack(1);
    file.RemoveLogHook(hook);
    // The first frame is this test's body, at the line of each call; what lies below it, and how deep the stack is,
    // show whether a logging wrapper stands between the call and the stack.
    const auto below = [](const std::string& stack) {
        std::vector<std::string> frames;
        std::istringstream lines(stack);
        for (std::string line; std::getline(lines, line);) {
            frames.push_back(line);
        }
        return frames;
    };
    // Drops the first two lines, which may differ because the calls stand on different lines of
    // the body. The min keeps the erase in range for a shorter stack.
    const auto callers = [&](const std::string& stack) {
        std::vector<std::string> frames = below(stack);
        frames.erase(frames.begin(), frames.begin() + std::min<size_t>(2, frames.size()));
        return frames;
    };
    ASSERT_EQ(stacks.size(), 2U);
    for (const std::string& stack : stacks) {
        EXPECT_EQ(below(stack).size(), below(here).size());
        EXPECT_EQ(callers(stack), callers(here));
    }
    // Asked for more frames than there are, it gives those there are.
    const std::string all = UDebug::GetCallStack(1, 1000);
    EXPECT_EQ(below(all).size(), below(here).size());
    // An empty line would mean that a frame which does not exist had been written out.
    EXPECT_EQ(all.find("\n\n"), std::string::npos);
    log.Clear();
}

TEST_F(Logging, EveryThreadsEntriesAreOnDiskAfterTheRun)
{
    // The path is asked for while the run is still on, since the file is read after Stop().
    const std::string path = file.GetLogFilePath("busy");
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this] {
            for (int i = 0; i < 500; ++i) {
                file.GLog("busy", "entry {0}", i);
            }
        });
    }
    // Destroying a jthread joins it, so all four threads have logged their 500 lines before the
    // run is stopped.
    threads.clear();
    Stop();
    EXPECT_EQ(Occurrences(Files::ReadText(path), "entry "), 2000U);
}

/// A line that another thread logs while one is in hand, as the preferences' writer logs a save's line beside the
/// lines of a frame, is formatted into an entry that the log keeps as well: it made texts of its own for each.
TEST_F(Logging, ALineThatAnotherThreadLogsWhileOneIsInHandTakesNothingFromTheHeap)
{
    if (!Testing::CountsAllocations()) {
        GTEST_SKIP() << "the sanitizer owns the heap";
    }
    // The frame's line waits in a hook for the other thread's, which comes while the first's entry is in hand.
    std::mutex mutex;
    std::condition_variable changed;
    int32_t asked = 0;
    int32_t answered = 0;
    const LogFile::HookId hook = file.AddLogHook([&](const LogFile::EngineLogArgs& entry) {
        // The other thread's line passes through this hook too, logged with the mutex held. It has
        // to leave here, because locking below would make that thread wait for itself.
        if (entry.message.find("a frame's line") == std::string::npos) {
            return;
        }
        std::unique_lock lock(mutex);
        ++asked;
        changed.notify_all();
        // Waiting releases the mutex, which lets the other thread in to log its line and count it
        // as answered.
        changed.wait(lock, [&] { return answered == asked; });
    });
    // Answers each request with one line and then sleeps until the next. A stop request wakes it
    // as well, and it is looked at first so that no further line is logged.
    std::jthread other([&](std::stop_token stop) {
        for (int32_t round = 0;; ++round) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return asked > answered || stop.stop_requested(); });
            if (stop.stop_requested()) {
                return;
            }
            file.Log("the save's line of round {0} is on the disk", round);
            ++answered;
            changed.notify_all();
        }
    });
    const auto frame = [this](int32_t round) { file.Log("a frame's line, round {0}", round); };
    // Two rounds go first so that buffers which are made once and then reused exist before the
    // counting starts. The four rounds after them must allocate nothing on either thread.
    for (int32_t round = 0; round < 2; ++round) {
        frame(round);
        file.Flush();
    }
    const uint64_t before = Testing::AllocationCount();
    for (int32_t round = 2; round < 6; ++round) {
        frame(round);
    }
    file.Flush();
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    {
        // The stop is requested under the mutex so that it cannot fall between the other thread's
        // check of its condition and its going to sleep, where the wake-up would be lost.
        const std::lock_guard lock(mutex);
        other.request_stop();
        changed.notify_all();
    }
    // Once the thread is joined, the count can be read without the lock. Rounds 0 to 5 make six
    // answers.
    other.join();
    file.RemoveLogHook(hook);
    EXPECT_EQ(answered, 6);
    EXPECT_THAT(Files::ReadText(file.GetLogFilePath()), HasSubstr("the save's line of round 5 is on the disk"));
}

TEST_F(Logging, ExitEndsLoggingForThisRunOnly)
{
    UDebug::SetEnable(true);
    file.Log("before");
    file.Exit();
    EXPECT_EQ(log.Take("Logger [default] has exited.\n"), 1) << "a debug print, with its call stack";
    file.LogError("unseen");
    // Exit holds until the run is started again, after which the same object writes once more.
    Restart();
    file.Log("seen");
    EXPECT_THAT(LogFileText(), HasSubstr("\nseen\n"));
}

TEST_F(Logging, DebugModeEndsWithTheRun)
{
    // Debug mode is turned on by hand here, so it must be the end of the run that turns it off.
    UDebug::SetEnable(true);
    ASSERT_TRUE(UDebug::enabled());
    Stop();
    EXPECT_FALSE(UDebug::enabled());
    Restart();
}

TEST_F(Logging, FullFileWrapsBehindItsFirstMegabyte)
{
    LogGroup group(folder / "big.txt");
    // Adds 176 entries of 64 KiB, 11 MiB in all. The first 16 fill one MiB with h and the others
    // hold x, so the letter tells whether text comes from the head or from what follows it.
    for (int i = 0; i < 11 * 16; ++i) {
        group.Add(std::string(64 * 1024, i < 16 ? 'h' : 'x'));
    }
    group.Add("last");
    group.ToFile();
    const std::string text = Files::ReadText(folder / "big.txt");
    // The limit may be passed by about one entry: 64 KiB of text, with some room for its heading.
    EXPECT_LT(text.size(), LogGroup::kMaxFileSize + 70 * 1024U);
    EXPECT_GT(text.find('x'), size_t{LogGroup::kKeptHeadSize});
    EXPECT_EQ(text.find(">>> Log file out of range!"), LogGroup::kKeptHeadSize + 30U);
    // The newest entry stands near the front, since writing went back to just behind the kept head
    // and overwrote the older entries there.
    EXPECT_LT(text.find("last"), 3U * LogGroup::kKeptHeadSize);
    EXPECT_GT(text.find("last"), LogGroup::kKeptHeadSize + 64 * 1024U) << "the entries after the wrap go on in turn";
}

TEST_F(Logging, EntriesWaitForAFileThatCannotBeOpened)
{
    // The folder does not exist yet, so opening the file fails until it is created below.
    LogGroup group(folder / "later/group.txt");
    group.Add("kept");
    for (int i = 0; i < 12; ++i) {
        group.ToFile();
    }
    // Twelve attempts leave twenty messages with this path, so the reports stop after a while,
    // although the entry itself goes on waiting and is written once the folder is there.
    EXPECT_EQ(log.Take("later/group.txt"), 2 * 10);
    fs::create_directory(folder / "later");
    group.ToFile();
    EXPECT_THAT(Files::ReadText(folder / "later/group.txt"), HasSubstr("kept"));
}

TEST_F(Logging, ABacklogStopsAtTwoHundredThousandEntries)
{
    LogGroup group(folder / "later/group.txt");
    // Entries are numbered from 0, so the 200,001st would be number 200000. It is the one dropped:
    // a full backlog keeps the old entries and refuses the new.
    for (int i = 0; i < 200'001; ++i) {
        group.Add("e");
    }
    fs::create_directory(folder / "later");
    group.ToFile();
    const std::string text = Files::ReadText(folder / "later/group.txt");
    EXPECT_THAT(text, HasSubstr("<199999> "));
    EXPECT_THAT(text, Not(HasSubstr("<200000> ")));
}

TEST_F(Logging, RunFoldersExpireAfterSevenDaysUnlessInUse)
{
    // Measured against the test clock, which stands at noon, this folder is an hour short of seven
    // days old and the next one an hour past them.
    const std::string recent = folder.Write("data/Log/2026-06-03 13-00-00 (0000)/default.txt", "");
    const std::string expired = folder.Write("data/Log/2026-06-03 11-00-00 (0000)/default.txt", "");
    const std::string inUse = folder.Write("data/Log/2020-01-01 00-00-00 (0000)/default.txt", "");
    const std::string foreign = folder.Write("data/Log/2020 crash/report.txt", "");
    // The digits sit where a run folder's name has them, but the separators differ. Cleaning up
    // must leave it alone, like the folder above whose name merely starts with a year.
    const std::string lookalike = folder.Write("data/Log/2020_01_01 00_00_00 [0000]/report.txt", "");
    // Writing through the group keeps the file in use, which must protect its folder however old
    // it is.
    LogGroup holder(inUse);
    holder.ToFile();
    Restart();
    EXPECT_TRUE(fs::exists(recent) && fs::exists(inUse) && fs::exists(foreign) && fs::exists(lookalike));
    EXPECT_FALSE(fs::exists(fs::path(expired).parent_path()));
}

TEST_F(Logging, EngineErrorsReachTheFileOnceWithTheWorkInHand)
{
    UDebug::SetEnable(true);
    Log::Warning("only a warning");
    // In debug mode this line also goes to the console as an error. It must not return from there
    // into the file, hence the count of one below.
    file.LogError("echoed fault");
    {
        // This scope keeps engine errors out of the file for its own thread alone: the fault
        // logged here is muted, while the worker's still gets through.
        const EngineUtils::DisableEngineLogToFile consoleOnly;
        const FunctionCallStackScope work(1027);
        Log::Error("muted fault");
        std::thread([] { Log::Error("worker fault"); }).join();
    }
    const std::string text = LogFileText();
    EXPECT_EQ(Occurrences(text, "echoed fault"), 1U);
    // The worker's error carries the scope that is open on the main thread, recognized by its id.
    EXPECT_THAT(text, ContainsRegex("worker fault\nFunctionCallStack dump: [^\n]+, id = 1027\n"));
    EXPECT_THAT(text, Not(AnyOf(HasSubstr("only a warning"), HasSubstr("muted"))));
    // All three faults reached the console, the muted one included.
    EXPECT_EQ(log.Take(" fault"), 3);
}

TEST_F(Logging, WatchedCallFailsOnErrorsButNotOnOtherMessages)
{
    EXPECT_TRUE(EngineUtils::CheckEngineAPICall([] { Log::Warning("harmless"); }));
    // A watched call still lets its messages into the file, even a warning, which the file does
    // not take otherwise.
    EXPECT_THAT(LogFileText(), HasSubstr("harmless"));
    EXPECT_FALSE(EngineUtils::CheckEngineAPICall([] { Log::Error("expected"); }, 0));
    // An exception counts as a failed call, and the result is then the default value of the return
    // type, here 0.
    EXPECT_EQ(EngineUtils::CheckEngineAPIRCall([]() -> int { throw std::runtime_error("expected"); }),
              std::pair(false, 0));
    EXPECT_EQ(log.Take("expected"), 2);
    // The watching must not stay behind after the calls, not even after the one that threw.
    EXPECT_FALSE(EngineUtils::DoesUserLogCallbackExist());
}

TEST_F(Logging, DebugLevelFiltersWhatTheCountersStillCount)
{
    EXPECT_THAT(LogFileText(), HasSubstr("<color=#FF0000FF>UDebug.enabled = false</color>"));
    // At this level plain lines and warnings are printed. The error further down is held back, yet
    // hasError() must still report it.
    UDebug::SetLogLevel(UDebug::LogLevel::LogWarning);
    const UDebug::SetColor green(ColorIndex::Green);
    UDebug::Log("line");
    UDebug::LogWarning("warning");
    UDebug::LogError("filtered");
    EXPECT_TRUE(log.Contains("<color=#00FF00FF>line</color>") && log.Contains("warning"));
    EXPECT_TRUE(UDebug::hasError());

    // The argument contains braces itself and must come out as it is, not be formatted a second
    // time.
    UDebug::Print("{0}", "{braces}");
    EXPECT_TRUE(log.Contains("{braces}</color>\n") && log.Contains(")\n...\n"));

    options.application.profile.isDebugBuild = true;
    Restart();
    // A debug build turns debug mode on at the start of a run, and the restart also cleared the
    // warning counted above.
    EXPECT_TRUE(UDebug::enabled() && !UDebug::hasWarning());
}

TEST_F(Logging, InDebugModeTheFilesEntriesReachTheConsoleAtTheirOwnLevels)
{
    options.application.profile.isDebugBuild = true;
    Restart();
    std::vector<std::pair<LogLevel, std::string>> heard;
    const Log::Listener listener([&heard](const LogEntry& entry) {
        // Other lines may reach the console as well, so just the one under test is collected.
        if (Engine::Text::Contains(entry.message, "careful")) {
            heard.emplace_back(entry.level, entry.message);
        }
    });
    ULogFile::sharedInstance().LogWarning("careful");
    // Stops the test here if nothing came, since front() on an empty vector is undefined.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front().first, LogLevel::Warning);
}

TEST_F(Logging, AColourOutsideTheTableOrAnEmptyLineLeavesTheTextUncoloured)
{
    UDebug::SetLogLevel(UDebug::LogLevel::Full);
    const UDebug::SetColor odd(static_cast<ColorIndex>(99));
    UDebug::Log("plain");
    EXPECT_TRUE(log.Contains("plain"));
    // This looks through everything logged so far, so no coloured line may be printed before it.
    EXPECT_FALSE(log.Contains("<color=#"));

    // The newer colour applies while both objects are alive.
    const UDebug::SetColor green(ColorIndex::Green);
    EXPECT_EQ(UDebug::SafeFormatList({""}), "") << "an empty line takes no colour";
    EXPECT_EQ(UDebug::SafeFormatList({"leaf"}), "<color=#00FF00FF>leaf</color>");
}

TEST_F(Logging, EnsureReportsItsPlaceAndAssertOnlyCounts)
{
    // A pointer serves as a condition too, and one that is not null passes without a message.
    EXPECT_TRUE(UDebug::Ensure(&file, "unseen"));
    EXPECT_FALSE(UDebug::Ensure(false, "slot {0}", 4));
    // The expected place is worked out from this line's own number less one, so the failing Ensure
    // has to stay directly above it.
    EXPECT_TRUE(log.Contains(StringUtils::Format("LoggingTests.cpp: {0})\n", __LINE__ - 1)));
    EXPECT_EQ(log.Take("Assertion failed!\nslot 4\n"), 1);
    EXPECT_FALSE(UDebug::Ensure(false));
    EXPECT_EQ(log.Count("Assertion failed!\n\n"), 0) << "no empty line stands for a message that is not there";
    EXPECT_EQ(log.Take("Assertion failed!\n"), 1);
    // Clears the failures that Ensure counted above, so that the 1 below comes from Assert alone.
    UDebug::ClearLogCounter();
    UDebug::Assert(false);
    EXPECT_EQ(UDebug::failCount(), 1);
    EXPECT_TRUE(UDebug::hasError()) << "a failed assertion counts as an error";
    EXPECT_TRUE(UDebug::hasWarning()) << "and an error as a warning";
    UDebug::ClearLogCounter();
    EXPECT_EQ(UDebug::failCount(), 0);
    EXPECT_FALSE(UDebug::hasError());
}

TEST_F(Logging, CallStackDumpListsOpenScopesNewestFirst)
{
    const FunctionCallStack& stack = FunctionCallStack::sharedInstance();
    // Both scopes are given this one location, so the expected text does not depend on the lines
    // where they are opened.
    const auto here = std::source_location::current();
    const std::string place = StringUtils::Format("{0}:({1})", here.file_name(), here.line());
    FunctionCallStackScope outer("a\nb", here);
    {
        const FunctionCallStackScope inner(7, "c", here);
        // The inner scope comes first. A one-line extra text follows its label directly, while a
        // text with a break starts below it, indented line by line.
        EXPECT_EQ(stack.Dump(true), "FunctionCallStack dump: " + place + ", id = 7\n    [EXTRA]: c\n" + place +
                                        "\n    [EXTRA]:\n        a\n        b\n\n");
        // A scope can be removed while a newer one is still open. The second call finds nothing
        // left to remove and says so.
        EXPECT_TRUE(outer.Remove());
        EXPECT_FALSE(outer.Remove());
        EXPECT_THAT(stack.Dump(false), HasSubstr("-\n" + place + ", id = 7\n    [EXTRA]:\n        c\n-"));
        EXPECT_TRUE(stack.Exists([](const auto& info) { return info.id == 7; }));
    }
    // The outer object is still alive here, but its entry was taken out by Remove, so the dump is
    // empty.
    EXPECT_EQ(stack.Dump(false), "");
}

TEST_F(Logging, ExtraTextTakesLinesOfItsOwnWhenItBreaksPastItsFirstCharacter)
{
    const auto here = std::source_location::current();
    const std::string place = StringUtils::Format("FunctionCallStack dump: {0}:({1})\n", here.file_name(), here.line());
    // What counts is a break after the first character. In the second case the break is that
    // character, so the text is printed as it stands. In the third a later break follows, and
    // every line is indented, the empty first one too. A break at the end gives an empty last
    // line.
    const std::pair<std::string, std::string> cases[] = {
        {"one", "    [EXTRA]: one\n"},
        {"\nlead", "    [EXTRA]: \nlead\n"},
        {"\nlead\nmore", "    [EXTRA]:\n        \n        lead\n        more\n"},
        {"tail\n", "    [EXTRA]:\n        tail\n        \n"},
    };
    for (const auto& [extra, expected] : cases) {
        const FunctionCallStackScope scope(extra, here);
        EXPECT_EQ(FunctionCallStack::sharedInstance().Dump(true), place + expected + "\n") << extra;
    }
}

TEST_F(Logging, CallStackStopsRecordingWhenEntriesPileUp)
{
    {
        std::deque<FunctionCallStackScope> full(256);
        full.pop_front();
        EXPECT_EQ(log.Count("FunctionCallStackScope stack overflow!"), 0) << "256 entries are kept";
        // Closes the scopes one by one from the newest, since a deque's own destruction promises
        // no order.
        while (!full.empty()) {
            full.pop_back();
        }
        // Leaves the shared stack empty, so the second half starts its count from nothing.
        FunctionCallStack::sharedInstance().Reset();
    }
    std::deque<FunctionCallStackScope> scopes(257);
    scopes.pop_front();
    EXPECT_EQ(log.Take("FunctionCallStackScope stack overflow!"), 1);
    // After the overflow a new scope is not recorded, and the dump is empty although hundreds of
    // scopes are still open.
    const FunctionCallStackScope unrecorded;
    EXPECT_EQ(FunctionCallStack::sharedInstance().Dump(true), "");
}

TEST_F(Logging, FailingProfilerHookIsLogged)
{
    // Throws the sample's name, so that the logged failure can be found by it. The exception must
    // not leave BeginSample, or the test would end there.
    ProfilerAPI::Func_BeginSample = [](std::string_view name) { throw std::runtime_error(std::string(name)); };
    ProfilerAPI::BeginSample("sample");
    ProfilerAPI::EndSample();
    // The hook is shared by the whole program, so it is taken out before later tests can run into
    // it.
    ProfilerAPI::Func_BeginSample = nullptr;
    EXPECT_EQ(log.Take("sample"), 1);
}

} // namespace
} // namespace OrvenKit
