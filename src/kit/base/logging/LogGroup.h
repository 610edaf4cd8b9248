#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace OrvenKit {

/// One log file and the entries that wait for it. Any thread may add and any may write.
class LogGroup {
public:
    /// A file that passes `kMaxFileSize` goes on from `kKeptHeadSize`, so the beginning of a run is never lost.
    static constexpr int64_t kMaxFileSize = 10 * 1024 * 1024;
    static constexpr int64_t kKeptHeadSize = 1024 * 1024;
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

    explicit LogGroup(std::string path);

    /// Queues the text under a header of backlog, time and frame. Never waits for the disk.
    void Add(std::string_view text);
    /// Writes what is queued. While the file cannot be opened the entries stay queued.
    void ToFile();

    /// True while a group of any process has that file open.
    static bool IsInUse(const std::string& path);

private:
    bool CheckStream();
    void Write(std::string_view text);
    void WrapAround();
    const std::string& TimeText();

    const std::string m_path;

    /// The entries that wait, one after another in one text, and where each ends. The text, the ends and those
    /// being written keep their room, so that a line takes nothing from the heap once the group has held as many.
    std::mutex m_queueMutex;
    std::string m_queue;
    std::vector<size_t> m_queueEnds;
    int64_t m_timeTextTicks = 0;
    std::string m_timeText;

    std::mutex m_fileMutex;
    std::string m_writing;
    std::vector<size_t> m_writingEnds;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_file;
    int64_t m_position = 0;
    int32_t m_ioErrorCount = 0;
};

} // namespace OrvenKit
