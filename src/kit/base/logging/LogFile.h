#pragma once

#include "kit/base/Kit.h"
#include "kit/base/logging/LogType.h"
#include "kit/base/runtime/text/ColorIndex.h"
#include "kit/base/runtime/text/Format.h"

#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OrvenKit {

class LogWriter;

/// The application's log, reached as `ULogFile::sharedInstance()`. Any thread may log, and no call throws.
///
/// Each logging call takes either one value of any printable type, which is written as it is, or a format and its
/// arguments (see Format.h). A group name sends the entry to that group's own file; "@Net" instead tags it "[Net] " in
/// the default file. Entries are echoed to the engine's console in debug mode, and whenever no log folder is open.
class LogFile {
public:
    /// Goes in front of the entries of the thread that sets it; see `ULogFile::Title`.
    struct LogTitle {
        ColorIndex color = ColorIndex::Default;
        std::string type;
        std::string userdata;
        std::string owner;
        std::string desc;
        std::string version;
    };

    /// One entry, as the hooks see it.
    struct EngineLogArgs {
        LogType type = LogType::Log;
        /// Without the call stack.
        std::string message;
        std::string stackTrace;
        /// Valid during the call only.
        const std::exception* exception = nullptr;
        bool uncaught = false;
        std::optional<LogTitle> title;
        /// Not 0 for an entry that was forwarded from the engine's log.
        int32_t fromEngineCallback = 0;
    };

    using Hook = std::function<void(const EngineLogArgs&)>;
    using HookId = uint64_t;

    // Always inlined, so that a call stack begins at the code that logs.
    [[gnu::always_inline]] void Log(const auto&... message) { Write(LogType::Log, {}, {message...}); }
    [[gnu::always_inline]] void LogWarning(const auto&... message) { Write(LogType::Warning, {}, {message...}); }
    [[gnu::always_inline]] void LogError(const auto&... message) { Write(LogType::Error, {}, {message...}); }
    [[gnu::always_inline]] void LogException(const std::exception& e) { GLogException({}, e); }

    [[gnu::always_inline]] void GLog(std::string_view group, const auto&... message)
    {
        Write(LogType::Log, group, {message...});
    }
    [[gnu::always_inline]] void GLogWarning(std::string_view group, const auto&... message)
    {
        Write(LogType::Warning, group, {message...});
    }
    [[gnu::always_inline]] void GLogError(std::string_view group, const auto&... message)
    {
        Write(LogType::Error, group, {message...});
    }
    void GLogException(std::string_view group, const std::exception& e);

    /// Queues finished text, after showing `args` to the hooks when it is given and `notify` is set.
    void RawLog(std::string_view text, std::string_view group, const EngineLogArgs* args, bool notify);

    /// Puts the calling thread's title and the group's tag before `source`. A name that became a tag is cleared.
    static std::string AppendLogInfo(std::string_view& groupName, std::string source);
    static const std::optional<LogTitle>& curLogTitle();

    /// A hook runs on the logging thread, before the entry is queued. Hooks end with the run.
    HookId AddLogHook(Hook hook);
    void RemoveLogHook(HookId id);

    /// The levels whose entries carry a call stack on the calling thread: bit `1 << type` for each.
    static int32_t stackTraceEnableMask();
    /// Returns the previous mask.
    static int32_t SetStackTraceEnableMask(int32_t mask);
    static int32_t SetStackTraceEnableMask(int32_t mask, LogType type, bool enable);
    static bool CheckStackTraceEnabled(LogType type);

    /// Clears expired logs and starts writing into a new folder under `ROOT`, until the engine's run ends.
    void Open();
    /// Writes everything that is queued, on the calling thread.
    void Flush();
    /// Writes what is queued and closes the files. Nothing more is logged in this run.
    void Exit();

    static std::string ROOT();
    /// The present time as the name of a run's folder.
    static std::string GetFormatedTimeText();
    /// A group's file in this run's folder; empty while none is open.
    std::string GetLogFilePath(std::string_view groupName = {}, std::string_view suffix = {}) const;
    /// Removes the folders of runs older than seven days, unless a file in them is in use.
    static void ClearOldLogs();

private:
    struct Run;
    using Hooks = std::vector<std::pair<HookId, Hook>>;

    /// An entry whose texts keep their room from one call to the next, lent to one call at a time, with room from the
    /// start for a line of the usual length.
    struct KeptEntry {
        KeptEntry();

        EngineLogArgs entry;
        std::string format;
        std::atomic<bool> lent = false;
    };
    /// The first serves nearly every call; the others a call made meanwhile on another thread, or by a hook or by a
    /// value's text while one is lent.
    static constexpr size_t kKeptEntries = 4;

    void Write(LogType type, std::string_view group, FormatArgs message);
    void Write(EngineLogArgs& entry, std::string& format, std::string_view group, FormatArgs message);
    void Post(std::string_view group, EngineLogArgs& entry);
    /// `AppendLogInfo` in place, within the text's room.
    static void PrefixLogInfo(std::string_view& groupName, std::string& text);
    void Echo(const EngineLogArgs& entry) const;
    void Notify(const EngineLogArgs& entry) const;
    void EndRun();
    std::shared_ptr<LogWriter> writer() const;

    std::atomic<bool> m_enable = true;
    std::array<KeptEntry, kKeptEntries> m_kept;
    mutable std::mutex m_mutex;
    std::shared_ptr<LogWriter> m_writer;
    /// Replaced whole on each change, so that a notification walks a list that stays as it is.
    std::shared_ptr<const Hooks> m_hooks;
    HookId m_lastHookId = 0;
};

namespace ULogFile {

LogFile& sharedInstance();

/// Sets the calling thread's title until the scope ends. With an empty type it changes nothing.
class LogTitleScope {
public:
    explicit LogTitleScope(LogFile::LogTitle title);
    LogTitleScope(const LogTitleScope&) = delete;
    LogTitleScope& operator=(const LogTitleScope&) = delete;
    ~LogTitleScope();

private:
    bool m_valid;
    std::optional<LogFile::LogTitle> m_oldValue;
};

/// A title that shows only in debug mode, unless it is vital.
[[nodiscard]] LogTitleScope Title(std::string type, std::string owner = {}, std::string desc = {},
                                  std::string version = {}, std::string userdata = {},
                                  ColorIndex color = ColorIndex::Default, bool vital = false);

/// Sets the calling thread's stack-trace mask until the scope ends; 0 keeps call stacks out of the log.
class EnableStackTraceScope {
public:
    explicit EnableStackTraceScope(int32_t mask) : m_oldMask(LogFile::SetStackTraceEnableMask(mask)) {}
    EnableStackTraceScope(const EnableStackTraceScope&) = delete;
    EnableStackTraceScope& operator=(const EnableStackTraceScope&) = delete;
    ~EnableStackTraceScope() { LogFile::SetStackTraceEnableMask(m_oldMask); }

private:
    int32_t m_oldMask;
};

} // namespace ULogFile

namespace Utils {

/// Calls `action`, unless it is an empty function, and writes what it throws to the log. False when it threw.
template <class Action, class... Args>
bool PCall(Action&& action, Args&&... args)
{
    if constexpr (requires { action.operator bool(); } || std::is_pointer_v<std::remove_reference_t<Action>>) {
        if (!action) {
            return true;
        }
    }
    try {
        action(std::forward<Args>(args)...);
        return true;
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
        return false;
    }
}

} // namespace Utils
} // namespace OrvenKit
