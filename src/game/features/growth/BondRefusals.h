#pragma once

#include "game/tools/Refusals.h"

namespace TansyGame {

/// The refusals of a bond of collections, from result -1 down.
inline constexpr Refusal kBondRefusals[] = {
    {"配置表不存在", 1010310},
    {"未满足", 1010311},
    {"已激活", 1010312},
    {"前一个等级未激活", 1010313},
};

} // namespace TansyGame
