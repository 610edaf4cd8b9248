#pragma once

#include "dynamo/Dynamo.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Dynamo {

/// Whether loads note where they came from: debug mode and asset tracing are both on.
bool IsLoadTracingOn();
/// Empty unless they do.
std::string CaptureLoadCallStack();

/// In debug mode, warns when more than `limitMS` have passed since `startMS`.
void WarnOfLatency(std::string_view what, int32_t startMS, int32_t limitMS, std::string_view path);

/// Minutes and seconds, unpadded: "2:5".
std::string FormatTimeMS(int32_t timeMS);

std::string_view FileNameOf(std::string_view path);

inline std::string_view TextOr(std::string_view text, std::string_view fallback)
{
    return text.empty() ? fallback : text;
}

} // namespace Dynamo
