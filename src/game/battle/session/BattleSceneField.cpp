// The battle scene's field: the map's bounds and the camera's, the places kept inside them, the spawn points, the map's
// effects and the rows' spawn counts.

#include "engine/scene/Scenes.h"
#include "game/battle/combat/MapEffectUtility.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/tiles/TilemapCameraViewer.h"
#include "game/battle/tiles/TilemapColliderGenerator.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/SpawnPointRoot.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Maps.h"
#include "game/tools/RandomHelper.h"
#include "game/units/PlayerUnit.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>
#include <cmath>

namespace TansyGame {

using namespace ECS;

namespace {

/// Found in the scene while none is known.
template <class T>
Ref<T> FoundOnce(Ref<T>& known)
{
    // The reference passed in is the scene's own member, so a hit is kept there for later calls. A
    // miss is not remembered, and the next call searches again.
    if (!known) {
        known = Scenes::FindComponent<T>();
    }
    return known;
}

/// The map's rectangle less one unit on every side.
Rect Inner(Vector4 mapRect)
{
    // The vector holds x, y, width and height, so moving the corner by 1 takes 2 off each size:
    // (-10, -10, 20, 20) becomes (-9, -9, 18, 18). An unset, all-zero map gives a width of -2,
    // which the callers take as no map.
    return Rect(mapRect.x + 1, mapRect.y + 1, mapRect.z - 2, mapRect.w - 2);
}

/// Edges included, where the rectangle's own `Contains` leaves out the far ones.
bool IsWithin(Rect rect, Vector2 pos)
{
    return pos.x >= rect.x && pos.x <= rect.x + rect.width && pos.y >= rect.y && pos.y <= rect.y + rect.height;
}

/// One axis of a monster's position: into the inner range by a random margin, and then pushed 5 to 15 away from the
/// hero when closer than 5 to it.
float FixAxis(float value, float low, float high, float margin, float hero)
{
    // Example with a range of -9 to 9, a margin of 3 and the hero at 4: 12 is clamped to 6, only 2
    // away from the hero. A push of 7 gives 11, and the last clamp brings it to 8. The map's edge
    // thus wins over the distance to the hero.
    value = Engine::Math::Clamp(value, low + margin, high - margin);
    if (std::abs(value - hero) < BattleScene::KEEP_PLAYER_DISTANCE_MIN) {
        const float side = value > hero ? 1.0f : value < hero ? -1.0f : 0.0f;
        const float push = BattleScene::KEEP_PLAYER_DISTANCE_MIN +
                           (BattleScene::KEEP_PLAYER_DISTANCE_MAX - BattleScene::KEEP_PLAYER_DISTANCE_MIN) *
                               RandomHelper::random().NextFloat();
        value = Engine::Math::Clamp(hero + side * push, low + 1, high - 1);
    }
    return value;
}

} // namespace

void BattleScene::SetMapBorder()
{
    // Cleared first, so that a battle without a map row, or one whose bounds cannot be built, is
    // left without a map rectangle rather than with the previous one.
    m_mapRect = Vector4(0, 0, 0, 0);
    const Row<DBConfig::Maps> row = m_battleArgs ? DBConfig::Maps::Get(m_battleArgs->mapId) : nullptr;
    if (row) {
        SetMapRect(static_cast<float>(row->RangeX), static_cast<float>(row->RangeY));
    }
}

void BattleScene::SetMapRect(float x, float y)
{
    const Ref<TilemapColliderGenerator> generator = FoundOnce(m_TilemapColliderGenerator);
    // Written as a negated comparison so that NaN is turned away too. On this return m_mapRect
    // keeps its value.
    if (!(x > 0) || !(y > 0) || !generator) {
        return;
    }
    // Centred on the origin: a range of 20 by 10 runs from (-10, -5) to (10, 5).
    const Rect requested(-x / 2, -y / 2, x, y);
    Rect fixed = requested;
    std::vector<Entity> colliders;
    const Ref<TilemapCameraViewer> viewer = FoundOnce(m_TilemapCameraViewer);
    if (!viewer || !viewer->SetBorder(requested.min(), requested.max(), generator, fixed, &colliders)) {
        // SetBorder may have written to the rectangle before it failed, so the requested one is
        // restored. The old static bounds are deleted before new ones are made, or both sets would
        // block.
        fixed = requested;
        generator->DeleteAllTiledColliders(ColliderTypeMask::StaticBounds);
        generator->CreateStaticCollisionBoundsFromRect(requested, nullptr, &TilemapColliderGenerator::WriteTileFilter,
                                                       true, true, &colliders);
    }
    for (const Entity collider : colliders) {
        GameWorld::sharedInstance().AddLayerTagToEntity(collider, PhysicsDef::Layer::Barrier);
    }
    // Takes the rectangle the viewer settled on, which may differ from the requested one, so that
    // positions are kept inside the bounds that really exist.
    m_mapRect = Vector4(fixed.x, fixed.y, fixed.width, fixed.height);
}

void BattleScene::CreateCameraBounds()
{
    const Ref<TilemapColliderGenerator> generator = FoundOnce(m_TilemapColliderGenerator);
    if (!generator) {
        return;
    }
    std::vector<Entity> bounds;
    generator->CreateCameraCollisionBounds(2, &bounds);
    for (const Entity bound : bounds) {
        GameWorld::sharedInstance().AddLayerTagToEntity(bound, PhysicsDef::Layer::CameraBounds);
    }
}

void BattleScene::ClearTilemapWithColliders()
{
    const Ref<TilemapColliderGenerator> generator = FoundOnce(m_TilemapColliderGenerator);
    if (!generator) {
        return;
    }
    generator->ClearTilemap();
    // Only the dynamic blocks go; the static bounds made by SetMapRect are not in this mask.
    generator->DeleteAllTiledColliders(ColliderTypeMask::DynamicBlock);
    ULogFile::sharedInstance().Log("清除围栏");
}

// Leaves a position inside the inner rectangle alone. Otherwise both axes are fixed, so a point
// outside only in x may move in y as well.
void BattleScene::CheckAndFixPosition(Vector2& pos)
{
    if (!m_playerFriend) {
        return;
    }
    const Rect inner = Inner(m_mapRect);
    if (!(inner.width > 0) || !(inner.height > 0) || IsWithin(inner, pos)) {
        return;
    }
    const Vector2 hero = m_playerFriend->positon();
    // Runs from 0.5 up to half the shorter side, so that the clamp's limits do not cross while
    // that side is at least 1. With an inner size of 18 by 10 the margin is at most 5, where both
    // limits in y meet in the middle.
    const float margin = 0.5f + RandomHelper::random().NextFloat() * (std::min(inner.width, inner.height) / 2 - 0.5f);
    const float x = FixAxis(pos.x, inner.x, inner.x + inner.width, margin, hero.x);
    const float y = FixAxis(pos.y, inner.y, inner.y + inner.height, margin, hero.y);
    pos = Vector2(x, y);
}

// Returns true only when the position was replaced. The new point is drawn from the whole inner
// rectangle without regard to the hero, unlike in CheckAndFixPosition.
bool BattleScene::CheckAndRandomMapPosition(Vector2& pos)
{
    const Rect inner = Inner(m_mapRect);
    if (!(inner.width > 0) || !(inner.height > 0) || IsWithin(inner, pos)) {
        return false;
    }
    pos.x = inner.x + RandomHelper::random().NextFloat() * inner.width;
    pos.y = inner.y + RandomHelper::random().NextFloat() * inner.height;
    return true;
}

bool BattleScene::TryGetSpawnPoint(int32_t id, Vector3& pos)
{
    pos = Vector3(0, 0, 0);
    if (!m_spawnRoot) {
        return false;
    }
    // The result is held back until the end: a point that was not found is still moved into the
    // map below, so the caller gets a usable position along with false.
    const bool found = m_spawnRoot->GetChildPoint(id, pos);
    const float width = m_mapRect.z;
    const float height = m_mapRect.w;
    if (width > 0 && height > 0) {
        const float xMin = m_mapRect.x;
        const float yMin = m_mapRect.y;
        pos.x = Engine::Math::Clamp(pos.x, xMin + 0.5f, xMin + width - 0.5f);
        pos.y = Engine::Math::Clamp(pos.y, yMin + 0.5f, yMin + height - 0.5f);
        const float centreX = xMin + width / 2;
        const float centreY = yMin + height / 2;
        // An axis shorter than AXIS_LIMIT has its points drawn to the middle: a wide, low map
        // spawns along its horizontal centre line, and a map small both ways at its centre. The
        // comparisons are strict, so a side exactly at the limit matches no case.
        if (width > AXIS_LIMIT && height < AXIS_LIMIT) {
            pos.y = centreY;
        } else if (width < AXIS_LIMIT && height > AXIS_LIMIT) {
            pos.x = centreX;
        } else if (width < AXIS_LIMIT && height < AXIS_LIMIT) {
            pos = Vector3(centreX, centreY, 0);
        }
    }
    return found;
}

Vector3 BattleScene::SpawnRootPoint() const
{
    return m_spawnRoot ? m_spawnRoot->position() : Vector3(0, 0, 0);
}

void BattleScene::SetMapEffect()
{
    if (!m_battleArgs) {
        return;
    }
    for (const int32_t effectId : m_battleArgs->mapEffect) {
        MapEffectUtility::AddMapEffect(effectId);
    }
}

void BattleScene::SetMonsterSpawnNum(int32_t type, int32_t value)
{
    // Without a map controller the value is dropped, not kept for a controller that comes later.
    if (m_MapCtr) {
        m_MapCtr->SetTimeLineIncreaseNum(type, value);
    }
}

} // namespace TansyGame
