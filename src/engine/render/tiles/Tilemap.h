#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Rect.h"
#include "engine/scene/Component.h"

#include <map>
#include <memory_resource>
#include <vector>

namespace Engine {

class Sprite;

/// What a cell shows: a sprite at its own size, with its pivot at the cell's centre.
class Tile final : public Object {
    ENGINE_TYPE(Tile, Object);

public:
    Tile() = default;
    explicit Tile(Ref<Sprite> sprite, Color color = Color::White()) : m_sprite(sprite), m_color(color) {}

    Ref<Sprite> sprite() const { return m_sprite; }
    Color color() const { return m_color; }

private:
    Ref<Sprite> m_sprite;
    Color m_color = Color::White();
};

/// A cell as a template paints it.
struct PaintedTile {
    ENGINE_STRUCT(PaintedTile);

    Vector2Int cell;
    Ref<Tile> tile;
};

/// One layer of tiles without edges, on the cells of the nearest Grid at or above it (unit cells without one).
class Tilemap final : public Component {
    ENGINE_TYPE(Tilemap, Component);

public:
    /// Rows from the top, so that a tall tile covers those behind it.
    struct DrawingOrder {
        bool operator()(Vector2Int a, Vector2Int b) const { return a.y != b.y ? a.y > b.y : a.x < b.x; }
    };

    using Cells = std::pmr::map<Vector2Int, Ref<Tile>, DrawingOrder>;

    /// How far from cell (0, 0) a tile may lie on either axis, so that the bounds around any tiles fit in 32 bits.
    static constexpr int32_t kReach = (1 << 30) - 1;
    static bool IsWithinReach(Vector2Int cell);

    Ref<Tile> GetTile(Vector2Int cell) const;
    bool HasTile(Vector2Int cell) const { return GetTile(cell) != nullptr; }
    /// Null empties the cell. Throws std::out_of_range for a tile beyond reach.
    void SetTile(Vector2Int cell, Ref<Tile> tile);
    void ClearAllTiles();
    /// Room for that many more cells than the map holds: their nodes are made and given back to the map's pool, from
    /// which the next `SetTile`s take them, as tiles laid in the middle of play do (a boss's barrier).
    void ReserveCells(size_t count);

    const Cells& cells() const { return m_cells; }
    /// Around every cell that has held a tile since the map was last cleared.
    RectInt cellBounds() const { return m_cellBounds; }
    /// How far any of those tiles reaches from its cell's centre.
    Vector2 tileReach() const { return m_tileReach; }

    /// The centre of cell (0, 0), and the step to the next cell, in the object's own space.
    Vector2 firstCenter() const;
    Vector2 pitch() const;
    Vector3 CellCenterToWorld(Vector2Int cell) const;
    Vector2Int WorldToCell(Vector3 world) const;

    void OnClonedFrom(const Object& source) override;

private:
    std::vector<PaintedTile> painted() const;
    void Paint(const std::vector<PaintedTile>& tiles);

    /// The cells' nodes come from here and go back to it, so that a floor laid as the camera moves allocates only
    /// when the pool grows.
    std::pmr::unsynchronized_pool_resource m_cellNodes;
    Cells m_cells{&m_cellNodes};
    RectInt m_cellBounds;
    Vector2 m_tileReach;
};

} // namespace Engine
