#pragma once

#include "engine/core/math/Curve.h"
#include "kit/base/Kit.h"

#include <array>

namespace OrvenKit::GlobalDefine {

inline constexpr std::array<CurveKey, 2> keyframe2{{{.time = 0, .value = 0}, {.time = 1, .value = 1}}};

/// The straight line from (0, 0) to (1, 1). There is one such object, so it can stand for "not configured".
inline const Curve& curve01()
{
    static const Curve curve = Curve::Linear(0, 0, 1, 1);
    return curve;
}

} // namespace OrvenKit::GlobalDefine
