#pragma once

#include "kit/base/Kit.h"
#include "kit/base/runtime/text/ColorIndex.h"
#include "kit/base/runtime/text/Format.h"

#include <cstdint>
#include <exception>
#include <source_location>
#include <string>
#include <string_view>

/// The debug switch, prints to the engine's console, and assertions. Safe on any thread.
namespace OrvenKit::UDebug {

/// A level lets through its own kind and those before it.
enum class LogLevel : int32_t { None, Log, LogWarning, LogError, LogException, Full };

/// Begins a run: clears the counters, and turns debug mode on in a debug build and off in any other.
void Initialize();

bool enabled();
/// On means level `Full` and off `None`. Returns the previous state.
bool SetEnable(bool enable, bool withLog = true);
LogLevel logLevel();
/// Also switches debug mode, without announcing it.
void SetLogLevel(LogLevel level);

/// The counters count calls, whether or not the level lets them through.
int32_t logCount();
int32_t warningCount();
int32_t errorCount();
int32_t exceptionCount();
int32_t failCount();
bool hasWarning();
bool hasError();
void ClearLogCounter();

/// The colour of the calling thread's prints.
ColorIndex color();

/// Sets the calling thread's colour until the scope ends. An unknown colour counts as `Default`.
class SetColor {
public:
    explicit SetColor(ColorIndex color);
    SetColor(const SetColor&) = delete;
    SetColor& operator=(const SetColor&) = delete;
    ~SetColor();

private:
    ColorIndex m_oldValue;
};

[[nodiscard]] inline SetColor ChangeColor(ColorIndex color)
{
    return SetColor(color);
}

/// These print one value when the level allows it. Errors and exceptions reach the log file by way of the engine.
void Log(FormatArg value);
void LogWarning(FormatArg value);
void LogError(FormatArg value);
void LogException(const std::exception& e);

std::string SafeFormatList(FormatArgs message);
void PrintList(FormatArgs message);

/// One value, or a format and its arguments, in the thread's colour. A bad format gives the empty text.
std::string SafeFormat(const auto&... message)
{
    return SafeFormatList({message...});
}

/// Always prints; in debug mode a few frames of the call stack follow.
void Print(const auto&... message)
{
    PrintList({message...});
}

/// A condition together with the place that states it.
struct Condition {
    template <class T>
    Condition(const T& value, std::source_location place = std::source_location::current())
        : holds(static_cast<bool>(value)), where(place)
    {}

    bool holds;
    std::source_location where;
};

void ReportFailure(FormatArgs info, std::source_location where);

/// Returns the condition. When it is false, logs an error with the place and `info`: nothing, one value, or a format
/// and its arguments, which are only formatted then.
bool Ensure(Condition condition, const auto&... info)
{
    if (!condition.holds) [[unlikely]] {
        ReportFailure({info...}, condition.where);
    }
    return condition.holds;
}

/// Only counts a false condition, in `failCount`. The text is for the reader of the code.
void Assert(bool condition, std::string_view assertString = {});

/// A line for each frame, after `prefix`. With `skipFrame` 1 it begins at the caller, with 2 at the caller's caller.
/// A positive `maxFrame` cuts it short with "...".
std::string GetCallStack(int32_t skipFrame = 1, int32_t maxFrame = 0, std::string_view prefix = {});
int32_t GetCallStackSize();

bool profilerEnabled();
void SetProfilerEnabled(bool enable);

} // namespace OrvenKit::UDebug
