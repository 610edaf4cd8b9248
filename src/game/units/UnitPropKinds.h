#pragma once

#include "game/units/UnitPropType.h"

namespace TansyGame {

/// `SKILL_COOL` to `MISSILE_SPEED`, `EXP_GOT` and `GOLD_GOT`: shares that a removal takes back only in part.
bool IsSpecialProp(UnitPropTypeIndex index);
/// `SKILL_COOL` to `MISSILE_SPEED` and `SKILL_DAMAGE`: properties of the skills rather than of the unit.
bool IsSkillProp(UnitPropTypeIndex index);

} // namespace TansyGame
