/*
 * Picks the severity of the report: an error with debugging enabled, a warning otherwise. It
 * returns normally, so the pool's `Create` can still fall back to the default constructor.
 */
#include "kit/base/pools/SimplePool.h"

#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

namespace OrvenKit {

void ReportMissingPoolConstructor(const std::string& poolName)
{
    constexpr std::string_view kMessage =
        "SimplePool: there is no public parameterless ctor. you should specify a ctor for this pool: {0}";
    if (UDebug::enabled()) {
        ULogFile::sharedInstance().LogError(kMessage, poolName);
    } else {
        ULogFile::sharedInstance().LogWarning(kMessage, poolName);
    }
}

} // namespace OrvenKit
