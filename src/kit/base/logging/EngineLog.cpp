/*
 * Listens to the engine's log and passes each message to the registered callbacks, then copies
 * errors and exceptions into the log file with a stack trace. One Relay holds the callbacks and
 * the listener. A counter on each thread suppresses the copying, but not the callbacks.
 * CheckEngineAPICall builds on this by registering a temporary callback around an action.
 */
#include "kit/base/logging/EngineLog.h"

#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/threads/MainThread.h"

#include <mutex>
#include <vector>

Engine::LogLevel OrvenKit::LevelOf(LogType type)
{
    switch (type) {
    case LogType::Log:
        return LogLevel::Info;
    case LogType::Warning:
        return LogLevel::Warning;
    case LogType::Exception:
        return LogLevel::Exception;
    // Assert has no level of its own: it becomes Error here, and TypeOfLevel turns it back into
    // Error, not Assert.
    default:
        return LogLevel::Error;
    }
}

namespace OrvenKit::EngineUtils {
namespace {

constexpr int32_t kFromThreadedCallback = 2;

// A count, not a flag, so that nested scopes on one thread work: copying resumes when the
// outermost one ends.
thread_local int32_t t_disableEngineLogToFile = 0;

LogType TypeOfLevel(LogLevel level)
{
    switch (level) {
    case LogLevel::Warning:
        return LogType::Warning;
    case LogLevel::Error:
        return LogType::Error;
    case LogLevel::Exception:
        return LogType::Exception;
    default:
        return LogType::Log;
    }
}

void PostToFileLogger(std::string_view condition, LogType type)
{
    LogFile::EngineLogArgs entry;
    entry.type = type;
    entry.message = condition;
    // Still on the thread that logged, so this is the stack of the code that wrote the message.
    entry.stackTrace = UDebug::GetCallStack();
    entry.uncaught = type == LogType::Exception;
    entry.fromEngineCallback = kFromThreadedCallback;

    const std::string work = FunctionCallStack::sharedInstance().Dump(true);
    const std::string text = entry.message + '\n' + (work.empty() ? "" : work + '\n') + entry.stackTrace;
    ULogFile::sharedInstance().RawLog(text, {}, &entry, true);
    if (!work.empty()) {
        const DisableEngineLogToFile consoleOnly;
        Log::Warning("<Extra stacktrace for below error>: " + work);
    }
}

class Relay {
public:
    LogCallbackId Add(LogCallback callback, bool threaded)
    {
        const std::lock_guard lock(m_mutex);
        // The first id is 1, so LogCallbackId::None never names a callback.
        m_callbacks.push_back({LogCallbackId{++m_lastId}, threaded, std::move(callback)});
        return m_callbacks.back().id;
    }

    void Remove(LogCallbackId id)
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_callbacks, [id](const Entry& entry) { return entry.id == id; });
    }

    bool hasCallbacks() const { return !Snapshot().empty(); }

private:
    struct Entry {
        LogCallbackId id;
        bool threaded;
        LogCallback callback;
    };

    std::vector<Entry> Snapshot() const
    {
        // Hear calls the callbacks from this copy with the mutex released, so a callback may add
        // or remove callbacks without a deadlock. A threaded callback can therefore still run once
        // after its removal, if another thread took its copy earlier.
        const std::lock_guard lock(m_mutex);
        return m_callbacks;
    }

    void Hear(std::string_view condition, LogType type) const
    {
        for (const Entry& entry : Snapshot()) {
            try {
                if (entry.threaded || Utils::CheckForMainThread()) {
                    entry.callback(condition, type);
                }
            } catch (const std::exception&) {
                // Logging the failure could call the same callback again.
            }
        }
        // The file copy comes after the callbacks and happens even if one of them threw a
        // std::exception.
        if (IsEngineToFileLogType(type) && !LogToFileDisabled()) {
            PostToFileLogger(condition, type);
        }
    }

    mutable std::mutex m_mutex;
    std::vector<Entry> m_callbacks;
    uint64_t m_lastId = 0;
    // Declared last, so that it starts listening when the mutex and the list exist, and stops
    // before they are destroyed.
    Log::Listener m_listener{[this](const LogEntry& entry) { Hear(entry.message, TypeOfLevel(entry.level)); }};
};

} // namespace

void RegisterLogCallback()
{
    Service<Relay>();
}

LogCallbackId AddLogCallback(LogCallback callback)
{
    return Service<Relay>().Add(std::move(callback), false);
}

LogCallbackId AddLogCallbackThreaded(LogCallback callback)
{
    return Service<Relay>().Add(std::move(callback), true);
}

void RemoveLogCallback(LogCallbackId id)
{
    // Looks the relay up without demanding one: if there is none, there is nothing to remove.
    if (Relay* relay = FindService<Relay>()) {
        relay->Remove(id);
    }
}

bool DoesUserLogCallbackExist()
{
    const Relay* relay = FindService<Relay>();
    return relay != nullptr && relay->hasCallbacks();
}

DisableEngineLogToFile::DisableEngineLogToFile()
{
    ++t_disableEngineLogToFile;
}

DisableEngineLogToFile::~DisableEngineLogToFile()
{
    --t_disableEngineLogToFile;
}

bool LogToFileDisabled()
{
    return t_disableEngineLogToFile > 0;
}

bool IsEngineToFileLogType(LogType type)
{
    return type == LogType::Error || type == LogType::Assert || type == LogType::Exception;
}

bool CheckEngineAPICall(const std::function<void()>& action, int32_t logTypeMask)
{
    if (!action) {
        return true;
    }
    bool failed = false;
    // Not a threaded callback, so errors that other threads log meanwhile don't count as failures.
    // It refers to this function's locals, so every way out below must remove it first.
    const LogCallbackId watcher = AddLogCallback([&](std::string_view condition, LogType type) {
        // Independent of the mask, which only selects what is copied.
        failed |= IsEngineToFileLogType(type);
        if ((logTypeMask & BitOf(type)) != 0) {
            ULogFile::sharedInstance().Log(condition);
        }
    });
    try {
        action();
    } catch (const std::exception& error) {
        RemoveLogCallback(watcher);
        if ((logTypeMask & BitOf(LogType::Exception)) != 0) {
            ULogFile::sharedInstance().LogException(error);
        }
        return false;
    } catch (...) {
        RemoveLogCallback(watcher);
        // Anything not derived from std::exception is passed on to the caller.
        throw;
    }
    RemoveLogCallback(watcher);
    return !failed;
}

} // namespace OrvenKit::EngineUtils
