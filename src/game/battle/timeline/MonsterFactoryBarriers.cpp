// The monster factory's barriers: the walls of tiles that close the boss's arena, cut to the map's bounds.

#include "game/battle/timeline/MonsterFactory.h"

#include "engine/render/tiles/Grid.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/tiles/TilemapCameraViewer.h"
#include "game/battle/tiles/TilemapColliderGenerator.h"
#include "game/battle/timeline/MonsterFactoryShared.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/MapsTimeline.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>
#include <optional>

namespace TansyGame {

using namespace ECS;
using namespace MonsterFactoryShared;

namespace {

/// The sizes of a barrier's solid boxes and its triggers, in cells.
constexpr float kBarrierColliderScale = 1;
constexpr float kBarrierTriggerScale = 1.5f;

/// The tile viewer's bounds in cells of the generator's grid; none unless both sides are above 0.
std::optional<Rect> BarrierBounds(const TilemapColliderGenerator& generator)
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    const Ref<TilemapCameraViewer> viewer = battle ? battle->tilemapCameraViewer() : nullptr;
    if (!viewer) {
        return std::nullopt;
    }
    const Rect bounds = viewer->tileBounds();
    if (!(bounds.width > 0 && bounds.height > 0)) {
        return std::nullopt;
    }
    const Vector2 from = viewer->m_grid ? viewer->m_grid->pitch() : Vector2{1, 1};
    const Vector2 to = generator.grid() ? generator.grid()->pitch() : Vector2{1, 1};
    if (!(to.x > 0 && to.y > 0)) {
        return std::nullopt;
    }
    const float sx = from.x / to.x;
    const float sy = from.y / to.y;
    return Rect(bounds.x * sx, bounds.y * sy, bounds.width * sx, bounds.height * sy);
}

Ref<TilemapColliderGenerator> BarrierGenerator()
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    return battle ? battle->tilemapColliderGenerator() : nullptr;
}

void TagBarriers(const std::vector<Entity>& entities)
{
    for (const Entity entity : entities) {
        GameWorld::sharedInstance().AddLayerTagToEntity(entity, PhysicsDef::Layer::Barrier);
    }
}

} // namespace

void MonsterFactory::PrepareBarrier()
{
    const TArrayView<int32_t> values = m_mapsTimeline->SummonValue;
    const Ref<TilemapColliderGenerator> generator = BarrierGenerator();
    if (values.Length() != 4 || !generator) {
        return;
    }
    // As many as the barrier has when the map's border cuts none of it off.
    const auto width = static_cast<float>(values[2]);
    const auto height = static_cast<float>(values[3]);
    const size_t colliders =
        values[1] == 1 ? generator->CollidersOfEllipse(width, height) : generator->CollidersOfRect(width, height);
    generator->MakeCollidersAhead(colliders, Engine::ComponentTypes::SetOf<Layer_Tag_Barrier>(), kBarrierColliderScale,
                                  kBarrierTriggerScale);
    m_barrier.reserve(colliders);
    // The map's bounds, which the barrier is cut to, are found once.
    BarrierBounds(*generator);
}

void MonsterFactory::CreateRectBarrier(float width, float hight, Vector2 pos)
{
    ULogFile::sharedInstance().Log("创建矩形围栏");
    const Ref<TilemapColliderGenerator> generator = BarrierGenerator();
    if (!generator) {
        return;
    }
    float left = pos.x - width / 2;
    float right = pos.x + width / 2;
    float bottom = pos.y - hight / 2;
    float top = pos.y + hight / 2;
    int32_t mask = 255;
    // A side beyond the map's own border lies on it instead, and needs no wall of its own.
    if (const std::optional<Rect> bounds = BarrierBounds(*generator)) {
        if (left < bounds->xMin()) {
            left = bounds->xMin();
            mask &= ~1;
        }
        if (right > bounds->xMax()) {
            right = bounds->xMax();
            mask &= ~2;
        }
        if (bottom < bounds->yMin()) {
            bottom = bounds->yMin();
            mask &= ~4;
        }
        if (top > bounds->yMax()) {
            top = bounds->yMax();
            mask &= ~8;
        }
    }
    m_barrier.clear();
    generator->CreateTiledCollidersFromRect(Rect::MinMax(left, bottom, right, top), nullptr, &m_barrier,
                                            kBarrierColliderScale, kBarrierTriggerScale, true, mask);
    TagBarriers(m_barrier);
}

void MonsterFactory::CreateCircleBarrier(float width, float height, Vector2 center)
{
    ULogFile::sharedInstance().Log("创建椭圆形围栏");
    const Ref<TilemapColliderGenerator> generator = BarrierGenerator();
    if (!generator) {
        return;
    }
    float a = width;
    float b = height;
    if (const std::optional<Rect> bounds = BarrierBounds(*generator)) {
        const float left = std::max(center.x - width, bounds->xMin());
        const float right = std::min(center.x + width - 1, bounds->xMax());
        const float bottom = std::max(center.y - height, bounds->yMin());
        const float top = std::min(center.y + height - 1, bounds->yMax());
        a = (right - left) / 2;
        b = (top - bottom) / 2;
    }
    m_barrier.clear();
    generator->CreateTiledCollidersFromEllipse(center, a, b, nullptr, &m_barrier, kBarrierColliderScale,
                                               kBarrierTriggerScale, true);
    TagBarriers(m_barrier);
}

} // namespace TansyGame
