#pragma once

#include <cstdint>

namespace TansyGame {

/// A property's place in a unit's store, and in the property buffer of its entity. Rates count ten-thousandths.
enum class UnitPropTypeIndex : int32_t {
    None = -1,
#define UNIT_PROP(name, cfgId) name,
#include "game/units/UnitProps.inc"
#undef UNIT_PROP
    /// Their number.
    PROPT_MAX,
};

/// The same properties as the tables and the server name them.
enum class UnitPropTypeCfgId : int32_t {
#define UNIT_PROP(name, cfgId) name = cfgId,
#include "game/units/UnitProps.inc"
#undef UNIT_PROP
};

namespace UnitPropTypeMapping {

/// `None` for an id that names no property.
UnitPropTypeIndex ToIndex(UnitPropTypeCfgId cfgId);
UnitPropTypeIndex ToIndex(int32_t cfgId);

} // namespace UnitPropTypeMapping
} // namespace TansyGame
