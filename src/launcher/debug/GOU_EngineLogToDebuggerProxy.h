#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/logging/EngineLog.h"
#include "kit/base/logging/LogFile.h"

#include <functional>
#include <string>

namespace GOUtility {

/// Mirrors the engine's log and the log file's entries to a debugger, while it is enabled. Each of its two handlers is
/// attached once however often it is enabled. The client holds no debugger: a tool that wants the lines fills `sink`.
class GOU_EngineLogToDebuggerProxy final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_EngineLogToDebuggerProxy, Engine::Behaviour);

public:
    /// A level as a debugger counts it: Log 0, Warning 1, Assert 2, Error 3, Exception 4.
    static int32_t LogTypeToLevel(OrvenKit::LogType type);

    static const OrvenKit::EngineUtils::LogCallback& logMessageReceivedThreaded();
    static const OrvenKit::LogFile::Hook& logFileReceived();

    static void Attach();
    static void Detach();

    /// Hears each prepared line, on the thread that logged it: the level, the text, and whether the engine's message
    /// also goes to the log file.
    static inline std::function<void(int32_t level, const std::string& text, bool toFile)> sink;

protected:
    void OnEnabled() override { Attach(); }
    void OnDisabled() override { Detach(); }
};

} // namespace GOUtility
