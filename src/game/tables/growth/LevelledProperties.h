#pragma once

#include "game/tables/runtime/Keys.h"

#include <array>

namespace DBConfig {

/// [property, value].
using PropertyValue = std::array<int32_t, 2>;

/// The `IfBreak` of a level, of the equipment's fortifying, the leaders' and the partners', whose next step is a
/// breakthrough.
inline constexpr int32_t kNextIsBreakthrough = 1;

/// The properties at a level of something that has `base` at level 1 and gains `perLevel` with each further one. The
/// two must match row for row: a row that does not is left out, and logged under `ownerId`.
List<PropertyValue> PropertiesAtLevel(TArrayView2D<int32_t> base, TArrayView2D<int32_t> perLevel, int32_t lv,
                                      int32_t ownerId);

} // namespace DBConfig
