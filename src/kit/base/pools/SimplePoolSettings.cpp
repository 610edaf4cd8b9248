#include "kit/base/pools/SimplePoolSettings.h"

#include "engine/core/Arithmetic.h"
#include "kit/base/Kit.h"

#include <algorithm>

namespace OrvenKit {

constinit SimplePoolSettings SimplePoolSettings::Default;

int32_t SimplePoolSettings::TrimCount(int32_t freeCount, int32_t lowWaterMark) const
{
    if (freeCount <= minPoolSize) {
        return 0;
    }
    const int32_t share = RoundToInt(trimPercent * static_cast<float>(freeCount));
    const int32_t count = std::min(share == 0 ? 1 : share, lowWaterMark);
    return count >= 1 && count <= freeCount ? count : 0;
}

} // namespace OrvenKit
