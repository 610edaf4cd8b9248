#pragma once

#include "kit/base/logging/LogGroup.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace OrvenKit {

/// The folder of one run: a file for each log group, and the thread that writes them.
class LogWriter {
public:
    /// Creates the folder and describes the process in it. A failure goes to the engine's console.
    explicit LogWriter(std::string folder);
    /// Joins the thread, and writes what it left.
    ~LogWriter();

    /// An empty name means the default group.
    void Add(std::string_view groupName, std::string_view text);
    void Flush();

    std::string PathOf(std::string_view groupName, std::string_view suffix) const;

private:
    void CreateFolder() const;
    void WriteUntilExit();

    const std::string m_folder;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    /// Groups are only added, so one may be used after the lock is released.
    std::map<std::string, LogGroup, std::less<>> m_groups;
    /// One flush at a time.
    std::mutex m_flushMutex;
    bool m_hasWork = false;
    bool m_willExit = false;
    std::thread m_thread;
};

} // namespace OrvenKit
