#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "engine/core/math/Vector.h"
#include "engine/render/cameras/FollowCamera.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/SpawnPointRoot.h"
#include "game/units/UnitManager.h"

namespace TansyGame {

class PlayerUnit;

/// What the battle tests reach inside the scene: the hero it plays, the rival it fights, the units it knows, its spawn
/// points, its map, its camera, its time line and its fixed step.
struct BattleSceneTestAccess {
    /// The scene's list of units, empty, as a battle's start makes it.
    static void MakeUnits(BattleScene& scene) { scene.m_units = Engine::MakeShared<UnitManager>(scene.transform()); }
    static void SetHero(BattleScene& scene, Shared<PlayerUnit> hero) { scene.m_playerFriend = std::move(hero); }
    static void SetRival(BattleScene& scene, Shared<PlayerUnit> rival) { scene.m_playerEnemy = std::move(rival); }
    static void FixedTick(BattleScene& scene) { scene.FixedTick(); }
    /// The battle in this state, as its start, a death or an end puts it.
    static void SetStatus(BattleScene& scene, BattleScene::Status status) { scene.m_status = status; }
    /// The numbered children of `root` as the battle's spawn points, as its start takes them from their prefab.
    static void SetSpawnPoints(BattleScene& scene, Engine::Ref<Engine::Transform> root)
    {
        scene.m_spawnRoot = Engine::MakeShared<SpawnPointRoot>(root);
    }
    /// The map's rectangle (x and y at its low corner, width and height), as a map of any size lays it.
    static void SetMapRect(BattleScene& scene, Engine::Vector4 rect) { scene.m_mapRect = rect; }
    /// The time line that runs the battle's monsters, as its start makes it.
    /// The camera that the battle zooms, as its entry takes it from the level.
    static void SetCamera(BattleScene& scene, Engine::Ref<Engine::FollowCamera> camera)
    {
        scene.m_VirtualCamera = std::move(camera);
    }
    static void SetMapController(BattleScene& scene, Engine::Ref<MapTimeLineController> controller)
    {
        scene.m_MapCtr = std::move(controller);
    }
};

} // namespace TansyGame
