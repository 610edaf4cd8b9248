/*
 * Stores tiles sparsely by cell and converts between cells and world positions through the nearest
 * Grid. SetTile also grows the cell bounds and the tile reach, which the renderer uses for
 * culling; they shrink only when the map is cleared. Loading and cloning both go through Paint,
 * which clears the map and lays each tile with SetTile, so both values are rebuilt from the cells
 * present.
 */
#include "engine/render/tiles/Tilemap.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Log.h"
#include "engine/core/types/Register.h"
#include "engine/render/textures/Sprite.h"
#include "engine/render/tiles/Grid.h"
#include "engine/scene/Transform.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Engine {
namespace {

RectInt Including(RectInt area, Vector2Int cell)
{
    // A width of 0 means that no cell has been included yet; merging with it would pull cell (0,
    // 0) into the bounds.
    if (area.width == 0) {
        return {cell.x, cell.y, 1, 1};
    }
    const int32_t left = std::min(area.x, cell.x);
    const int32_t bottom = std::min(area.y, cell.y);
    // The far edges are exclusive, hence the + 1: {2, 3, 1, 1} including cell (5, 1) becomes {2,
    // 1, 4, 3}.
    return {left, bottom, std::max(area.xMax(), cell.x + 1) - left, std::max(area.yMax(), cell.y + 1) - bottom};
}

} // namespace

ENGINE_REGISTER(Tile)
{
    type.Field("sprite", &Tile::m_sprite).Optional();
    type.Field("color", &Tile::m_color);
}

ENGINE_REGISTER(PaintedTile)
{
    type.Field("cell", &PaintedTile::cell);
    type.Field("tile", &PaintedTile::tile);
}

ENGINE_REGISTER(Tilemap)
{
    type.Property("tiles", &Tilemap::painted, &Tilemap::Paint);
}

bool Tilemap::IsWithinReach(Vector2Int cell)
{
    return cell.x >= -kReach && cell.x <= kReach && cell.y >= -kReach && cell.y <= kReach;
}

Ref<Tile> Tilemap::GetTile(Vector2Int cell) const
{
    const auto found = m_cells.find(cell);
    return found != m_cells.end() ? found->second : nullptr;
}

void Tilemap::SetTile(Vector2Int cell, Ref<Tile> tile)
{
    if (!tile) {
        m_cells.erase(cell);
        return;
    }
    // Between -kReach and kReach lie 2 * (2^30 - 1) + 1 = 2^31 - 1 cells, the widest bounds an
    // int32_t can hold.
    if (!IsWithinReach(cell)) {
        throw std::out_of_range(fmt::format("Tilemap: cell ({}, {}) lies beyond reach", cell.x, cell.y));
    }
    m_cells[cell] = tile;
    m_cellBounds = Including(m_cellBounds, cell);
    if (tile->sprite()) {
        const Rect area = tile->sprite()->localRect();
        // On each axis the farther side counts: a sprite from (-0.5, 0) to (0.5, 2) around its
        // pivot reaches (0.5, 2).
        m_tileReach = Max(m_tileReach, Max(-area.min(), area.max()));
    }
}

void Tilemap::ReserveCells(size_t count)
{
    // In a column beyond reach, where no tile may lie, so that the map's tiles and bounds stay as they are.
    const int32_t column = kReach + 1;
    for (size_t i = 0; i < count; ++i) {
        m_cells.try_emplace({column, static_cast<int32_t>(i)}, nullptr);
    }
    // Erasing starts only after all nodes exist; erased one by one, a single node could serve
    // every turn and no room would be gained.
    for (size_t i = 0; i < count; ++i) {
        m_cells.erase({column, static_cast<int32_t>(i)});
    }
}

void Tilemap::ClearAllTiles()
{
    m_cells.clear();
    m_cellBounds = {};
    m_tileReach = {};
}

Vector2 Tilemap::firstCenter() const
{
    const Ref<Grid> grid = GetComponentInParent<Grid>(Inactive::Include);
    return (grid ? grid->cellSize() : Vector2::One()) / 2;
}

Vector2 Tilemap::pitch() const
{
    const Ref<Grid> grid = GetComponentInParent<Grid>(Inactive::Include);
    return grid ? grid->pitch() : Vector2::One();
}

Vector3 Tilemap::CellCenterToWorld(Vector2Int cell) const
{
    return transform()->TransformPoint(firstCenter() + Scale(Vector2(cell), pitch()));
}

Vector2Int Tilemap::WorldToCell(Vector3 world) const
{
    const Vector3 local = transform()->InverseTransformPoint(world);
    const Vector2 step = pitch();
    // Rounds down, not towards zero, so x = -0.25 at a step of 1 is cell -1. A point in a gap
    // counts to the cell before it: with size 1 and gap 0.5, x = 1.2 gives cell 0.
    return {FloorToInt(local.x / step.x), FloorToInt(local.y / step.y)};
}

void Tilemap::OnClonedFrom(const Object& source)
{
    Paint(static_cast<const Tilemap&>(source).painted());
}

std::vector<PaintedTile> Tilemap::painted() const
{
    std::vector<PaintedTile> tiles;
    for (const auto& [cell, tile] : m_cells) {
        tiles.push_back({cell, tile});
    }
    return tiles;
}

void Tilemap::Paint(const std::vector<PaintedTile>& tiles)
{
    ClearAllTiles();
    for (const auto& [cell, tile] : tiles) {
        if (tile && !IsWithinReach(cell)) {
            // A damaged template loses the cell, not the map.
            Log::Error(fmt::format("Tilemap: cell ({}, {}) lies beyond reach and is left out", cell.x, cell.y));
            continue;
        }
        SetTile(cell, tile);
    }
}

} // namespace Engine
