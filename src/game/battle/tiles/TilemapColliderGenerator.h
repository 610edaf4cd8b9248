#pragma once

#include "engine/core/math/Rect.h"
#include "engine/entities/Entity.h"
#include "engine/entities/EntityTable.h"
#include "engine/scene/Behaviour.h"
#include "fix2d/shapes/Collider.h"
#include "game/battle/physics/PhysicsDef.h"
#include "game/battle/world/BattleComponents.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Camera;
class EntityWorld;
class Grid;
class Tile;
class Tilemap;
} // namespace Engine

namespace TansyGame {

struct CameraInfo;

/// The bits of `TileInfo::ColliderType` by which colliders are chosen for removal: bit = 1 << type.
struct ColliderTypeMask {
    static constexpr int32_t Default = 1;
    static constexpr int32_t CameraBounds = 2;
    static constexpr int32_t StaticBounds = 4;
    static constexpr int32_t StaticBlocks = 8;
    static constexpr int32_t DynamicBlock = 16;
    static constexpr int32_t All = -1;
};

/// The generator that made an entity: its instance id, stored once for all of them.
struct OwnerEngineObjectInstanceID {
    int32_t Value = 0;

    bool operator==(const OwnerEngineObjectInstanceID&) const = default;
};

/// The collider that the tiles of one call share. It is freed with the last tile that holds it.
struct TiledColliderRefData {
    /// A box of that size about the entity's position, on the layer's filter.
    static TiledColliderRefData Create(Engine::Vector2 size, bool isTrigger = false,
                                       PhysicsDef::Layer physicsLayer = PhysicsDef::Layer::Barrier);

    Rook::Fix2D::ColliderRef Collider;
    Rook::Fix2D::ColliderType Type = Rook::Fix2D::ColliderType::Invalid;

    bool operator==(const TiledColliderRefData&) const = default;
};

/// Turns cells of its tile map, rectangles and ellipses into collider entities of the battle's world, and paints the
/// matching tiles: rings of small boxes with larger triggers round a boss, rings of static boxes, the four walls round
/// the map, and four boxes that ride on the edges of the camera's view. Every entity it makes names it as its owner
/// and says its kind and side, so that it removes exactly its own of chosen kinds, emptying their cells if asked.
///
/// It works in the newest entity world, and before its creation, or without a world, makes nothing. Main thread only.
class TilemapColliderGenerator final : public Engine::Behaviour {
    ENGINE_TYPE(TilemapColliderGenerator, Engine::Behaviour);

public:
    using Direction = ECS::TileInfo::Direction;
    using Type = ECS::TileInfo::ColliderType;
    /// Whether a cell gets the tile. The default paints empty cells only.
    using TileFilter = std::function<bool(Engine::Tilemap& tilemap, Engine::Vector2Int cell)>;
    /// Whether an entity of this generator is removed.
    using EntityFilter =
        std::function<bool(TilemapColliderGenerator& generator, Engine::EntityWorld& world, Engine::Entity entity)>;
    using BlobFilter =
        std::function<bool(TilemapColliderGenerator& generator, Engine::EntityWorld& world, Engine::Entity entity,
                           const Rook::Fix2D::ColliderRef& blob, Direction direction)>;
    using Entities = std::vector<Engine::Entity>;

    /// The ring of a rectangle's cells, each with a solid box and, when `withTriggerSizeScale` is above 0, a larger
    /// trigger. The bits of `borderMask` keep the left column (1), the right (2), the bottom row (4) and the top (8),
    /// each without its corners; the corners are always made.
    void CreateTiledCollidersFromRect(Engine::Rect rect, Engine::Ref<Engine::Tile> tileAsset, Entities* outputEntities,
                                      float withColliderSizeScale = 1, float withTriggerSizeScale = 1.5f,
                                      bool withClear = true, int32_t borderMask = -1);
    /// The same on the outline of an ellipse, for its cells that hold no tile yet.
    void CreateTiledCollidersFromEllipse(Engine::Vector2 center, float semiMajorAxis, float semiMinorAxis,
                                         Engine::Ref<Engine::Tile> tileAsset, Entities* outputEntities,
                                         float withColliderSizeScale = 1, float withTriggerSizeScale = 1.5f,
                                         bool withClear = true);
    /// How many colliders `CreateTiledCollidersFromRect` and `CreateTiledCollidersFromEllipse` make at most for a shape
    /// of that size, with a trigger for each cell.
    size_t CollidersOfRect(float width, float height) const;
    size_t CollidersOfEllipse(float semiMajorAxis, float semiMinorAxis);
    /// Makes ahead the tables that the colliders made here pass through as they are made, and, with room for `count`,
    /// the one that they wait in until the shape is made and the one that they end in once given `added`: for
    /// colliders made in the middle of play, as a boss's barrier is. They join the tables that queries walk as the
    /// first collider comes to each. The tile map takes room for their cells, and the colliders that the cells of a
    /// shape made with these scales share are made and kept, with their shared values and the owner's.
    void MakeCollidersAhead(size_t count, const Engine::ComponentSet& added, float colliderScale = 1,
                            float triggerScale = 1.5f);
    /// A ring on the camera's view.
    void CreateTiledCollidersWithCameraBounds(Engine::Ref<Engine::Tile> tileAsset, Entities* outputEntities);
    void CreateTiledCollidersWithCameraBoundsGUI(Engine::Ref<Engine::Tile> tileAsset);
    /// A ring of static boxes on the cells that the filter lets it paint.
    void CreateStaticColliderFromRect(Engine::Rect rect, Engine::Ref<Engine::Tile> tileAsset,
                                      const TileFilter& writeTileFilter, Entities* outputEntities,
                                      float withColliderSizeScale = 1, bool withClear = true);
    /// Four long walls on the ring of the rectangle's cells, and that ring painted when `applyTile`.
    void CreateStaticCollisionBoundsFromRect(Engine::Rect rect, Engine::Ref<Engine::Tile> tileAsset,
                                             const TileFilter& writeTileFilter, bool withClear = true,
                                             bool applyTile = true, Entities* outputEntities = nullptr);
    /// Four boxes `thickness` cells thick outside the camera's view, which follow the camera. They replace those of an
    /// earlier call, which go at the next fixed step.
    void CreateCameraCollisionBounds(float thickness = 1, Entities* outputEntities = nullptr);
    void CreateCameraCollisionBoundsGUI(float thickness = 1) { CreateCameraCollisionBounds(thickness); }

    /// Destroys this generator's entities of the masked kinds at once; with `withTileAsset`, empties their cells too.
    void ClearTilemapCollidersWithType(int32_t colliderTypeMask, bool withTileAsset = true);
    void ClearTilemap();
    void ClearTilemapWithColliders();
    void ClearTilemapWithStaticColliders();
    void ClearTilemapWithDynamicColliders();
    /// The number destroyed.
    int32_t DeleteAllTiledColliders_Simple(int32_t colliderTypeMask = ColliderTypeMask::All,
                                           const EntityFilter& filter = {});
    /// The same for entities whose collider exists, the filter seeing it.
    int32_t DeleteAllTiledColliders(int32_t colliderTypeMask = ColliderTypeMask::All, const BlobFilter& filter = {});
    int32_t DeleteAllOwnedEntities();
    /// Destroys the camera's boxes and frees their colliders at once.
    void DeleteAllCameraBoundsColliders();
    /// Lets the camera's record go: the boxes that follow it end at the next fixed step.
    void DeleteCameraRef();

    static Direction GetTileLocationDirection(int32_t x, int32_t y, int32_t minX, int32_t maxX, int32_t minY,
                                              int32_t maxY);
    /// Appends the four mirror points of (x, y) about the centre, duplicates and all.
    static void PlotEllipse(int32_t centerX, int32_t centerY, int32_t x, int32_t y,
                            std::vector<Engine::Vector2Int>& points);
    /// The outline by the midpoint algorithm, in cells, with radius `semiMajorAxis` along x.
    static void DrawEllipse(int32_t centerX, int32_t centerY, int32_t semiMajorAxis, int32_t semiMinorAxis,
                            std::vector<Engine::Vector2Int>& points);
    /// True for an empty cell.
    static bool WriteTileFilter(Engine::Tilemap& tilemap, Engine::Vector2Int cell);
    /// A tile collider, or the null entity when the collider does not exist.
    static Engine::Entity CreateTiledColliderEntity(int32_t ownerID, Engine::EntityWorld& world,
                                                    const TiledColliderRefData& colliderRef, Engine::Vector2 position,
                                                    Direction direction, Type type = Type::Default);
    /// The newest entity world, or null.
    static Engine::EntityWorld* GetWorld();

    /// The camera's position, shared with the boxes that follow it; made on first use.
    std::shared_ptr<CameraInfo> GetCameraInfo();
    /// Takes the main camera, the grid and the tile map where they are not set.
    void Check();

    Engine::Ref<Engine::Grid> grid() const { return m_grid; }
    Engine::Ref<Engine::Tilemap> tilemap() const { return m_tilemap; }
    int32_t ownerId() const { return instanceId(); }

    Engine::Ref<Engine::Camera> m_camera;
    Engine::Ref<Engine::Grid> m_grid;
    Engine::Ref<Engine::Tilemap> m_tilemap;
    Engine::Ref<Engine::Tile> m_defaultTile;
    bool m_clearAllOnAwake = true;
    bool m_drawGizmos = false;
    int32_t m_drawTileGizmos = 0;

protected:
    void OnCreate() override;
    void OnLateFrame() override;
    void OnTeardown() override;

private:
    struct Cells {
        int32_t x0, x1, y0, y1;
        bool empty() const { return x1 < x0 || y1 < y0; }
    };

    /// The common start of the tile operations; false to stop.
    bool Begin(Engine::Ref<Engine::Tile>& tileAsset, int32_t clearMask, bool withClear);
    Engine::Vector2 Pitch() const;
    Cells CellsOf(Engine::Rect rect) const;
    Engine::Vector2 CellCenter(int32_t x, int32_t y) const;
    /// The solid tile and, when the scale is above 0, the trigger tile of a cell.
    void CreateCellColliders(Engine::EntityWorld& world, Engine::Vector2Int cell, Direction direction, Type type,
                             float colliderScale, float triggerScale, TiledColliderRefData& solid,
                             TiledColliderRefData& trigger, Entities* outputEntities);
    void Append(Entities* outputEntities, Engine::Entity entity) const;
    std::vector<Engine::Entity> OwnedWith(Engine::EntityWorld& world) const;

    /// A collider that the cells of a shape share, made ahead for its size, with the shared value that its entities
    /// are given, held so that theirs is found rather than made.
    struct KeptCollider {
        Engine::Vector2 size;
        bool trigger = false;
        TiledColliderRefData collider;
        std::shared_ptr<const TiledColliderRefData> shared;
    };

    void KeepCollider(Engine::EntityWorld& world, Engine::Vector2 size, bool trigger);
    /// The collider kept for cells of that size; empty where none was made ahead.
    TiledColliderRefData KeptColliderOf(Engine::Vector2 size, bool trigger) const;

    bool m_awaked = false;
    std::vector<KeptCollider> m_keptColliders;
    std::shared_ptr<const OwnerEngineObjectInstanceID> m_keptOwner;
    std::shared_ptr<CameraInfo> m_cameraInfoRef;
    /// An ellipse's outline, kept for the next.
    std::vector<Engine::Vector2Int> m_outline;
};

} // namespace TansyGame
