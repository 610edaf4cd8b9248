/*
 * Passes the start and end of samples to two replaceable functions, through one helper that keeps
 * a hook's `std::exception` from reaching the measured code.
 */
#include "kit/base/logging/ProfilerAPI.h"

#include "kit/base/logging/LogFile.h"

namespace OrvenKit::ProfilerAPI {
namespace {

void CallHook(const auto& hook, auto... args)
{
    try {
        // Calling an empty `std::function` would throw, so a missing hook is skipped.
        if (hook) {
            hook(args...);
        }
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogError(error);
    }
}

} // namespace

std::function<void(std::string_view)> Func_BeginSample;
std::function<void()> Func_EndSample;

void BeginSample(std::string_view name)
{
    CallHook(Func_BeginSample, name);
}

void EndSample()
{
    CallHook(Func_EndSample);
}

} // namespace OrvenKit::ProfilerAPI
