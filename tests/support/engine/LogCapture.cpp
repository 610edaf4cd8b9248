/*
 * Gathers log messages into one growing string, with a list of entries that hold each message's
 * level, start and length. The listener feeds Add, and the queries cut messages back out through
 * MessageOf under the same mutex.
 */
#include "support/engine/LogCapture.h"

#include <algorithm>

namespace Testing {

using namespace Engine;

namespace {

/// Room for what a whole battle of the benchmark logs, taken once.
constexpr size_t kTextRoom = 256 * 1024;
constexpr size_t kEntriesRoom = 2048;

} // namespace

// The listener is the last member, so the mutex, text and entries exist before it can call Add.
LogCapture::LogCapture() : m_listener([this](const LogEntry& entry) { Add(entry.level, entry.message); })
{
    m_text.reserve(kTextRoom);
    m_entries.reserve(kEntriesRoom);
    Log::SetConsoleEnabled(false);
}

LogCapture::~LogCapture()
{
    Log::SetConsoleEnabled(true);
}

int LogCapture::Count(std::string_view text) const
{
    const std::lock_guard lock(m_mutex);
    return std::ranges::count_if(m_entries,
                                 [&](const Entry& entry) { return MessageOf(entry).find(text) != text.npos; });
}

int LogCapture::Take(std::string_view text)
{
    const std::lock_guard lock(m_mutex);
    // Only the entries go. Their text stays, so the other entries' offsets and earlier marks still
    // hold.
    return std::erase_if(m_entries, [&](const Entry& entry) { return MessageOf(entry).find(text) != text.npos; });
}

size_t LogCapture::Mark() const
{
    const std::lock_guard lock(m_mutex);
    return m_text.size();
}

std::vector<std::string> LogCapture::Since(size_t mark, std::string_view text) const
{
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> messages;
    for (const Entry& entry : m_entries) {
        if (entry.begin >= mark && MessageOf(entry).find(text) != text.npos) {
            messages.emplace_back(MessageOf(entry));
        }
    }
    return messages;
}

std::vector<std::string> LogCapture::errors() const
{
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> messages;
    for (const Entry& entry : m_entries) {
        if (entry.level >= LogLevel::Error) {
            messages.emplace_back(MessageOf(entry));
        }
    }
    return messages;
}

void LogCapture::Clear()
{
    const std::lock_guard lock(m_mutex);
    m_entries.clear();
    // Offsets restart at 0, so a mark does not outlive this call.
    m_text.clear();
}

void LogCapture::Add(LogLevel level, std::string_view message)
{
    const std::lock_guard lock(m_mutex);
    // The entry goes in before the text grows: after "ab" and "cde" the next message begins at 5.
    m_entries.push_back({level, m_text.size(), message.size()});
    m_text.append(message);
}

// The caller holds the mutex, since an append may move the text under the view.
std::string_view LogCapture::MessageOf(const Entry& entry) const
{
    return std::string_view(m_text).substr(entry.begin, entry.size);
}

} // namespace Testing
