#pragma once

#include "game/tables/runtime/Keys.h"

#include <array>
#include <string_view>

namespace DBConfig {

/// [property, value].
using PropertyValue = std::array<int32_t, 2>;

/// The `IfBreak` of a level, of the equipment's fortifying, the leaders' and the partners', whose next step is a
/// breakthrough.
inline constexpr int32_t kNextIsBreakthrough = 1;

/// The error of levelled properties whose two lists differ in length, with the owner's id.
inline constexpr std::string_view kPropertyRowsDifferLine = "装备基础属性和升级属性条目不一致,id:{0}";
/// The error of a row of levelled properties whose gain is of another property than its base, with the owner's id.
inline constexpr std::string_view kPropertyKindsDifferLine = "装备升级属性和基础属性类型不一致,id:{0}";

/// The properties at a level of something that has `base` at level 1 and gains `perLevel` with each further one. The
/// two must match row for row: a row that does not is left out, and logged under `ownerId`.
List<PropertyValue> PropertiesAtLevel(TArrayView2D<int32_t> base, TArrayView2D<int32_t> perLevel, int32_t lv,
                                      int32_t ownerId);

} // namespace DBConfig
