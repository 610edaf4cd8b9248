#include "kit/base/logging/LogGroup.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "kit/base/Kit.h"
#include "kit/base/logging/EngineLog.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/base/runtime/threads/MainThread.h"
#include "kit/base/runtime/time/DateTime.h"

#include <sys/file.h>

#include <cerrno>
#include <system_error>

namespace OrvenKit {
namespace {

constexpr std::string_view kWrapMarker =
    "\n\n---------------------------\n>>> Log file out of range!\n---------------------------\n\n\n";
constexpr int64_t kTimeTextLifetime = 10 * DateTime::kTicksPerMillisecond;
constexpr int32_t kMaxReportedErrors = 10;
constexpr size_t kFirstRoom = 16 * 1024;
/// Only reached when the file cannot be opened or the disk has stalled; later entries are dropped.
constexpr size_t kMaxBacklog = 200'000;

} // namespace

LogGroup::LogGroup(std::string path) : m_path(std::move(path)), m_file(nullptr, std::fclose)
{
    // The text that waits and the one being written trade places at each write, so both start with room for the lines
    // that a burst of play logs between two writes.
    m_queue.reserve(kFirstRoom);
    m_writing.reserve(kFirstRoom);
    m_queueEnds.reserve(kFirstRoom / 64);
    m_writingEnds.reserve(kFirstRoom / 64);
}

void LogGroup::Add(std::string_view text)
{
    const bool counted = Utils::CheckForMainThread() && Application::profile().isPlaying;
    const std::lock_guard lock(m_queueMutex);
    if (m_queueEnds.size() < kMaxBacklog) {
        // "<backlog> time (frame:N)\ntext\n\n", the frame's part empty off the main thread or outside play.
        StringUtils::AppendFormatFast(m_queue, "<{0}> {1} ", m_queueEnds.size(), TimeText());
        if (counted) {
            StringUtils::AppendFormatFast(m_queue, "(frame:{0})", Time::frameCount());
        }
        m_queue.append("\n").append(text).append("\n\n");
        m_queueEnds.push_back(m_queue.size());
    }
}

void LogGroup::ToFile()
{
    const std::lock_guard fileLock(m_fileMutex);
    if (!CheckStream()) {
        return;
    }
    {
        const std::lock_guard queueLock(m_queueMutex);
        m_writing.swap(m_queue);
        m_writingEnds.swap(m_queueEnds);
    }
    size_t begin = 0;
    for (const size_t end : m_writingEnds) {
        Write(std::string_view(m_writing).substr(begin, end - begin));
        begin = end;
        if (m_position > kMaxFileSize) {
            WrapAround();
        }
    }
    if (std::fflush(m_file.get()) != 0) {
        Engine::Files::NoteWriteFailure(errno);
    }
    // A backlog that piled up while the file could not be written gives its room back.
    if (m_writing.capacity() > kKeptHeadSize) {
        m_writing = std::string();
        m_writingEnds = std::vector<size_t>();
    }
    m_writing.clear();
    m_writingEnds.clear();
}

bool LogGroup::IsInUse(const std::string& path)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "r+e"), std::fclose);
    return !file || flock(fileno(file.get()), LOCK_EX | LOCK_NB) != 0;
}

bool LogGroup::CheckStream()
{
    if (m_file) {
        return true;
    }
    m_file.reset(std::fopen(m_path.c_str(), "we"));
    if (m_file) {
        flock(fileno(m_file.get()), LOCK_SH | LOCK_NB);
        Write(kByteOrderMark);
        return true;
    }
    Engine::Files::NoteWriteFailure(errno);
    if (m_ioErrorCount < kMaxReportedErrors) {
        const std::system_error error(errno, std::generic_category(), m_path);
        ++m_ioErrorCount;
        const EngineUtils::DisableEngineLogToFile consoleOnly;
        Log::Error(m_path);
        Log::Exception(error);
    }
    return m_file != nullptr;
}

void LogGroup::Write(std::string_view text)
{
    const size_t written = std::fwrite(text.data(), 1, text.size(), m_file.get());
    m_position += static_cast<int64_t>(written);
    if (written < text.size()) {
        Engine::Files::NoteWriteFailure(errno);
    }
}

void LogGroup::WrapAround()
{
    std::fseek(m_file.get(), kKeptHeadSize, SEEK_SET);
    m_position = kKeptHeadSize;
    Write(kWrapMarker);
}

const std::string& LogGroup::TimeText()
{
    const DateTime now = DateTime::UtcNow();
    // A clock that is set back renews the text too, or the entries would keep an old time until it caught up.
    if (std::abs(now.ticks() - m_timeTextTicks) >= kTimeTextLifetime) {
        m_timeTextTicks = now.ticks();
        m_timeText.clear();
        now.ToLocalTime().AppendTo(m_timeText, "yyyy-MM-dd HH:mm:ss.ff");
    }
    return m_timeText;
}

} // namespace OrvenKit
