#include "support/engine/LogCapture.h"

#include <algorithm>

namespace Testing {

using namespace Engine;

LogCapture::LogCapture() : m_listener([this](const LogEntry& entry) { Add(entry.level, entry.message); })
{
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
                                 [text](const Entry& entry) { return entry.message.find(text) != text.npos; });
}

int LogCapture::Take(std::string_view text)
{
    const std::lock_guard lock(m_mutex);
    return std::erase_if(m_entries, [text](const Entry& entry) { return entry.message.find(text) != text.npos; });
}

std::vector<std::string> LogCapture::errors() const
{
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> messages;
    for (const Entry& entry : m_entries) {
        if (entry.level >= LogLevel::Error) {
            messages.push_back(entry.message);
        }
    }
    return messages;
}

void LogCapture::Clear()
{
    const std::lock_guard lock(m_mutex);
    m_entries.clear();
}

void LogCapture::Add(LogLevel level, std::string_view message)
{
    const std::lock_guard lock(m_mutex);
    m_entries.push_back({level, std::string(message)});
}

} // namespace Testing
