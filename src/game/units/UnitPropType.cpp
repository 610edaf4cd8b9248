/*
 * Finds a property's index from its config id by searching a table expanded from the same list as
 * both enums, so position in the table equals index.
 */
#include "game/units/UnitPropType.h"

#include <algorithm>
#include <array>

namespace TansyGame::UnitPropTypeMapping {

namespace {

constexpr std::array kIdsByIndex{
#define UNIT_PROP(name, cfgId) UnitPropTypeCfgId::name,
#include "game/units/UnitProps.inc"
#undef UNIT_PROP
};

} // namespace

UnitPropTypeIndex ToIndex(UnitPropTypeCfgId cfgId)
{
    const auto found = std::ranges::find(kIdsByIndex, cfgId);
    return found == kIdsByIndex.end() ? UnitPropTypeIndex::None
                                      : static_cast<UnitPropTypeIndex>(found - kIdsByIndex.begin());
}

UnitPropTypeIndex ToIndex(int32_t cfgId)
{
    // The cast accepts any number, and one the table lacks comes back as `None`.
    return ToIndex(UnitPropTypeCfgId{cfgId});
}

} // namespace TansyGame::UnitPropTypeMapping
