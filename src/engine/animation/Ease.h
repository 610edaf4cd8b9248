#pragma once

#include "engine/core/types/Enum.h"

namespace Engine {

// clang-format off
enum class Ease : uint8_t {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic,
    InBounce, OutBounce
};
// clang-format on
ENGINE_ENUM(Ease, Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, InBack,
            OutBack, InOutBack, InElastic, OutElastic, InBounce, OutBounce);

/// Exactly 0 up to a progress of 0, and exactly 1 from 1 on. In between, some eases overshoot.
float Eased(Ease ease, float progress);

} // namespace Engine
