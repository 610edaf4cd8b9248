/*
 * Filters debug prints by one level that all threads share, and hands what passes to the engine's
 * log as formatted text. The same level serves as the debug switch: anything but `None` counts as
 * on. `PrintList` is neither counted nor filtered, and `ReportFailure` writes to the log file
 * without consulting the level. The colour is kept per thread and reaches text only through
 * `SafeFormatList`, so warnings and errors go out without it.
 */
#include "kit/base/logging/UDebug.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/text/ColorHelper.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace OrvenKit::UDebug {
namespace {

constexpr int32_t kPrintedFrames = 6;

std::atomic<LogLevel> g_level = LogLevel::None;
std::recursive_mutex g_switchMutex;
std::atomic<bool> g_profilerEnabled = false;

std::atomic<int32_t> g_logCount = 0;
std::atomic<int32_t> g_warningCount = 0;
std::atomic<int32_t> g_errorCount = 0;
std::atomic<int32_t> g_exceptionCount = 0;
std::atomic<int32_t> g_failCount = 0;

thread_local ColorIndex t_color = ColorIndex::Default;

/// Debug mode ends with the run.
struct RunEnd {
    ~RunEnd() { g_level = LogLevel::None; }
};

// Relies on the order of `LogLevel`: at level `LogWarning` (2), kinds `Log` (1) and `LogWarning`
// (2) pass while `LogError` (3) is counted but dropped.
bool Admit(LogLevel kind, std::atomic<int32_t>& counter)
{
    ++counter;
    return g_level >= kind;
}

} // namespace

void Initialize()
{
    Service<RunEnd>();
    ClearLogCounter();
    g_profilerEnabled = false;
    // Starting from `Full` makes `SetEnable` see a change only when debug mode has to go off: a
    // debug build starts silently, any other logs the switch to false.
    g_level = LogLevel::Full;
    SetEnable(Application::profile().isDebugBuild);
}

bool enabled()
{
    return g_level != LogLevel::None;
}

bool SetEnable(bool enable, bool withLog)
{
    // Makes reading the old state and writing the new one a single step among `SetEnable` callers;
    // `SetLogLevel` does not take this lock.
    const std::lock_guard lock(g_switchMutex);
    const bool previous = enabled();
    // A partial level such as `LogError` already counts as on, so enabling then leaves it
    // unchanged.
    if (previous != enable) {
        g_level = enable ? LogLevel::Full : LogLevel::None;
        if (withLog) {
            const SetColor red(ColorIndex::Red);
            ULogFile::sharedInstance().Log(SafeFormat("UDebug.enabled = {0}", enable ? "true" : "false"));
        }
    }
    return previous;
}

LogLevel logLevel()
{
    return g_level;
}

void SetLogLevel(LogLevel level)
{
    g_level = level;
}

int32_t logCount()
{
    return g_logCount;
}

int32_t warningCount()
{
    return g_warningCount;
}

int32_t errorCount()
{
    return g_errorCount;
}

int32_t exceptionCount()
{
    return g_exceptionCount;
}

int32_t failCount()
{
    return g_failCount;
}

bool hasWarning()
{
    return g_warningCount > 0 || hasError();
}

bool hasError()
{
    // A failed `Assert` shows up here even though it prints nothing.
    return g_errorCount > 0 || g_exceptionCount > 0 || g_failCount > 0;
}

void ClearLogCounter()
{
    for (std::atomic<int32_t>* counter :
         {&g_logCount, &g_errorCount, &g_warningCount, &g_exceptionCount, &g_failCount}) {
        *counter = 0;
    }
}

ColorIndex color()
{
    return t_color;
}

SetColor::SetColor(ColorIndex color) : m_oldValue(t_color)
{
    t_color = color >= ColorIndex::Default && color <= ColorIndex::Clear ? color : ColorIndex::Default;
}

SetColor::~SetColor()
{
    t_color = m_oldValue;
}

void Log(FormatArg value)
{
    if (Admit(LogLevel::Log, g_logCount)) {
        Engine::Log::Info(SafeFormatList({value}));
    }
}

void LogWarning(FormatArg value)
{
    if (Admit(LogLevel::LogWarning, g_warningCount)) {
        Engine::Log::Warning(StringUtils::FormatMessage({value}));
    }
}

void LogError(FormatArg value)
{
    if (Admit(LogLevel::LogError, g_errorCount)) {
        Engine::Log::Error(StringUtils::FormatMessage({value}));
    }
}

void LogException(const std::exception& e)
{
    if (Admit(LogLevel::LogException, g_exceptionCount)) {
        Engine::Log::Exception(e);
    }
}

std::string SafeFormatList(FormatArgs message)
{
    std::string text = StringUtils::FormatMessage(message);
    // Empty text gets no colour tag, so callers can still recognise it as empty.
    return t_color == ColorIndex::Default || text.empty() ? text
                                                          : ColorHelper::GetColorHTML(t_color) + text + "</color>";
}

// Must stay a real frame: the skip count of 2 below covers this function, and inlining it would
// cost the trace one of the caller's frames.
[[gnu::noinline]] void PrintList(FormatArgs message)
{
    const std::string text = SafeFormatList(message);
    Engine::Log::Info(enabled() ? GetCallStack(2, kPrintedFrames, text) : text);
}

void ReportFailure(FormatArgs info, std::source_location where)
{
    const std::string text = StringUtils::FormatMessage(info);
    // With the text "bad id" the message puts "bad id" on its own line before the function name;
    // with no text, {1} is empty too, which avoids a blank line.
    ULogFile::sharedInstance().LogError("Assertion failed!\n{0}{1}{2}(at {3}: {4})\n", text, text.empty() ? "" : "\n",
                                        where.function_name(), where.file_name(), where.line());
}

void Assert(bool condition, std::string_view /*assertString*/)
{
    if (!condition) {
        ++g_failCount;
    }
}

bool profilerEnabled()
{
    return g_profilerEnabled;
}

void SetProfilerEnabled(bool enable)
{
    g_profilerEnabled = enable;
}

} // namespace OrvenKit::UDebug
