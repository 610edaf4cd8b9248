/*
 * Turns a log call into text and hands it to the engine's log, the hooks and the log files. Write
 * formats the message into a reusable entry, Post adds the prefix, the echo and the stack trace,
 * and RawLog notifies the hooks before it gives the text to the writer. The title and the stack
 * trace mask belong to the thread, while the writer and the hooks are shared: both are taken out
 * under the mutex and used after it is released.
 */
#include "kit/base/logging/LogFile.h"

#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "kit/base/logging/EngineLog.h"
#include "kit/base/logging/LogWriter.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/text/ColorHelper.h"

#include <utility>

namespace OrvenKit {
namespace {

/// `Post` and the function that called it.
constexpr int32_t kOwnFrames = 2;
/// What a kept entry's texts hold from the start: a line of the usual length, with its time and frame in front.
constexpr size_t kKeptRoom = 256;

thread_local std::optional<LogFile::LogTitle> t_title;
thread_local int32_t t_stackTraceMask =
    BitOf(LogType::Error) | BitOf(LogType::Assert) | BitOf(LogType::Warning) | BitOf(LogType::Exception);

std::string Enclosed(std::string_view open, const std::string& text, std::string_view close)
{
    return text.empty() ? "" : StringUtils::Format("{0}{1}{2}", open, text, close);
}

std::string TitleText(const LogFile::LogTitle& title)
{
    // Empty parts vanish together with their brackets. Type T, owner A, version 2 and description
    // d, without color or userdata, give [T]{<A>(2)"d"} and a line feed; type T alone gives [T] on
    // the message's own line.
    const std::string details =
        Enclosed("<", title.owner, ">") + Enclosed("(", title.version, ")") + Enclosed("\"", title.desc, "\"");
    std::string text = Enclosed("{", details, "}");
    if (title.color != ColorIndex::Default) {
        text = ColorHelper::GetColorHTML(title.color) + text + "</color>";
    }
    text = StringUtils::Format(title.userdata.empty() ? "[{0}]{2}" : R"(<a type="{0}" userdata="{1}">{2}</a>)",
                               title.type, title.userdata, text);
    return details.empty() ? text : text + '\n';
}

} // namespace

LogFile::KeptEntry::KeptEntry()
{
    entry.message.reserve(kKeptRoom);
    format.reserve(kKeptRoom);
}

/// Ties the open files and the hooks to the engine's run.
struct LogFile::Run {
    ~Run() { ULogFile::sharedInstance().EndRun(); }
};

[[gnu::noinline]] void LogFile::Write(LogType type, std::string_view group, FormatArgs message)
{
    if (!m_enable) {
        return;
    }
    // Each kept entry serves one call at a time: a call that finds them all lent takes an entry of its own.
    for (KeptEntry& kept : m_kept) {
        // The exchange tests and claims in one step, so two threads can't get the same entry.
        // Acquire pairs with the release in Return, which makes the previous user's writes
        // visible.
        if (kept.lent.exchange(true, std::memory_order_acquire)) {
            continue;
        }
        struct Return {
            std::atomic<bool>& lent;
            // A destructor gives the entry back even when formatting or posting throws.
            ~Return() { lent.store(false, std::memory_order_release); }
        } giveBack{kept.lent};
        EngineLogArgs& entry = kept.entry;
        entry.type = type;
        // Post sets a trace only for some types, so one left from the last use would otherwise
        // reach the hooks.
        entry.stackTrace.clear();
        Write(entry, kept.format, group, message);
        return;
    }
    EngineLogArgs entry;
    std::string format;
    entry.type = type;
    Write(entry, format, group, message);
}

// Inlined, so that `Post` is still called from the logging call's own frame.
[[gnu::always_inline]] inline void LogFile::Write(EngineLogArgs& entry, std::string& format, std::string_view group,
                                                  FormatArgs message)
{
    StringUtils::FormatMessageInto(entry.message, format, message);
    Post(group, entry);
}

[[gnu::noinline]] void LogFile::GLogException(std::string_view group, const std::exception& e)
{
    if (m_enable) {
        EngineLogArgs entry;
        entry.type = LogType::Exception;
        entry.message = StringUtils::ToString(e);
        // Points to the caller's exception, so a hook must not keep the pointer after it returns.
        // The local entry also leaves no such pointer behind in m_kept.
        entry.exception = &e;
        Post(group, entry);
    }
}

[[gnu::noinline]] void LogFile::Post(std::string_view group, EngineLogArgs& entry)
{
    // Comes first, since it may clear the group that RawLog receives below.
    PrefixLogInfo(group, entry.message);
    entry.title = t_title;
    if (UDebug::enabled() || !writer()) {
        Echo(entry);
    }
    // Plain messages get no trace, whatever the mask says.
    if (entry.type == LogType::Log || !CheckStackTraceEnabled(entry.type)) {
        RawLog(entry.message, group, &entry, true);
        return;
    }
    // Skips three frames: GetCallStack, Post, and Write or GLogException. Inlining one of these,
    // or adding a call between them, would shift where the trace starts.
    entry.stackTrace = UDebug::GetCallStack(1 + kOwnFrames);
    RawLog(entry.message + '\n' + entry.stackTrace, group, &entry, true);
}

void LogFile::Echo(const EngineLogArgs& entry) const
{
    // Without this, an echoed error would come back through the engine's log callback and be
    // written to the file a second time.
    const EngineUtils::DisableEngineLogToFile consoleOnly;
    if (entry.type == LogType::Log) {
        UDebug::Print(entry.message);
    } else {
        Engine::Log::Write(LevelOf(entry.type), entry.message);
    }
}

void LogFile::RawLog(std::string_view text, std::string_view group, const EngineLogArgs* args, bool notify)
{
    if (!m_enable) {
        return;
    }
    if (notify && args != nullptr) {
        Notify(*args);
    }
    // The local shared pointer keeps the writer alive even if another thread closes the log now.
    if (const std::shared_ptr<LogWriter> files = writer()) {
        files->Add(group, text);
    }
}

void LogFile::Notify(const EngineLogArgs& entry) const
{
    std::unique_lock lock(m_mutex);
    // The list is immutable and the lock is released before the calls, so a hook may log, or add
    // and remove hooks, without a deadlock. Such changes apply from the next message.
    const std::shared_ptr<const Hooks> hooks = m_hooks;
    lock.unlock();
    try {
        for (size_t i = 0; hooks && i < hooks->size(); ++i) {
            (*hooks)[i].second(entry);
        }
    } catch (const std::exception&) {
        // Logging the failure would call the same hook again.
    }
}

std::string LogFile::AppendLogInfo(std::string_view& groupName, std::string source)
{
    PrefixLogInfo(groupName, source);
    return source;
}

void LogFile::PrefixLogInfo(std::string_view& groupName, std::string& text)
{
    // Group @net with text "up" gives "[net] up" and an empty group. A lone @ remains an ordinary
    // group name.
    if (groupName.size() > 1 && groupName.front() == '@') {
        const std::string_view tag = groupName.substr(1);
        text.insert(0, "] ").insert(0, tag).insert(0, "[");
        groupName = {};
    }
    if (t_title) {
        // Inserted last, so the title stands before the tag.
        text.insert(0, TitleText(*t_title));
    }
}

const std::optional<LogFile::LogTitle>& LogFile::curLogTitle()
{
    return t_title;
}

LogFile::HookId LogFile::AddLogHook(Hook hook)
{
    Service<Run>();
    const std::lock_guard lock(m_mutex);
    // Changes a copy and then swaps it in, because Notify may be reading the current list without
    // the lock.
    Hooks hooks = m_hooks ? *m_hooks : Hooks();
    hooks.emplace_back(++m_lastHookId, std::move(hook));
    m_hooks = std::make_shared<const Hooks>(std::move(hooks));
    return m_lastHookId;
}

void LogFile::RemoveLogHook(HookId id)
{
    const std::lock_guard lock(m_mutex);
    Hooks hooks = m_hooks ? *m_hooks : Hooks();
    std::erase_if(hooks, [id](const auto& hook) { return hook.first == id; });
    m_hooks = std::make_shared<const Hooks>(std::move(hooks));
}

int32_t LogFile::stackTraceEnableMask()
{
    return t_stackTraceMask;
}

int32_t LogFile::SetStackTraceEnableMask(int32_t mask)
{
    // Returns the previous mask, so the caller can restore it.
    return std::exchange(t_stackTraceMask, mask);
}

int32_t LogFile::SetStackTraceEnableMask(int32_t mask, LogType type, bool enable)
{
    // Only computes a mask; it takes effect when passed to the overload above.
    return enable ? mask | BitOf(type) : mask & ~BitOf(type);
}

bool LogFile::CheckStackTraceEnabled(LogType type)
{
    return (t_stackTraceMask & BitOf(type)) != 0;
}

void LogFile::Open()
{
    Service<Run>();
    if (writer()) {
        return;
    }
    const EngineUtils::DisableEngineLogToFile consoleOnly;
    ClearOldLogs();
    // Built before the lock is taken, because anything logged during construction calls writer(),
    // which needs the same mutex.
    auto files = std::make_shared<LogWriter>(ROOT() + '/' + GetFormatedTimeText());
    const std::lock_guard lock(m_mutex);
    m_writer = std::move(files);
}

void LogFile::Flush()
{
    if (const std::shared_ptr<LogWriter> files = writer()) {
        files->Flush();
    }
}

void LogFile::Exit()
{
    Service<Run>();
    m_enable = false;
    std::unique_lock lock(m_mutex);
    // Declared outside the locked section, so the writer is released after the unlock. If another
    // thread is still using it, it lasts until that thread lets go.
    const std::shared_ptr<LogWriter> closing = std::move(m_writer);
    lock.unlock();
}

void LogFile::EndRun()
{
    std::unique_lock lock(m_mutex);
    const std::shared_ptr<LogWriter> closing = std::move(m_writer);
    const std::shared_ptr<const Hooks> hooks = std::move(m_hooks);
    // Undoes Exit, so that the next run can log again.
    m_enable = true;
    lock.unlock();
}

std::string LogFile::GetLogFilePath(std::string_view groupName, std::string_view suffix) const
{
    const std::shared_ptr<LogWriter> files = writer();
    return files ? files->PathOf(groupName, suffix) : "";
}

std::shared_ptr<LogWriter> LogFile::writer() const
{
    const std::lock_guard lock(m_mutex);
    return m_writer;
}

LogFile& ULogFile::sharedInstance()
{
    static LogFile instance;
    return instance;
}

ULogFile::LogTitleScope::LogTitleScope(LogFile::LogTitle title) : m_valid(!title.type.empty())
{
    if (m_valid) {
        // The old title is kept for the destructor, so scopes nest. They must end in reverse
        // order, on the thread that opened them.
        m_oldValue = std::exchange(t_title, std::move(title));
    }
}

ULogFile::LogTitleScope::~LogTitleScope()
{
    if (m_valid) {
        t_title = std::move(m_oldValue);
    }
}

ULogFile::LogTitleScope ULogFile::Title(std::string type, std::string owner, std::string desc, std::string version,
                                        std::string userdata, ColorIndex color, bool vital)
{
    if (!vital && !UDebug::enabled()) {
        // The empty type makes a scope that leaves the current title alone.
        return LogTitleScope({});
    }
    return LogTitleScope(
        {color, std::move(type), std::move(userdata), std::move(owner), std::move(desc), std::move(version)});
}

} // namespace OrvenKit
