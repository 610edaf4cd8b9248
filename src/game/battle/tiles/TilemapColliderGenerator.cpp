/*
 * Lays tiles on the floor map and gives them box colliders, as entities in the default world. Tile
 * shapes pass through Begin, become a set of cells, and get a solid box and perhaps a trigger in
 * each; static bounds are four long walls, and camera bounds are four boxes that ride with the
 * camera through a shared record. The entities share this object's owner id, by which the deleting
 * methods find them, and carry a TileInfo type that masks select. Shapes are refused until
 * OnCreate has run. MakeCollidersAhead can prepare colliders and room before a shape is made.
 */
#include "game/battle/tiles/TilemapColliderGenerator.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/entities/EntityQuery.h"
#include "engine/entities/EntityWorlds.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/tiles/Grid.h"
#include "engine/render/tiles/Tilemap.h"
#include "engine/scene/Transform.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/tiles/CameraBoundsColliders.h"
#include "game/battle/tiles/TilemapCameraViewer.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/scene/CameraTracker.h"

#include <algorithm>

namespace TansyGame {

using ECS::TileInfo;
using Engine::Entity;
using Engine::EntityWorld;
using Engine::FloorToInt;
using Engine::Rect;
using Engine::Ref;
using Engine::SharedComponent;
using Engine::Tile;
using Engine::Tilemap;
using Engine::Vector2;
using Engine::Vector2Int;
using Rook::Fix2D::BoxGeometry;
using Rook::Fix2D::Collider;
using Rook::Fix2D::ColliderRef;
using Rook::Fix2D::PhysicsColliderBlob;
using Rook::Fix2D::PhysicsColliderBlobOwner;
using Rook::Fix2D::PhysicsMaterial;
using Rook::Fix2D::Position2D;

ENGINE_REGISTER(TilemapColliderGenerator)
{
    // Check looks for the camera, the grid and the floor when they are unset, and the default tile
    // replaces a missing tile argument.
    type.Field("m_camera", &TilemapColliderGenerator::m_camera).Optional();
    type.Field("m_grid", &TilemapColliderGenerator::m_grid).Optional();
    type.Field("m_tilemap", &TilemapColliderGenerator::m_tilemap).Optional();
    type.Field("m_defaultTile", &TilemapColliderGenerator::m_defaultTile).Optional();
    type.Field("m_clearAllOnAwake", &TilemapColliderGenerator::m_clearAllOnAwake);
    type.Field("m_drawGizmos", &TilemapColliderGenerator::m_drawGizmos);
    type.Field("m_drawTileGizmos", &TilemapColliderGenerator::m_drawTileGizmos);
}

namespace {

// The masks that callers pass are tested against this bit, so ColliderTypeMask has to number the
// types in the same way.
constexpr int32_t Bit(TileInfo::ColliderType type)
{
    return 1 << static_cast<int32_t>(type);
}

// The centre is relative to the entity. Tile colliders leave it at zero and place the entity;
// static walls do the reverse, with the entity at zero and the world centre in the collider.
ColliderRef BoxCollider(Vector2 size, Vector2 center, PhysicsDef::Layer layer, uint32_t flags = 0)
{
    return Collider::Create(BoxGeometry{.Size = size, .Center = center}, PhysicsDef::GetCollisionFilter(layer),
                            PhysicsMaterial{.Flags = flags});
}

/// A box by its size, centre and side.
struct Box {
    Vector2 size;
    Vector2 center;
    TileInfo::Direction direction;
};

// Holds for cells within the range, and the callers walk no others: a cell outside it but in line
// with an edge would pass too.
bool IsRingCell(int32_t x, int32_t y, int32_t x0, int32_t x1, int32_t y0, int32_t y1)
{
    return x == x0 || x == x1 || y == y0 || y == y1;
}

} // namespace

TiledColliderRefData TiledColliderRefData::Create(Vector2 size, bool isTrigger, PhysicsDef::Layer physicsLayer)
{
    using Rook::Fix2D::MaterialFlags;
    return {.Collider =
                BoxCollider(size, {}, physicsLayer, isTrigger ? MaterialFlags::IsTrigger : MaterialFlags::None)};
}

EntityWorld* TilemapColliderGenerator::GetWorld()
{
    return Engine::Service<Engine::EntityWorlds>().defaultWorld().get();
}

bool TilemapColliderGenerator::WriteTileFilter(Tilemap& tilemap, Vector2Int cell)
{
    return !tilemap.HasTile(cell);
}

void TilemapColliderGenerator::Check()
{
    if (!m_camera) {
        m_camera = OrvenKit::EngineUtils::mainCamera();
    }
    if (!m_tilemap) {
        m_grid = GetComponent<Engine::Grid>();
        m_tilemap = m_grid ? m_grid->GetComponentInChildren<Tilemap>(Engine::Inactive::Include) : nullptr;
    }
}

Vector2 TilemapColliderGenerator::Pitch() const
{
    return m_grid ? m_grid->pitch() : Vector2::One();
}

TilemapColliderGenerator::Cells TilemapColliderGenerator::CellsOf(Rect rect) const
{
    const Vector2 p = Pitch();
    return {FloorToInt((rect.xMin() + p.x / 2) / p.x), FloorToInt((rect.xMax() - p.x / 2) / p.x),
            FloorToInt((rect.yMin() + p.y / 2) / p.y), FloorToInt((rect.yMax() - p.y / 2) / p.y)};
}

Vector2 TilemapColliderGenerator::CellCenter(int32_t x, int32_t y) const
{
    const Vector2 p = Pitch();
    return {p.x * static_cast<float>(x) + p.x / 2, p.y * static_cast<float>(y) + p.y / 2};
}

// A null list means the caller does not want the entities; a null entity is what
// CreateTiledColliderEntity returns without a collider.
void TilemapColliderGenerator::Append(Entities* outputEntities, Entity entity) const
{
    if (outputEntities && !entity.IsNull()) {
        outputEntities->push_back(entity);
    }
}

// The common start of the tile shapes. A null tile of the caller becomes the default one. Old
// colliders are cleared after the floor and tile are known, so a refused shape leaves them in
// place. Shapes before OnCreate are refused, as its clearing of the floor could take their tiles
// and leave the colliders.
bool TilemapColliderGenerator::Begin(Ref<Tile>& tileAsset, int32_t clearMask, bool withClear)
{
    Check();
    if (!tileAsset) {
        tileAsset = m_defaultTile;
    }
    if (!m_tilemap || !tileAsset || !m_awaked) {
        return false;
    }
    if (withClear) {
        ClearTilemapCollidersWithType(clearMask, true);
    }
    return GetWorld() != nullptr;
}

// Corners and inner cells give none: in a ring from 0 to 9 both ways, (0, 5) is left and (0, 0) is
// none. In a ring one column wide the left test comes first, so its middle cells are left.
TileInfo::Direction TilemapColliderGenerator::GetTileLocationDirection(int32_t x, int32_t y, int32_t minX, int32_t maxX,
                                                                       int32_t minY, int32_t maxY)
{
    const bool betweenRows = minY < y && y < maxY;
    const bool betweenColumns = minX < x && x < maxX;
    if (x == minX && betweenRows) {
        return Direction::left;
    }
    if (x == maxX && betweenRows) {
        return Direction::right;
    }
    if (betweenColumns && y == maxY) {
        return Direction::up;
    }
    if (betweenColumns && y == minY) {
        return Direction::down;
    }
    return Direction::none;
}

// Builds the entity in three steps: plain components, shared collider, shared owner.
// MakeCollidersAhead repeats these sets of components, so a change here needs the same change
// there.
Entity TilemapColliderGenerator::CreateTiledColliderEntity(int32_t ownerID, EntityWorld& world,
                                                           const TiledColliderRefData& colliderRef, Vector2 position,
                                                           Direction direction, Type type)
{
    if (!colliderRef.Collider) {
        return Entity{};
    }
    const Entity entity = world.Create(Position2D(position), PhysicsColliderBlob{colliderRef.Collider},
                                       TileInfo{.Value = direction, .Type = type});
    world.SetShared(entity, colliderRef);
    world.SetShared(entity, OwnerEngineObjectInstanceID{ownerID});
    return entity;
}

// The colliders come in by reference: the first cell to find one empty makes it, and the shape's
// other cells reuse it. Solid box and trigger get the same centre and type, so clearing by type
// takes both. A trigger scale of 0 or less makes no trigger.
void TilemapColliderGenerator::CreateCellColliders(EntityWorld& world, Vector2Int cell, Direction direction, Type type,
                                                   float colliderScale, float triggerScale, TiledColliderRefData& solid,
                                                   TiledColliderRefData& trigger, Entities* outputEntities)
{
    const Vector2 pitch = Pitch();
    const Vector2 center = CellCenter(cell.x, cell.y);
    if (!solid.Collider) {
        solid = TiledColliderRefData::Create(pitch * colliderScale);
    }
    Append(outputEntities, CreateTiledColliderEntity(ownerId(), world, solid, center, direction, type));
    if (triggerScale > 0) {
        if (!trigger.Collider) {
            trigger = TiledColliderRefData::Create(pitch * triggerScale, true);
        }
        Append(outputEntities, CreateTiledColliderEntity(ownerId(), world, trigger, center, direction, type));
    }
}

void TilemapColliderGenerator::CreateTiledCollidersFromRect(Rect rect, Ref<Tile> tileAsset, Entities* outputEntities,
                                                            float withColliderSizeScale, float withTriggerSizeScale,
                                                            bool withClear, int32_t borderMask)
{
    if (!Begin(tileAsset, ColliderTypeMask::DynamicBlock, withClear)) {
        return;
    }
    const Cells c = CellsOf(rect);
    if (c.empty()) {
        return;
    }
    EntityWorld& world = *GetWorld();
    TiledColliderRefData solid = KeptColliderOf(Pitch() * withColliderSizeScale, false);
    TiledColliderRefData trigger = KeptColliderOf(Pitch() * withTriggerSizeScale, true);
    for (int32_t y = c.y0; y <= c.y1; ++y) {
        for (int32_t x = c.x0; x <= c.x1; ++x) {
            if (!IsRingCell(x, y, c.x0, c.x1, c.y0, c.y1)) {
                continue;
            }
            // Mask bits 1, 2, 4 and 8 keep the left, right, bottom and top sides. Corners stay
            // whatever the mask, so 3 gives the two full side columns and 0 just the four corners.
            const bool corner = (x == c.x0 || x == c.x1) && (y == c.y0 || y == c.y1);
            const bool kept = corner || (x == c.x0 && (borderMask & 1)) || (x == c.x1 && (borderMask & 2)) ||
                              (y == c.y0 && (borderMask & 4)) || (y == c.y1 && (borderMask & 8));
            if (!kept) {
                continue;
            }
            // Replaces a tile that is already there, unlike the ellipse, which passes over filled
            // cells.
            m_tilemap->SetTile({x, y}, tileAsset);
            CreateCellColliders(world, {x, y}, GetTileLocationDirection(x, y, c.x0, c.x1, c.y0, c.y1),
                                Type::DynamicBlock, withColliderSizeScale, withTriggerSizeScale, solid, trigger,
                                outputEntities);
        }
    }
}

void TilemapColliderGenerator::PlotEllipse(int32_t centerX, int32_t centerY, int32_t x, int32_t y,
                                           std::vector<Vector2Int>& points)
{
    points.push_back({centerX + x, centerY + y});
    points.push_back({centerX - x, centerY + y});
    points.push_back({centerX + x, centerY - y});
    points.push_back({centerX - x, centerY - y});
}

// The midpoint ellipse method. The first loop steps x along the flatter part and lowers y when the
// midpoint is not inside the curve; the second steps y down to 0. Axes of 2 visit (0, 2), (1, 2),
// (2, 1) and (2, 0), mirrored to 16 points of which 12 differ, since points on an axis repeat. A
// minor axis of 0 gives just the centre. The 32-bit product a2 * b2 limits equal axes to 215
// cells.
void TilemapColliderGenerator::DrawEllipse(int32_t centerX, int32_t centerY, int32_t semiMajorAxis,
                                           int32_t semiMinorAxis, std::vector<Vector2Int>& points)
{
    const int32_t a2 = semiMajorAxis * semiMajorAxis;
    const int32_t b2 = semiMinorAxis * semiMinorAxis;
    int32_t x = 0;
    int32_t y = semiMinorAxis;
    PlotEllipse(centerX, centerY, x, y, points);
    if (2 * a2 * semiMinorAxis >= 1) {
        int32_t p = b2 + a2 / 4 - a2 * semiMinorAxis;
        do {
            ++x;
            if (p < 0) {
                p += b2 + 2 * b2 * x;
            } else {
                --y;
                p += b2 + 2 * b2 * x - 2 * a2 * y;
            }
            PlotEllipse(centerX, centerY, x, y, points);
        } while (2 * b2 * x < 2 * a2 * y);
    }
    if (y >= 1) {
        // Starts the steeper part from the midpoint half a cell right and one row down. For axes
        // of 2, at (2, 1), that is 2.5 * 2.5 * 4 + 0 - 16 = 9, so x stays at 2 while y falls to 0.
        const float half = static_cast<float>(x) + 0.5f;
        const float start = half * (half * static_cast<float>(b2)) + static_cast<float>(a2 * (y - 1) * (y - 1)) -
                            static_cast<float>(a2 * b2);
        int32_t p = Engine::ToInt32(start);
        while (y > 0) {
            --y;
            if (p <= 0) {
                ++x;
                p += 2 * b2 * x + a2 - 2 * a2 * y;
            } else {
                p += a2 - 2 * a2 * y;
            }
            PlotEllipse(centerX, centerY, x, y, points);
        }
    }
}

void TilemapColliderGenerator::CreateTiledCollidersFromEllipse(Vector2 center, float semiMajorAxis, float semiMinorAxis,
                                                               Ref<Tile> tileAsset, Entities* outputEntities,
                                                               float withColliderSizeScale, float withTriggerSizeScale,
                                                               bool withClear)
{
    if (!Begin(tileAsset, ColliderTypeMask::DynamicBlock, withClear)) {
        return;
    }
    const Vector2 p = Pitch();
    // Rounds to the nearest grid line: at a pitch of 1, 3.2 gives cell 3 and 3.6 gives cell 4.
    const int32_t cx = FloorToInt((center.x + p.x / 2) / p.x);
    const int32_t cy = FloorToInt((center.y + p.y / 2) / p.y);
    m_outline.clear();
    DrawEllipse(cx, cy, FloorToInt(semiMajorAxis / p.x), FloorToInt(semiMinorAxis / p.y), m_outline);
    EntityWorld& world = *GetWorld();
    TiledColliderRefData solid = KeptColliderOf(p * withColliderSizeScale, false);
    TiledColliderRefData trigger = KeptColliderOf(p * withTriggerSizeScale, true);
    for (const Vector2Int cell : m_outline) {
        // Also catches the points that the outline repeats: the first visit laid a tile, so the
        // cell does not get a second set of colliders.
        if (m_tilemap->HasTile(cell)) {
            continue;
        }
        m_tilemap->SetTile(cell, tileAsset);
        CreateCellColliders(world, cell, Direction::none, Type::DynamicBlock, withColliderSizeScale,
                            withTriggerSizeScale, solid, trigger, outputEntities);
    }
}

// An upper bound, with corners counted twice and a spare cell each way. At a pitch of 1, 10 by 8
// gives 2 * 2 * (11 + 9) = 80, while the ring of 10 by 8 cells needs 64.
size_t TilemapColliderGenerator::CollidersOfRect(float width, float height) const
{
    const Vector2 p = Pitch();
    const auto across = static_cast<size_t>(std::max(FloorToInt(width / p.x) + 1, 1));
    const auto up = static_cast<size_t>(std::max(FloorToInt(height / p.y) + 1, 1));
    // The ring's cells, each a solid box and a trigger.
    return 2 * (2 * (across + up));
}

size_t TilemapColliderGenerator::CollidersOfEllipse(float semiMajorAxis, float semiMinorAxis)
{
    // Drawn into the kept outline, which then has the room of the ellipse when it is made.
    const Vector2 p = Pitch();
    m_outline.clear();
    DrawEllipse(0, 0, FloorToInt(semiMajorAxis / p.x), FloorToInt(semiMinorAxis / p.y), m_outline);
    // Repeated points count too: axes of 2 cells give 16 points and so 32, though at most 24
    // colliders are made.
    return 2 * m_outline.size();
}

// Makes a collider of this size and kind once and holds on to it; asking again for the same one
// changes nothing.
void TilemapColliderGenerator::KeepCollider(EntityWorld& world, Vector2 size, bool trigger)
{
    if (!KeptColliderOf(size, trigger).Collider) {
        const TiledColliderRefData collider = TiledColliderRefData::Create(size, trigger);
        m_keptColliders.push_back(
            {.size = size, .trigger = trigger, .collider = collider, .shared = world.KeepShared(collider)});
    }
}

// Needs an equal size, so a shape has to compute it as MakeCollidersAhead does, pitch times scale.
// An empty result leaves the shape to make its own.
TiledColliderRefData TilemapColliderGenerator::KeptColliderOf(Vector2 size, bool trigger) const
{
    for (const KeptCollider& kept : m_keptColliders) {
        if (kept.size == size && kept.trigger == trigger) {
            return kept.collider;
        }
    }
    return {};
}

// The count is in colliders, not cells, as CollidersOfRect and CollidersOfEllipse return it. The
// scales must be those of the later shape, or the kept colliders will not match.
void TilemapColliderGenerator::MakeCollidersAhead(size_t count, const Engine::ComponentSet& added, float colliderScale,
                                                  float triggerScale)
{
    EntityWorld* world = GetWorld();
    if (!world) {
        return;
    }
    // A cell has a solid box and, with a trigger, a second collider.
    Check();
    if (m_tilemap) {
        m_tilemap->ReserveCells(triggerScale > 0 ? count / 2 : count);
    }
    KeepCollider(*world, Pitch() * colliderScale, false);
    if (triggerScale > 0) {
        KeepCollider(*world, Pitch() * triggerScale, true);
    }
    m_keptOwner = world->KeepShared(OwnerEngineObjectInstanceID{ownerId()});
    // The steps of `CreateTiledColliderEntity`.
    using Engine::ComponentTypes;
    const Engine::ComponentSet made = ComponentTypes::SetOf<Position2D, PhysicsColliderBlob, TileInfo>();
    const Engine::ComponentSet shared = made | ComponentTypes::SetOf<Engine::SharedComponent<TiledColliderRefData>>();
    const Engine::ComponentSet owned =
        shared | ComponentTypes::SetOf<Engine::SharedComponent<OwnerEngineObjectInstanceID>>();
    // An entity leaves these first two sets as soon as its next shared component is set, so a
    // count of one serves them.
    world->MakeAhead(made, 1);
    world->MakeAhead(shared, 1);
    // A shape's colliders are all made before any is given more.
    world->MakeAhead(owned, count);
    if (added.any()) {
        world->MakeAhead(owned | added, count);
    }
}

// Lays the ring just inside the view as it is at the call; tiles and colliders then stay there
// when the camera moves on.
void TilemapColliderGenerator::CreateTiledCollidersWithCameraBounds(Ref<Tile> tileAsset, Entities* outputEntities)
{
    Check();
    if (m_camera) {
        CreateTiledCollidersFromRect(TilemapCameraViewer::GetCameraRect(*m_camera), tileAsset, outputEntities);
    }
}

void TilemapColliderGenerator::CreateTiledCollidersWithCameraBoundsGUI(Ref<Tile> tileAsset)
{
    CreateTiledCollidersWithCameraBounds(tileAsset, nullptr);
}

void TilemapColliderGenerator::CreateStaticColliderFromRect(Rect rect, Ref<Tile> tileAsset,
                                                            const TileFilter& writeTileFilter, Entities* outputEntities,
                                                            float withColliderSizeScale, bool withClear)
{
    // Clearing takes the walls of static bounds as well as earlier static blocks.
    if (!Begin(tileAsset, ColliderTypeMask::StaticBounds | ColliderTypeMask::StaticBlocks, withClear)) {
        return;
    }
    const Cells c = CellsOf(rect);
    if (c.empty()) {
        return;
    }
    EntityWorld& world = *GetWorld();
    TiledColliderRefData solid;
    TiledColliderRefData noTrigger;
    for (int32_t y = c.y0; y <= c.y1; ++y) {
        for (int32_t x = c.x0; x <= c.x1; ++x) {
            // Asked for inner cells as well, before the ring test, so a caller's filter sees the
            // whole rectangle.
            const bool allowed =
                writeTileFilter ? writeTileFilter(*m_tilemap, {x, y}) : WriteTileFilter(*m_tilemap, {x, y});
            if (!IsRingCell(x, y, c.x0, c.x1, c.y0, c.y1) || !allowed) {
                continue;
            }
            m_tilemap->SetTile({x, y}, tileAsset);
            CreateCellColliders(world, {x, y}, GetTileLocationDirection(x, y, c.x0, c.x1, c.y0, c.y1),
                                Type::StaticBlocks, withColliderSizeScale, 0, solid, noTrigger, outputEntities);
        }
    }
}

// Makes four long walls instead of a collider for each cell. It does without Begin, because walls
// with applyTile false need no tile. An empty rectangle returns before anything is cleared.
void TilemapColliderGenerator::CreateStaticCollisionBoundsFromRect(Rect rect, Ref<Tile> tileAsset,
                                                                   const TileFilter& writeTileFilter, bool withClear,
                                                                   bool applyTile, Entities* outputEntities)
{
    if (rect.width <= 0 || rect.height <= 0) {
        return;
    }
    Check();
    if (!tileAsset && applyTile) {
        tileAsset = m_defaultTile;
    }
    if (!m_tilemap || (applyTile && !tileAsset) || !m_awaked) {
        return;
    }
    if (withClear) {
        ClearTilemapCollidersWithType(ColliderTypeMask::StaticBounds | ColliderTypeMask::StaticBlocks, true);
    }
    const Cells c = CellsOf(rect);
    const Vector2 p = Pitch();
    // World edges of the cells, with one added to the last cell to reach its far side. At a pitch
    // of 1, -1..11 by -1..9 gives cells -1..10 by -1..8 and the edges -1, 11, -1 and 9.
    const float left = p.x * static_cast<float>(c.x0);
    const float right = p.x * static_cast<float>(c.x1 + 1);
    const float bottom = p.y * static_cast<float>(c.y0);
    const float top = p.y * static_cast<float>(c.y1 + 1);
    const float middleX = (left + right) / 2;
    const float middleY = (bottom + top) / 2;
    // Top and bottom walls take the corners, so the side walls are two cells shorter. In the same
    // example the top is 12 by 1 centred on (5, 8.5), and the left is 1 by 8 centred on (-0.5, 4).
    const Box boxes[] = {
        {{right - left, p.y}, {middleX, top - p.y / 2}, Direction::up},
        {{right - left, p.y}, {middleX, bottom + p.y / 2}, Direction::down},
        {{p.x, top - bottom - 2 * p.y}, {left + p.x / 2, middleY}, Direction::left},
        {{p.x, top - bottom - 2 * p.y}, {right - p.x / 2, middleY}, Direction::right},
    };
    EntityWorld* world = GetWorld();
    if (!world) {
        return;
    }
    const OwnerEngineObjectInstanceID owner{ownerId()};
    for (const Box& box : boxes) {
        // With two rows or fewer the side walls have no height left.
        if (box.size.x <= 0 || box.size.y <= 0) {
            continue;
        }
        const ColliderRef blob = BoxCollider(box.size, box.center, PhysicsDef::Layer::Barrier);
        // The entity stays at zero, and ClearTilemapCollidersWithType reads the collider's centre
        // to find the wall's cells.
        const Entity wall =
            world->Create(Position2D(Vector2(0, 0)), PhysicsColliderBlobOwner{blob}, PhysicsColliderBlob{blob},
                          TileInfo{.Value = box.direction, .Type = Type::StaticBounds});
        world->SetShared(wall, owner);
        Append(outputEntities, wall);
    }
    if (!applyTile || !tileAsset) {
        return;
    }
    for (int32_t y = c.y0; y <= c.y1; ++y) {
        for (int32_t x = c.x0; x <= c.x1; ++x) {
            const bool allowed =
                writeTileFilter ? writeTileFilter(*m_tilemap, {x, y}) : WriteTileFilter(*m_tilemap, {x, y});
            if (IsRingCell(x, y, c.x0, c.x1, c.y0, c.y1) && allowed) {
                m_tilemap->SetTile({x, y}, tileAsset);
            }
        }
    }
}

// Later calls refresh the same record while it is kept, so boxes that point to it see the new
// position. Null without a camera.
std::shared_ptr<CameraInfo> TilemapColliderGenerator::GetCameraInfo()
{
    if (!m_camera) {
        return nullptr;
    }
    const Engine::Vector3 position = m_camera->transform()->position();
    if (!m_cameraInfoRef) {
        m_cameraInfoRef = std::make_shared<CameraInfo>(CameraInfo{position});
    } else {
        m_cameraInfoRef->Position = position;
    }
    return m_cameraInfoRef;
}

void TilemapColliderGenerator::CreateCameraCollisionBounds(float thickness, Entities* outputEntities)
{
    if (!m_grid || !m_camera || !m_awaked) {
        return;
    }
    // Must come before GetCameraInfo, which would otherwise reuse the record. Once the old record
    // has no holder left, the boxes of an earlier call are destroyed by
    // UpdateCameraBoundsCollidersSystem.
    DeleteCameraRef();
    const Rect view = TilemapCameraViewer::GetCameraRect(*m_camera);
    const Engine::Vector3 camera = m_camera->transform()->position();
    const Vector2 p = Pitch();
    const float t = std::min(p.x, p.y) * thickness;
    const Vector2 c = view.center();
    const Box boxes[] = {
        {{view.width + 2 * t, t}, {c.x, view.yMax() + t / 2}, Direction::up},
        {{view.width + 2 * t, t}, {c.x, view.yMin() - t / 2}, Direction::down},
        {{t, view.height}, {view.xMin() - t / 2, c.y}, Direction::left},
        {{t, view.height}, {view.xMax() + t / 2, c.y}, Direction::right},
    };
    EntityWorld* world = GetWorld();
    if (!world) {
        return;
    }
    const std::shared_ptr<CameraInfo> info = GetCameraInfo();
    const OwnerEngineObjectInstanceID owner{ownerId()};
    for (const Box& box : boxes) {
        // Centres are relative to the camera, because the system sets each box's position to the
        // camera's. With the camera at (100, 50), a view of 16 by 9 and t = 1, the top box belongs
        // at (100, 55) and gets the centre (0, 5).
        const ColliderRef blob =
            BoxCollider(box.size, box.center - Vector2(camera.x, camera.y), PhysicsDef::Layer::CameraBounds);
        const Entity bound =
            world->Create(CameraBoundsColliderData{info}, PhysicsColliderBlob{blob}, PhysicsColliderBlobOwner{blob},
                          Position2D(Vector2(0, 0)), Rook::Fix2D::PhysicsMass::CreateKinematic(blob->MassProperties()),
                          TileInfo{.Value = box.direction, .Type = Type::Default});
        world->SetShared(bound, owner);
        Append(outputEntities, bound);
    }
}

std::vector<Entity> TilemapColliderGenerator::OwnedWith(EntityWorld& world) const
{
    return world.Query<PhysicsColliderBlob, TileInfo>().EntitiesSharing(OwnerEngineObjectInstanceID{ownerId()});
}

// The filter runs after the mask and may act as well as decide, as the one that empties cells
// does. If it returns false the entity stays. Returns the number destroyed.
int32_t TilemapColliderGenerator::DeleteAllTiledColliders_Simple(int32_t colliderTypeMask, const EntityFilter& filter)
{
    EntityWorld* world = GetWorld();
    if (colliderTypeMask == 0 || !world) {
        return 0;
    }
    int32_t count = 0;
    for (const Entity entity : OwnedWith(*world)) {
        const int32_t bit = Bit(world->Get<TileInfo>(entity).Type);
        if ((colliderTypeMask & bit) && (!filter || filter(*this, *world, entity))) {
            world->Destroy(entity);
            ++count;
        }
    }
    return count;
}

// Differs from the simple version in that the filter also gets the collider and the side, from
// which a wall's cells are found. Entities without a collider are passed over.
int32_t TilemapColliderGenerator::DeleteAllTiledColliders(int32_t colliderTypeMask, const BlobFilter& filter)
{
    EntityWorld* world = GetWorld();
    if (colliderTypeMask == 0 || !world) {
        return 0;
    }
    int32_t count = 0;
    for (const Entity entity : OwnedWith(*world)) {
        const TileInfo info = world->Get<TileInfo>(entity);
        const ColliderRef blob = world->Get<PhysicsColliderBlob>(entity).Collider;
        if (!(colliderTypeMask & Bit(info.Type)) || !blob) {
            continue;
        }
        if (!filter || filter(*this, *world, entity, blob, info.Value)) {
            world->Destroy(entity);
            ++count;
        }
    }
    return count;
}

void TilemapColliderGenerator::ClearTilemapCollidersWithType(int32_t colliderTypeMask, bool withTileAsset)
{
    // Empties the cell under a tile collider.
    const EntityFilter cellUnder = [](TilemapColliderGenerator& generator, EntityWorld& world, Entity entity) {
        // The rest reverses CellCenter: at a pitch of 1, the centre 3.5 gives cell 3. Without a
        // floor or a position the answer is false, and the collider stays.
        const Position2D* position = world.Find<Position2D>(entity);
        if (!generator.m_tilemap || !position) {
            return false;
        }
        const Vector2 p = generator.Pitch();
        generator.m_tilemap->SetTile(
            {FloorToInt((position->Value.x - p.x / 2) / p.x), FloorToInt((position->Value.y - p.y / 2) / p.y)},
            nullptr);
        return true;
    };
    // Empties the row or column under a wall.
    const BlobFilter wallCells = [](TilemapColliderGenerator& generator, EntityWorld&, Entity, const ColliderRef& blob,
                                    Direction direction) {
        if (!generator.m_tilemap) {
            return false;
        }
        const Vector2 p = generator.Pitch();
        const Vector2 c = blob->Center();
        const Vector2 s = blob->Size();
        const int32_t i0 = FloorToInt((c.x - s.x / 2) / p.x);
        const int32_t i1 = FloorToInt((c.x + s.x / 2) / p.x);
        const int32_t j0 = FloorToInt((c.y - s.y / 2) / p.y);
        const int32_t j1 = FloorToInt((c.y + s.y / 2) / p.y);
        // A wall is one cell thick, so a single column or row is emptied.
        if (direction == Direction::left || direction == Direction::right) {
            for (int32_t j = j0; j <= j1; ++j) {
                generator.m_tilemap->SetTile({i0, j}, nullptr);
            }
        } else {
            for (int32_t i = i0; i <= i1; ++i) {
                generator.m_tilemap->SetTile({i, j0}, nullptr);
            }
        }
        return true;
    };
    // Static bounds are left out because their entities stand at zero, where cellUnder would empty
    // the wrong cell. Without withTileAsset the empty filters let the colliders go and leave the
    // tiles.
    DeleteAllTiledColliders_Simple(colliderTypeMask & ~ColliderTypeMask::StaticBounds,
                                   withTileAsset ? cellUnder : EntityFilter{});
    if (colliderTypeMask & ColliderTypeMask::StaticBounds) {
        DeleteAllTiledColliders(ColliderTypeMask::StaticBounds, withTileAsset ? wallCells : BlobFilter{});
    }
}

void TilemapColliderGenerator::ClearTilemap()
{
    Check();
    if (m_tilemap) {
        m_tilemap->ClearAllTiles();
    }
}

void TilemapColliderGenerator::ClearTilemapWithColliders()
{
    // Comes first, as its Check looks for the floor that the filters need before they let a
    // collider go.
    ClearTilemap();
    ClearTilemapCollidersWithType(ColliderTypeMask::All, true);
}

void TilemapColliderGenerator::ClearTilemapWithStaticColliders()
{
    ClearTilemapCollidersWithType(ColliderTypeMask::StaticBounds | ColliderTypeMask::StaticBlocks, true);
}

void TilemapColliderGenerator::ClearTilemapWithDynamicColliders()
{
    ClearTilemapCollidersWithType(ColliderTypeMask::DynamicBlock, true);
}

// Goes by owner alone, so camera boxes are included whatever their type; the tiles stay.
int32_t TilemapColliderGenerator::DeleteAllOwnedEntities()
{
    EntityWorld* world = GetWorld();
    if (!world) {
        return 0;
    }
    const std::vector<Entity> owned = world->Query<>().EntitiesSharing(OwnerEngineObjectInstanceID{ownerId()});
    for (const Entity entity : owned) {
        world->Destroy(entity);
    }
    return static_cast<int32_t>(owned.size());
}

void TilemapColliderGenerator::DeleteAllCameraBoundsColliders()
{
    EntityWorld* world = GetWorld();
    if (!world) {
        return;
    }
    for (const Entity entity :
         world->Query<Position2D, CameraBoundsColliderData>().EntitiesSharing(OwnerEngineObjectInstanceID{ownerId()})) {
        world->Destroy(entity);
        // The collider's owner keeps a destroyed entity until the physics frees it: free it now.
        if (world->Exists(entity) && world->Has<PhysicsColliderBlobOwner>(entity)) {
            world->Remove<PhysicsColliderBlobOwner>(entity);
        }
    }
}

// The boxes hold weak references, so letting the record go also ends them when the system next
// runs, provided nothing else holds it.
void TilemapColliderGenerator::DeleteCameraRef()
{
    m_cameraInfoRef.reset();
}

void TilemapColliderGenerator::OnCreate()
{
    // Set before anything else, since Begin and both bounds methods refuse to work without it.
    m_awaked = true;
    Check();
    if (!m_clearAllOnAwake || !m_tilemap || m_tilemap->cells().empty()) {
        return;
    }
    if (OrvenKit::UDebug::enabled()) {
        const auto yellow = OrvenKit::UDebug::ChangeColor(OrvenKit::ColorIndex::Yellow);
        const Engine::RectInt bounds = m_tilemap->cellBounds();
        for (int32_t y = bounds.y; y < bounds.yMax(); ++y) {
            for (int32_t x = bounds.x; x < bounds.xMax(); ++x) {
                if (m_tilemap->HasTile({x, y})) {
                    OrvenKit::UDebug::Log(
                        OrvenKit::UDebug::SafeFormat("Tilemap[{0}] Remove: {1}, {2}", m_tilemap->name(), x, y));
                }
            }
        }
    }
    m_tilemap->ClearAllTiles();
}

// The boxes take their position from this record and not from the camera, so it has to be
// refreshed as the camera moves.
void TilemapColliderGenerator::OnLateFrame()
{
    if (m_camera && m_cameraInfoRef) {
        m_cameraInfoRef->Position = m_camera->transform()->position();
    }
}

void TilemapColliderGenerator::OnTeardown()
{
    // Entities first, so that no live one holds the camera's record when it goes.
    DeleteAllOwnedEntities();
    DeleteCameraRef();
}

} // namespace TansyGame
