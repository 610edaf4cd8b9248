#pragma once

#include "engine/core/types/Enum.h"

namespace OrvenKit {

/// The standard spawn pools.
enum class PoolName : int32_t { Default, VFX, UI, Atlas, Font, Audio };
ENGINE_ENUM(PoolName, Default, VFX, UI, Atlas, Font, Audio);

} // namespace OrvenKit
