#pragma once

#include "journey/Channel.h"
#include "journey/runner/ClientLog.h"
#include "journey/runner/SeenWindows.h"

#include <sys/types.h>

namespace Journey {

/// A client in a process of its own, which is this program started again. Destroying this kills it.
class ClientProcess {
public:
    /// The only argument of such a process.
    static constexpr const char* kArgument = "--puppet";

    ClientProcess(ClientLog& log, SeenWindows& windows);
    ~ClientProcess();

    /// False once it has quit, crashed or hung.
    bool isRunning() const { return m_id > 0; }

    /// Sends a request (see RunPuppet) and gives its result. Throws when the client refuses it, crashes or hangs.
    Engine::Value Ask(const Engine::Value& request);

    /// Lets the game shut down in order. Throws unless the process then ends cleanly.
    void Quit();

private:
    /// The next message that is neither a log entry, an unsaid refusal nor a window seen; none when the process has
    /// ended.
    std::optional<Engine::Value> NextAnswer();

    /// Waits for the process, and says how it ended unless that was cleanly.
    std::optional<std::string> Reap();
    void Kill();

    ClientLog& m_log;
    SeenWindows& m_windows;
    std::optional<Channel> m_channel;
    pid_t m_id = 0;
};

} // namespace Journey
