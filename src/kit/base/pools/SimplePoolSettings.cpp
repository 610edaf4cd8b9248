/*
 * Holds the tuning of pool trimming: ReadFromConfig replaces the numbers, and TrimCount turns them
 * into the size of one trim.
 */
#include "kit/base/pools/SimplePoolSettings.h"

#include "engine/core/Arithmetic.h"
#include "kit/base/Kit.h"
#include "kit/base/data/ConfigFile.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>

namespace OrvenKit {

// Initialised at compile time, so code that runs during static initialisation already finds the
// defaults.
constinit SimplePoolSettings SimplePoolSettings::Default;

void SimplePoolSettings::ReadFromConfig(ConfigFile* config)
{
    if (config == nullptr) {
        return;
    }
    try {
        const ConfigFile::ScopedPath section(*config, "Root.SimplePool");
        sweepInterval = config->GetFloat("sweepInterval");
        trimPercent = config->GetFloat("trimPercent");
        minPoolSize = config->GetInt("minPoolSize");
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogError(error);
    }
}

int32_t SimplePoolSettings::TrimCount(int32_t freeCount, int32_t lowWaterMark) const
{
    if (freeCount <= minPoolSize) {
        return 0;
    }
    const int32_t share = RoundToInt(trimPercent * static_cast<float>(freeCount));
    // With the defaults, 50 free objects give a share of 5, and a low-water mark of 3 cuts it to
    // 3.
    const int32_t count = std::min(share == 0 ? 1 : share, lowWaterMark);
    return count >= 1 && count <= freeCount ? count : 0;
}

} // namespace OrvenKit
