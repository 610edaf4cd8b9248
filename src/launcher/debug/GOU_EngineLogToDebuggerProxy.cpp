/*
 * Passes lines from two sources, the engine's log callback and the log file's hook, to the static
 * `sink` as level, text and flag. Attach and Detach keep both registrations in one record for the
 * whole process, guarded by a mutex, so all components share a single pair of handlers and
 * disabling one component detaches it for all. The handlers themselves do not take that mutex.
 */
#include "launcher/debug/GOU_EngineLogToDebuggerProxy.h"

#include "engine/core/types/Register.h"
#include "kit/base/runtime/threads/MainThread.h"

#include <mutex>
#include <optional>

namespace GOUtility {

using OrvenKit::LogFile;
using OrvenKit::LogType;
namespace EngineUtils = OrvenKit::EngineUtils;

ENGINE_REGISTER(GOU_EngineLogToDebuggerProxy) {}

namespace {

// None and an empty optional mean that the handler is not attached.
struct Attached {
    std::mutex mutex;
    EngineUtils::LogCallbackId engine = EngineUtils::LogCallbackId::None;
    std::optional<LogFile::HookId> file;
};

Attached& attached()
{
    static Attached instance;
    return instance;
}

void Tell(int32_t level, const std::string& text, bool toFile)
{
    // Without a sink the line is dropped.
    if (const auto& sink = GOU_EngineLogToDebuggerProxy::sink) {
        sink(level, text, toFile);
    }
}

// The caller holds the mutex. Each id is cleared as it is handed over, so a second call finds
// nothing to remove.
void RemoveBoth(Attached& handlers)
{
    if (handlers.engine != EngineUtils::LogCallbackId::None) {
        EngineUtils::RemoveLogCallback(std::exchange(handlers.engine, EngineUtils::LogCallbackId::None));
    }
    if (handlers.file) {
        OrvenKit::ULogFile::sharedInstance().RemoveLogHook(*std::exchange(handlers.file, std::nullopt));
    }
}

} // namespace

int32_t GOU_EngineLogToDebuggerProxy::LogTypeToLevel(LogType type)
{
    switch (type) {
    case LogType::Error:
        return 3;
    case LogType::Assert:
        return 2;
    case LogType::Warning:
        return 1;
    case LogType::Exception:
        return 4;
    // Log, and any value not named above.
    default:
        return 0;
    }
}

const EngineUtils::LogCallback& GOU_EngineLogToDebuggerProxy::logMessageReceivedThreaded()
{
    static const EngineUtils::LogCallback handler = [](std::string_view message, LogType type) {
        // While logging to the file is disabled, the engine's lines do not reach the debugger
        // either.
        if (!EngineUtils::LogToFileDisabled()) {
            Tell(LogTypeToLevel(type), std::string(message), EngineUtils::IsEngineToFileLogType(type));
        }
    };
    return handler;
}

const LogFile::Hook& GOU_EngineLogToDebuggerProxy::logFileReceived()
{
    static const LogFile::Hook handler = [](const LogFile::EngineLogArgs& entry) {
        // An exception with message "Load failed", what() "bad header" and trace "at Boot" becomes
        // three lines in that order, at level 4. Plain Log entries go without their trace.
        std::string text = entry.message;
        if (entry.type == LogType::Exception && entry.exception) {
            text = text.empty() ? entry.exception->what() : text + "\n" + entry.exception->what();
        }
        if (entry.type != LogType::Log && !entry.stackTrace.empty()) {
            text += "\n" + entry.stackTrace;
        }
        Tell(LogTypeToLevel(entry.type), text, true);
    };
    return handler;
}

void GOU_EngineLogToDebuggerProxy::Attach()
{
    OrvenKit::Utils::SaveMainThreadId();
    Attached& handlers = attached();
    const std::lock_guard lock(handlers.mutex);
    // Removing first keeps a repeated Attach from registering the handlers twice, which would
    // double each line.
    RemoveBoth(handlers);
    handlers.engine = EngineUtils::AddLogCallbackThreaded(logMessageReceivedThreaded());
    handlers.file = OrvenKit::ULogFile::sharedInstance().AddLogHook(logFileReceived());
}

void GOU_EngineLogToDebuggerProxy::Detach()
{
    OrvenKit::Utils::SaveMainThreadId();
    Attached& handlers = attached();
    const std::lock_guard lock(handlers.mutex);
    RemoveBoth(handlers);
}

} // namespace GOUtility
