#include "journey/client/OtherThreads.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <map>
#include <string_view>
#include <thread>

namespace Journey {
namespace {

constexpr std::chrono::microseconds kPause(100);

std::chrono::nanoseconds lastWait{};

/// The threads of a process, looked at every frame. Their stat files stay open from one look to the next, and the
/// folder that lists them too: opening each file anew took more than half of an idle frame's time.
class Threads {
public:
    explicit Threads(pid_t process)
        : m_mainThread(process), m_folder(opendir(fmt::format("/proc/{}/task", process).c_str()))
    {}

    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;

    ~Threads()
    {
        for (const auto& [thread, file] : m_stats) {
            close(file);
        }
        if (m_folder) {
            closedir(m_folder);
        }
    }

    bool HasBusyWorker()
    {
        List();
        for (auto entry = m_stats.begin(); entry != m_stats.end();) {
            const std::optional<bool> busy = IsBusy(entry->second);
            if (!busy) {
                // The thread has ended; a new one that takes its number is opened anew at the next look.
                close(entry->second);
                entry = m_stats.erase(entry);
                continue;
            }
            if (*busy) {
                return true;
            }
            ++entry;
        }
        return false;
    }

private:
    /// Opens the stat file of each thread that began since the last look, and closes those of the threads that ended.
    void List()
    {
        if (!m_folder) {
            return;
        }
        std::map<pid_t, int> listed;
        rewinddir(m_folder);
        while (const dirent* entry = readdir(m_folder)) {
            const pid_t thread = static_cast<pid_t>(std::atoi(entry->d_name));
            if (thread <= 0 || thread == m_mainThread) {
                continue;
            }
            const auto kept = m_stats.find(thread);
            if (kept != m_stats.end()) {
                listed.insert(m_stats.extract(kept));
                continue;
            }
            const int file = openat(dirfd(m_folder), fmt::format("{}/stat", thread).c_str(), O_RDONLY | O_CLOEXEC);
            if (file >= 0) {
                listed.emplace(thread, file);
            }
        }
        for (const auto& [thread, file] : m_stats) {
            close(file);
        }
        m_stats = std::move(listed);
    }

    /// Nothing when the thread has ended. The line reads "<id> (<name>) <state> ...", where R is runnable and D is
    /// waiting for the disk.
    static std::optional<bool> IsBusy(int file)
    {
        char line[256];
        const ssize_t size = pread(file, line, sizeof(line), 0);
        if (size <= 0) {
            return std::nullopt;
        }
        const std::string_view read(line, static_cast<size_t>(size));
        return read.find(") R ") != std::string_view::npos || read.find(") D ") != std::string_view::npos;
    }

    pid_t m_mainThread;
    DIR* m_folder;
    std::map<pid_t, int> m_stats;
};

} // namespace

void WaitForOtherThreads(std::chrono::milliseconds limit)
{
    // The parent is the runner that started this process, and stays so while the channel to it is open.
    static Threads mine(getpid());
    static Threads parents(getppid());
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + limit;
    // This process is looked at again last, since the server may have just handed work back to it.
    while ((mine.HasBusyWorker() || parents.HasBusyWorker() || mine.HasBusyWorker()) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPause);
    }
    lastWait = std::chrono::steady_clock::now() - start;
}

std::chrono::nanoseconds LastWaitForOtherThreads()
{
    return lastWait;
}

} // namespace Journey
