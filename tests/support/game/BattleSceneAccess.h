#pragma once

#include "engine/core/Shared.h"
#include "game/battle/session/BattleScene.h"
#include "game/units/UnitManager.h"

namespace TansyGame {

class PlayerUnit;

/// What the battle tests reach inside the scene: the hero it plays, the rival it fights, the units it knows, and its
/// fixed step.
struct BattleSceneTestAccess {
    /// The scene's list of units, empty, as a battle's start makes it.
    static void MakeUnits(BattleScene& scene) { scene.m_units = Engine::MakeShared<UnitManager>(scene.transform()); }
    static void SetHero(BattleScene& scene, Shared<PlayerUnit> hero) { scene.m_playerFriend = std::move(hero); }
    static void SetRival(BattleScene& scene, Shared<PlayerUnit> rival) { scene.m_playerEnemy = std::move(rival); }
    static void FixedTick(BattleScene& scene) { scene.FixedTick(); }
};

} // namespace TansyGame
