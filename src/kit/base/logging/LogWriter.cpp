/*
 * Takes log entries from any thread and gets them onto the disk from a thread of its own. `Add`
 * queues the text in its group and wakes that thread, which calls `Flush` to write group after
 * group. `m_mutex` guards the map and the two flags and is released during disk work, so logging
 * goes on meanwhile. `m_flushMutex` is taken before `m_mutex`, and that order must stay.
 */
#include "kit/base/logging/LogWriter.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "kit/base/logging/UDebug.h"

#include <sys/utsname.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace OrvenKit {
namespace {

namespace fs = std::filesystem;

std::string_view OrDefault(std::string_view groupName)
{
    return groupName.empty() ? "default" : groupName;
}

std::string CommandLine()
{
    // The kernel ends each argument with a null byte: "game\0-log\0" becomes "game -log", the
    // empty piece after the last null being dropped.
    std::ifstream file("/proc/self/cmdline");
    const std::string arguments(std::istreambuf_iterator<char>(file), {});
    return Text::Join(Text::Split(arguments, '\0', Text::EmptyPieces::Drop), " ");
}

std::string DescribeProcess()
{
    utsname system{};
    uname(&system);
    const bool is64BitProcess = sizeof(void*) == sizeof(uint64_t);
    // A 64-bit process proves a 64-bit system; a 32-bit one has to ask the machine's name, so on
    // "x86_64" it reports True for the system and False for itself.
    return StringUtils::Format("Environment.CommandLine: {0}\n"
                               "Environment.CurrentDirectory: {1}\n"
                               "Environment.SystemDirectory: \n"
                               "Environment.OSVersion: {2} {3}\n"
                               "Environment.MachineName: {4}\n"
                               "Environment.Is64BitOperatingSystem: {5}\n"
                               "Environment.Is64BitProcess: {6}\n\n{7}",
                               CommandLine(), fs::current_path().string(), system.sysname, system.release,
                               system.nodename, is64BitProcess || Text::Contains(system.machine, "64"), is64BitProcess,
                               UDebug::GetCallStack(2));
}

} // namespace

LogWriter::LogWriter(std::string folder) : m_folder(std::move(folder))
{
    Log::Info("LogPath: " + m_folder);
    Guard([this] { CreateFolder(); });
    Log::Info("Create file logger with thread.");
    // Started last, once the folder has been attempted and every member the loop uses is built.
    m_thread = std::thread(&LogWriter::WriteUntilExit, this);
}

LogWriter::~LogWriter()
{
    {
        // Set under the lock, or the thread could test the flag, miss the notification and then
        // sleep, and `join` would never return.
        const std::lock_guard lock(m_mutex);
        m_willExit = true;
    }
    m_wake.notify_one();
    m_thread.join();
    // The loop leaves on `m_willExit` without looking at `m_hasWork`, so entries may still be
    // queued here.
    Flush();
    for (const auto& [name, group] : m_groups) {
        UDebug::Print("Logger [{0}] has exited.", name);
    }
}

void LogWriter::Add(std::string_view groupName, std::string_view text)
{
    groupName = OrDefault(groupName);
    {
        const std::lock_guard lock(m_mutex);
        auto group = m_groups.find(groupName);
        if (group == m_groups.end()) {
            // Built in place, since a group holds mutexes and cannot be moved.
            group = m_groups.try_emplace(std::string(groupName), PathOf(groupName, {})).first;
        }
        group->second.Add(text);
        m_hasWork = true;
    }
    m_wake.notify_one();
}

void LogWriter::Flush()
{
    // The groups are walked where they lie, the lock held only to step from one to the next, so that a flush after a
    // new group takes nothing from the heap on the writing thread, at whatever moment it runs: a list of them grew
    // there. A group added meanwhile leaves every other where it was, and is written now or at the next flush.
    const std::lock_guard flushing(m_flushMutex);
    std::unique_lock lock(m_mutex);
    for (auto group = m_groups.begin(); group != m_groups.end(); ++group) {
        LogGroup& writing = group->second;
        lock.unlock();
        writing.ToFile();
        lock.lock();
    }
}

std::string LogWriter::PathOf(std::string_view groupName, std::string_view suffix) const
{
    // An empty name with the suffix "-2" gives "<folder>/default-2.txt". Only the constant folder
    // is read, so no lock is needed.
    return StringUtils::Format("{0}/{1}{2}.txt", m_folder, OrDefault(groupName), suffix);
}

void LogWriter::CreateFolder() const
{
    const fs::path root = fs::path(m_folder).parent_path();
    if (fs::create_directories(root)) {
        Log::Info(StringUtils::Format("Create Directory: '{0}'", root.string()));
    }
    fs::create_directory(m_folder);

    Engine::Files::WriteAtomically(m_folder + "/LogCreateInfo.txt",
                                   Engine::AsBytes(std::string(LogGroup::kByteOrderMark) + DescribeProcess()));
}

void LogWriter::WriteUntilExit()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_hasWork || m_willExit; });
        if (m_willExit) {
            return;
        }
        // Cleared before the flush, so that an entry added during it sets the flag again and gets
        // another round. Cleared afterwards, it could leave that entry waiting for the next `Add`.
        m_hasWork = false;
        lock.unlock();
        Flush();
        lock.lock();
    }
}

} // namespace OrvenKit
