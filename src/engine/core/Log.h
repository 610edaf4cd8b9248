#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string_view>

namespace Engine {

template <class... Args>
class Event;

enum class LogLevel : uint8_t { Info, Warning, Error, Exception };

struct LogEntry {
    LogLevel level;
    std::string_view message;
};

/// The engine's log. Any thread may write. What a listener writes reaches the console but no listener.
namespace Log {

void Write(LogLevel level, std::string_view message);

inline void Info(std::string_view message)
{
    Write(LogLevel::Info, message);
}

inline void Warning(std::string_view message)
{
    Write(LogLevel::Warning, message);
}

inline void Error(std::string_view message)
{
    Write(LogLevel::Error, message);
}

/// Writes "Type: what", after the context if there is one.
void Exception(const std::exception& exception, std::string_view context = {});

/// Raised for what the main thread writes.
Event<const LogEntry&>& onMainThread();

/// Hears every entry for as long as it lives, on the thread that writes it. No two listeners run at once.
class Listener {
public:
    explicit Listener(std::function<void(const LogEntry&)> callback);
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    ~Listener();

private:
    friend void Write(LogLevel level, std::string_view message);

    std::function<void(const LogEntry&)> m_callback;
};

/// Entries of this level and above are printed to standard error. Warning at first.
void SetConsoleLevel(LogLevel level);
void SetConsoleEnabled(bool enabled);

} // namespace Log

/// Runs a callback; logs what it throws and returns false. Only standard exceptions are caught, so that Lua's own
/// errors can unwind through.
template <class Callback>
bool Guard(Callback&& callback)
{
    try {
        callback();
        return true;
    } catch (const std::exception& exception) {
        Log::Exception(exception);
        return false;
    }
}

} // namespace Engine
