#include "game/units/UnitPropKinds.h"

namespace TansyGame {

namespace {

/// What every skill of the unit has of its own: its cool-down, how long it lasts, its range, and its missiles'
/// distance and speed.
bool IsSkillFigure(UnitPropTypeIndex index)
{
    switch (index) {
    case UnitPropTypeIndex::SKILL_COOL:
    case UnitPropTypeIndex::SKILL_LASTS:
    case UnitPropTypeIndex::SKILL_RANGE:
    case UnitPropTypeIndex::MISSILE_DIS:
    case UnitPropTypeIndex::MISSILE_SPEED:
        return true;
    default:
        return false;
    }
}

} // namespace

bool IsSpecialProp(UnitPropTypeIndex index)
{
    return IsSkillFigure(index) || index == UnitPropTypeIndex::EXP_GOT || index == UnitPropTypeIndex::GOLD_GOT;
}

bool IsSkillProp(UnitPropTypeIndex index)
{
    return IsSkillFigure(index) || index == UnitPropTypeIndex::SKILL_DAMAGE;
}

} // namespace TansyGame
