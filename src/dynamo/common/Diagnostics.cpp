/*
 * Small helpers for tracing and reporting loads: call stacks and latency warnings that depend on
 * debug mode, and text forms of times and paths.
 */
#include "dynamo/common/Diagnostics.h"

#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/assets/records/AssetObject.h"

namespace Dynamo {

bool IsLoadTracingOn()
{
    return UDebug::enabled() && AssetObject::debugTracing();
}

std::string CaptureLoadCallStack()
{
    return IsLoadTracingOn() ? AssetObject::AppendExtraStackInfo(UDebug::GetCallStack(2)) : std::string();
}

void WarnOfLatency(std::string_view what, int32_t startMS, int32_t limitMS, std::string_view path)
{
    const int32_t elapsed = Utils::GetSystemTicksMS() - startMS;
    // With a limit of 1000, exactly 1000 ms stays quiet and 1001 warns.
    if (UDebug::enabled() && elapsed > limitMS) {
        const ULogFile::EnableStackTraceScope noStack(0);
        ULogFile::sharedInstance().LogWarning("{0}: latency ({1}/{2})/MS\n{3}", what, elapsed, limitMS, path);
    }
}

std::string FormatTimeMS(int32_t timeMS)
{
    // 125000 ms are 125 seconds, giving 2 and 5. The remainder below a second is cut off.
    const int32_t seconds = timeMS / 1000;
    return StringUtils::FormatFast("{0}:{1}", seconds / 60, seconds % 60);
}

std::string_view FileNameOf(std::string_view path)
{
    // Without a slash, `rfind` returns `npos`, and adding 1 wraps to 0, so the whole text comes
    // back. A path that ends in a slash gives an empty name.
    return path.substr(path.rfind('/') + 1);
}

} // namespace Dynamo
