#pragma once

#include "engine/core/Log.h"
#include "kit/base/logging/LogType.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace OrvenKit {

Engine::LogLevel LevelOf(LogType type);

} // namespace OrvenKit

/// The bridge from the engine's log to the log file.
namespace OrvenKit::EngineUtils {

/// From here to the end of the run, the engine's errors and exceptions are copied into the log file.
void RegisterLogCallback();

using LogCallback = std::function<void(std::string_view condition, LogType type)>;
enum class LogCallbackId : uint64_t { None };

/// Hears what the main thread writes to the engine's log. What a callback throws is dropped.
LogCallbackId AddLogCallback(LogCallback callback);
/// Hears every thread, on the thread that writes.
LogCallbackId AddLogCallbackThreaded(LogCallback callback);
void RemoveLogCallback(LogCallbackId id);
bool DoesUserLogCallbackExist();

/// While one lives, what its thread writes to the engine's log stays out of the log file.
class DisableEngineLogToFile {
public:
    DisableEngineLogToFile();
    DisableEngineLogToFile(const DisableEngineLogToFile&) = delete;
    DisableEngineLogToFile& operator=(const DisableEngineLogToFile&) = delete;
    ~DisableEngineLogToFile();
};

bool LogToFileDisabled();
bool IsEngineToFileLogType(LogType type);

/// Runs an engine call, and returns false when it throws or the engine logs an error meanwhile. Messages whose
/// `BitOf` is in the mask are copied into the log file.
bool CheckEngineAPICall(const std::function<void()>& action, int32_t logTypeMask = -1);

/// The same, with the call's result; that is the type's default when the call threw.
template <class Func>
std::pair<bool, std::invoke_result_t<Func>> CheckEngineAPIRCall(Func func, int32_t logTypeMask = -1)
{
    std::invoke_result_t<Func> result{};
    const bool ok = CheckEngineAPICall([&] { result = func(); }, logTypeMask);
    return {ok, std::move(result)};
}

} // namespace OrvenKit::EngineUtils
