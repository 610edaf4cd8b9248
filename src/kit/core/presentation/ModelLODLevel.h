#pragma once

#include "engine/core/types/Enum.h"
#include "kit/base/Kit.h"

namespace OrvenKit {

/// What is loaded for a model or an effect: itself, a generic one of its kind, or an empty one. Larger is coarser.
enum class ModelLODLevel : int32_t { None = -1, Default, Placeholder, Hide };
ENGINE_ENUM(ModelLODLevel, None, Default, Placeholder, Hide);

} // namespace OrvenKit
