#include "kit/base/pools/SimplePool.h"

#include "engine/core/Log.h"

namespace OrvenKit {

void ReportMissingPoolConstructor(const std::string& poolName)
{
    // TODO(UDebug): write to the log file, as an error while debug output is on.
    Log::Warning("SimplePool: there is no public parameterless ctor. you should specify a ctor for this pool: " +
                 poolName);
}

} // namespace OrvenKit
