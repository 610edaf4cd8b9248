#pragma once

#include "game/Game.h"
#include "game/units/UnitPropType.h"

#include <cstdint>
#include <string_view>

namespace TansyGame {

/// Battle-wide rules from the "maps_effect" rows that a battle's arguments or its enemy team bring: a passive, buff or
/// effect for the hero, for every enemy the time-line spawns, for its bosses, or for the enemy master of a team fight,
/// or a change of every enemy's property. Each receiver does nothing while it is absent. Main thread only.
class MapEffectUtility {
public:
    /// The error of a map effect without a row, with its id.
    static constexpr std::string_view kNoRowLine = "战斗Effect不存在:{0}";

    /// Applies one row; an id below 1 is ignored and a missing row is logged.
    static void AddMapEffect(int32_t effectId);

    static void AddPassiveSkillToPlayer(int32_t passiveId);
    static void AddBuffToPlayer(int32_t buffId);
    static void AddEffectToPlayer(int32_t effectId);
    static void AddPassiveSkillToUnitBoss(int32_t passiveId);
    static void AddBuffToAllEnemy(int32_t buffId);
    static void AddEffectToAllEnemy(int32_t effectId);
    /// A property that names nothing is not changed.
    static void FixAllEnemyProp(UnitPropTypeIndex propIndex, float value, float percent);
    static void AddPassiveToEnemyMaster(int32_t passiveId);
    static void AddBuffToEnemyMaster(int32_t buffId);
    static void AddEffectToEnemyMaster(int32_t effectId);
};

} // namespace TansyGame
