#pragma once

#include "engine/core/Random.h"
#include "engine/core/math/Rect.h"
#include "engine/entities/Entity.h"
#include "engine/scene/Behaviour.h"
#include "fix2d/shapes/Collider.h"
#include "kit/base/collections/Dictionary.h"

#include <atomic>
#include <optional>
#include <vector>

namespace Engine {
class Camera;
class EntityWorld;
class Grid;
class Tile;
class Tilemap;
} // namespace Engine

namespace TansyGame {

class TilemapColliderGenerator;

/// One floor tile to draw, and its weight among the others.
struct RandomTile {
    ENGINE_STRUCT(RandomTile);

    Engine::Ref<Engine::Tile> tileAsset;
    int32_t probability = 50;
};

/// The tiles of the map's edge: its four sides and four corners. Any may be missing.
struct BorderTiles {
    ENGINE_STRUCT(BorderTiles);

    bool HasAny() const { return N || NE || E || ES || S || SW || W || WN; }

    Engine::Ref<Engine::Tile> N;
    Engine::Ref<Engine::Tile> NE;
    Engine::Ref<Engine::Tile> E;
    Engine::Ref<Engine::Tile> ES;
    Engine::Ref<Engine::Tile> S;
    Engine::Ref<Engine::Tile> SW;
    Engine::Ref<Engine::Tile> W;
    Engine::Ref<Engine::Tile> WN;
};

/// Keeps a floor without edges filled around the camera. Late in every frame it gives each empty cell in view, and the
/// ring of cells around it, a tile drawn by weight; the choice is kept by cell, so that a cell emptied and seen again
/// gets the same tile. Once the map has a border, the edge's tiles are drawn on a layer above the floor as the camera
/// reveals them.
class TilemapCameraViewer final : public Engine::Behaviour {
    ENGINE_TYPE(TilemapCameraViewer, Engine::Behaviour);

public:
    static constexpr int32_t kExecutionOrder = 100;

    using TileRecords = OrvenKit::Dictionary<int32_t, int32_t>;

    /// Unique for x and y from -32768 to 32767.
    static int32_t EncodeTileId(Engine::Vector2Int position);
    static Engine::Vector2Int DecodeTileId(int32_t code);

    /// What the orthographic camera shows, snapped outwards (`tileSize` > 0) or inwards (< 0) to squares of that side
    /// and widened by `tileEnlarge` of them.
    static Engine::Rect GetCameraRect(const Engine::Camera& camera, float tileSize = 0, int32_t tileEnlarge = 0);
    static Engine::Vector2 GetScreenSize(const Engine::Camera& camera);

    /// Gives the map the border of the rectangle from `min` to `max`, snapped out to whole cells: walls on the ring of
    /// cells around it, made by the generator, and the border's tiles drawn as they come into view. `fixedRect` gets
    /// the rectangle of the walls' ring, which the battle keeps as the map's; `outputEntities` the walls. A rectangle
    /// smaller than a cell takes the border away. False only without the generator or a grid.
    bool SetBorder(Engine::Vector2 min, Engine::Vector2 max,
                   const Engine::Ref<TilemapColliderGenerator>& colliderGenerator, Engine::Rect& fixedRect,
                   std::vector<Engine::Entity>* outputEntities = nullptr);

    /// Room for the floor's tiles and their records as the camera draws back to that lens and the hero walks some
    /// way: `views` times the cells of such a view and its ring, beyond those laid already. The tiles themselves
    /// are laid as the view comes to them, as before.
    void MakeRoomForALens(float lensSize, int32_t views);

    /// Fills one cell unless it has a floor tile. True when it got one.
    bool GenerateRandomTile(Engine::Vector2Int position, TileRecords& records);
    /// Draws the edge's tile of a cell on the border ring.
    void GenerateBorderTile(Engine::Vector2Int position);
    /// An index of `m_randomTiles` drawn by weight; -1 without choices. Weights below 0 become 0, and when all are 0,
    /// all become 1.
    int32_t SelectRandomIndex();
    /// Made on the first call when there are border tiles and the floor is drawn.
    Engine::Ref<Engine::Tilemap> TryGetBorderLayer();

    /// A copy of the last choice, or an empty one of weight 50.
    RandomTile AddNewRandomTileSettings() const;
    static bool HasWFCConfig() { return false; }

    // Square regions of the floor, for keeping it small outside a battle. Region (x, y) is the square of side
    // 2 × `m_halfRegionTileSize` cells centred on that many times (x, y); its id is `EncodeTileId`.

    /// Makes the regions a little larger than the view (or the rectangle) and even in cells; the side in cells.
    int32_t UpdateRegionSize(std::optional<Engine::Rect> cameraRect = std::nullopt);
    void UpdateRegionSizeGUI() { UpdateRegionSize(); }
    /// Its cells, from the minimum up to but without the maximum.
    Engine::RectInt GetRegionGridRect(int32_t regionId) const;
    /// False without regions, a grid or a floor; else whether `hasHole`: some cell of the region has no floor.
    bool CheckInitialTilemapRegion(int32_t regionId, bool& hasHole) const;
    /// Empties the floor of every filled region but the first. The choices stay, so the floor comes back the same.
    void ResetRegionRecords();
    void SetInitialRegionId(int32_t regionId) { m_initialRegionId.store(regionId); }
    TileRecords& regionRecorder() { return m_regionRecorder; }

    /// Older ways to close the view in, which the battle does not use: four boxes of their own round the view, and
    /// bricks of one cell along the edge of cell bounds (two at each corner).
    void UpdateCameraCollisionBounds(float thickness = 1);
    void CreatePhysics2DCollisionBoundTiles(Engine::RectInt bounds);
    static Engine::Entity CreateBrickTile(Engine::EntityWorld& world, const Rook::Fix2D::ColliderRef& collider,
                                          Engine::Vector2 position);

    /// Takes the main camera, the grid and the floor where they are not set.
    void Check();

    Engine::Random& random();
    void OnValueChanged_seed();

    /// The map's area inside its border, in cells; empty without a border.
    const Engine::Rect& tileBounds() const { return m_tileBounds; }
    void SetTileBounds(const Engine::Rect& bounds) { m_tileBounds = bounds; }
    const TileRecords& tileRecorder() const { return m_tileRecorder; }
    TileRecords& tileRecorder() { return m_tileRecorder; }

    Engine::Ref<Engine::Camera> m_camera;
    Engine::Ref<Engine::Grid> m_grid;
    int32_t m_halfRegionTileSize = 0;
    Engine::Ref<Engine::Tilemap> m_tilemap;
    Engine::Ref<Engine::Tilemap> m_tilemapBorderLayer;
    std::vector<RandomTile> m_randomTiles;
    BorderTiles m_borderTiles;
    int32_t m_seed = 0;

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    Engine::Vector2 Pitch() const;

    Engine::Rect m_tileBounds;
    TileRecords m_tileRecorder;
    TileRecords m_regionRecorder;
    std::atomic<int32_t> m_initialRegionId = 0;
    std::optional<Engine::Random> m_random;
};

} // namespace TansyGame
