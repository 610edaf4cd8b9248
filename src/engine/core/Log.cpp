/*
 * Prints log entries to standard error and hands them to listeners. Write prints first, then calls
 * the registered listeners under one lock on the writing thread, and last raises the main-thread
 * event if the caller is that thread. A thread-local flag marks a thread that is busy notifying,
 * which keeps a listener's own writes from going round again.
 */
#include "engine/core/Log.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Event.h"
#include "engine/core/types/Type.h"

#include <fmt/format.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

namespace Engine::Log {

namespace {

struct Listeners {
    // Recursive, because a callback running under the lock may create or destroy a Listener, which
    // locks again on the same thread.
    std::recursive_mutex mutex;
    std::vector<Listener*> anyThread;
    Event<const LogEntry&> mainThread;
};

Listeners& listeners()
{
    static Listeners instance;
    return instance;
}

std::atomic<LogLevel> g_consoleLevel = LogLevel::Warning;
std::atomic<bool> g_consoleEnabled = true;
thread_local bool t_isNotifying = false;

void Print(const LogEntry& entry)
{
    constexpr std::array kLabels{"info", "warning", "error", "exception"};
    if (g_consoleEnabled && entry.level >= g_consoleLevel) {
        // The level's number is the index, so the labels must keep the enum's order: Warning is 1
        // and gives "warning".
        const std::string line = fmt::format("[{}] {}\n", kLabels.at(static_cast<size_t>(entry.level)), entry.message);
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

} // namespace

void Write(LogLevel level, std::string_view message)
{
    const LogEntry entry{level, message};
    Print(entry);
    // A true old value means an outer Write on this thread is notifying. That outer call clears
    // the flag, so this one must leave it set.
    if (std::exchange(t_isNotifying, true)) {
        return;
    }
    {
        const std::lock_guard lock(listeners().mutex);
        // Goes by index and reads the size anew, as a callback may add a listener and make the
        // vector reallocate.
        for (size_t i = 0; i < listeners().anyThread.size(); ++i) {
            Guard([&] { listeners().anyThread[i]->m_callback(entry); });
        }
    }
    if (Dispatcher::IsMainThread()) {
        listeners().mainThread.Raise(entry);
    }
    t_isNotifying = false;
}

void Exception(const std::exception& exception, std::string_view context)
{
    const std::string type = Types::ReadableName(typeid(exception));
    Write(LogLevel::Exception, fmt::format("{}{}{}: {}", context, context.empty() ? "" : ": ", type, exception.what()));
}

Event<const LogEntry&>& onMainThread()
{
    return listeners().mainThread;
}

Listener::Listener(std::function<void(const LogEntry&)> callback) : m_callback(std::move(callback))
{
    const std::lock_guard lock(listeners().mutex);
    listeners().anyThread.push_back(this);
}

Listener::~Listener()
{
    const std::lock_guard lock(listeners().mutex);
    std::erase(listeners().anyThread, this);
}

void SetConsoleLevel(LogLevel level)
{
    g_consoleLevel = level;
}

void SetConsoleEnabled(bool enabled)
{
    g_consoleEnabled = enabled;
}

} // namespace Engine::Log
