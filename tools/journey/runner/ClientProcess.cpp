/*
 * Starts this same program as a child process and talks to it over a socket pair. Ask sends a
 * request and waits for its answer, while NextAnswer passes the log entries, refusals and windows
 * that arrive in between to the journey's records. The process id doubles as the state: it is
 * positive while there is a child to wait for, and Reap sets it back to 0.
 */
#include "journey/runner/ClientProcess.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

namespace Journey {

using namespace Engine;

namespace {

constexpr std::chrono::minutes kPatience(2);

} // namespace

ClientProcess::ClientProcess(ClientLog& log, SeenWindows& windows) : m_log(log), m_windows(windows)
{
    std::array<int, 2> ends{};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0) {
        throw std::system_error(errno, std::generic_category(), "no socket for the client");
    }
    m_channel.emplace(ends[0]);
    const Channel clientsEnd(ends[1]);

    // The client must not keep the servers' sockets open.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both ends are close-on-exec, but the duplicate made here is not, so the child keeps its end
    // at the agreed descriptor. The next action closes everything above that.
    posix_spawn_file_actions_adddup2(&actions, ends[1], Channel::kClientDescriptor);
    posix_spawn_file_actions_addclosefrom_np(&actions, Channel::kClientDescriptor + 1);

    std::string program = std::filesystem::read_symlink("/proc/self/exe");
    std::string argument = kArgument;
    const std::array<char*, 3> arguments{program.data(), argument.data(), nullptr};
    const int error = posix_spawn(&m_id, program.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), "the client did not start");
    }
}

ClientProcess::~ClientProcess()
{
    Kill();
}

Value ClientProcess::Ask(const Value& request)
{
    m_channel->Send(request);
    const std::optional<Value> answer = NextAnswer();
    if (!answer) {
        // No answer means that the channel has ended, so the exit status is the best explanation
        // there is. A clean exit is a failure here too, since a request was pending.
        throw std::runtime_error(Reap().value_or("the client has ended"));
    }
    if (const Value* failure = answer->Find("failure")) {
        throw std::runtime_error(failure->AsString());
    }
    return (*answer)["result"];
}

void ClientProcess::Quit()
{
    m_channel->Send(Value::Map{{"verb", "quit"}});
    // Reads until the channel ends, so that errors logged during the shutdown still reach the log.
    while (NextAnswer()) {
    }
    if (const std::optional<std::string> trouble = Reap()) {
        throw std::runtime_error(*trouble + " while it was quitting");
    }
}

std::optional<Value> ClientProcess::NextAnswer()
{
    try {
        std::optional<Value> message;
        while ((message = m_channel->Receive(kPatience))) {
            if (const Value* entry = message->Find("log")) {
                m_log.Add(entry->AsString(), (*message)["isError"].AsBool());
            } else if (const Value* refusal = message->Find("unsaidRefusal")) {
                m_log.AddUnsaidRefusal(refusal->AsString());
            } else if (const Value* window = message->Find("window")) {
                m_windows.Add(window->AsString(), (*message)["cause"].AsString());
            } else {
                break;
            }
        }
        return message;
    } catch (const std::runtime_error&) {
        // A client that stays silent beyond kPatience is killed here, so isRunning turns false and
        // failure reporting does not wait for it again.
        Kill();
        throw;
    }
}

std::optional<std::string> ClientProcess::Reap()
{
    int status = 0;
    if (isRunning()) {
        // The id is cleared as the wait begins: a second call skips the wait, keeps status 0 and
        // reports nothing.
        waitpid(std::exchange(m_id, 0), &status, 0);
    }
    if (WIFSIGNALED(status)) {
        return fmt::format("the client crashed ({})", strsignal(WTERMSIG(status)));
    }
    return status == 0 ? std::nullopt : std::optional(fmt::format("the client exited with {}", WEXITSTATUS(status)));
}

void ClientProcess::Kill()
{
    if (isRunning()) {
        kill(m_id, SIGKILL);
        Reap();
    }
}

} // namespace Journey
