#include "journey/client/OtherThreads.h"

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace Journey {
namespace {

constexpr std::chrono::microseconds kPause(100);

bool IsBusy(const std::filesystem::path& thread)
{
    // The line reads "<id> (<name>) <state> ...", where R is runnable and D is waiting for the disk.
    std::string line;
    std::getline(std::ifstream(thread / "stat"), line);
    return line.find(") R ") != std::string::npos || line.find(") D ") != std::string::npos;
}

bool HasBusyWorker(pid_t process)
{
    const std::string mainThread = std::to_string(process);
    std::error_code error;
    std::filesystem::directory_iterator thread(fmt::format("/proc/{}/task", process), error);
    for (; !error && thread != std::filesystem::directory_iterator(); thread.increment(error)) {
        if (thread->path().filename() != mainThread && IsBusy(thread->path())) {
            return true;
        }
    }
    return false;
}

} // namespace

void WaitForOtherThreads(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // This process is looked at again last, since the server may have just handed work back to it.
    while ((HasBusyWorker(getpid()) || HasBusyWorker(getppid()) || HasBusyWorker(getpid())) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPause);
    }
}

} // namespace Journey
